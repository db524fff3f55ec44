// The input fields of the main window, by name, and the reader of their
// texts that every command takes. Kept apart from the circuit rows so the
// input checks can name a field without knowing any circuit.
#pragma once

#include <array>
#include <functional>
#include <string>

namespace velmora {

// The input fields of the main window (Edit<n>), by what the Zener circuits
// keep in them. Every field has one meaning per circuit; the tube reads three
// of them in its own sense (the aliases below).
enum class Field : int {
  Unom = 1,    // Uн.ном or Uвх.ном, whichever the calculation is given
  IlMin = 2,   // Iн.мин
  IlMax = 3,   // Iн.макс
  Drop = 4,    // permitted fall of the input voltage
  Rise = 5,    // permitted rise of the input voltage
  Iz1Min = 6,  // Iст.мин of VD1 (of the tube VL1)
  Iz1Max = 7,
  Iz2Min = 8,
  Iz2Max = 9,
  Rd1 = 10,
  Rd2 = 11,
  T1Min = 13,
  T1Max = 14,
  T2Min = 15,
  T2Max = 16,
  Tc1Max = 17,
  Tc2Max = 18,
  Tc1Min = 19,
  Tc2Min = 20,
  T2Nom = 21,
  T1Nom = 22,
  TubeDeltaU = T1Min,       // ΔUн over the tube's current range
  TubeIgnition = Tc1Min,    // Uвх.разр
};

constexpr int FieldNumber(Field f) { return static_cast<int>(f); }
inline std::string ControlName(Field f) { return "Edit" + std::to_string(FieldNumber(f)); }

// Every input field, in the order the clearing command writes them.
inline constexpr std::array<Field, 21> kAllFields = {
    Field::Unom,  Field::IlMin,  Field::IlMax,  Field::Drop,   Field::Rise,   Field::Iz1Min, Field::Iz1Max,
    Field::Iz2Min, Field::Iz2Max, Field::Rd1,   Field::Rd2,    Field::T1Min,  Field::T1Max,  Field::T2Min,
    Field::T2Max, Field::Tc1Max, Field::Tc2Max, Field::Tc1Min, Field::Tc2Min, Field::T2Nom,  Field::T1Nom};

// The text of a field as typed; the calculations read their fields through it.
using FieldReader = std::function<std::string(Field)>;

}  // namespace velmora
