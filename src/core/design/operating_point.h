// The operating point of the design on screen, as the design check and its
// curves see it: the supply's swing, the load's range, each stabilizing
// element at the voltage the calculation solved for it (with the ends of its
// temperature drift), and the ballast resistors as shown and as computed.
#pragma once

#include <string_view>
#include <vector>

#include "calc/design.h"
#include "calc/kind.h"

namespace velmora::design {

// A stabilizing element as the calculation sees it.
struct Element {
  std::string_view name;  // "VD1", "VD2", "VL1"
  double U = 0;           // V, the voltage it holds
  double Imin = 0;        // mA, Iст.мин
  double Imax = 0;        // mA, Iст.макс
  double Ulow = 0;        // V, U lowered by the temperature drift: U·(1 − |aст.мин|·(Tном − Tмин)/100)
  double Uhigh = 0;       // V, U raised by the drift: U·(1 + aст.макс·(Tмакс − Tном)/100)
  double rd = 0;          // Ω, the slope of its line (curves only)
};

// The exact (unrounded) design of the calculation on screen; the physical
// model (model.h) holds it with its own lines of the elements.
struct Operating {
  CalculationKind kind = CalculationKind::None;
  Circuit circuit = Circuit::OneCascade;
  double UinNom = 0;             // V, Uвх.ном given or computed
  double dDrop = 0, dRise = 0;   // permitted fall and rise, fractions
  double IlMin = 0, IlMax = 0;   // mA
  std::vector<Element> elements;           // VD1 or VL1; VD2 second
  std::vector<double> computedR;           // Ω as on screen: Rг, or Rг1 and Rг2
  std::vector<double> exactR;              // Ω, the same as computed, before rounding to whole ohms
  std::vector<std::string_view> resistorNames;  // "Rг" or "Rг1", "Rг2"
  double Uign = 0;               // V, the tube's striking voltage (tube only)

  double UinMin() const { return (1 - dDrop) * UinNom; }
  double UinMax() const { return (1 + dRise) * UinNom; }
};

Operating OperatingOf(const SolvedDesign& d);

// The ballast resistors of a circuit as the check and the files name them:
// "Rг", or "Rг1" and "Rг2".
std::vector<std::string_view> ResistorNames(Circuit c);

}  // namespace velmora::design
