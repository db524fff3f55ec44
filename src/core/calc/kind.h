// Which of the six calculations produced the results on screen. The window
// records it as the digit of LabelFlag ("0" none, "1" to "6"); everything
// else names it by this type.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace velmora {

enum class CalculationKind : int {
  None = 0,
  OneCascadeUout = 1,  // load voltage given
  OneCascadeUin = 2,   // input voltage given
  TwoCascadeUout = 3,
  TwoCascadeUin = 4,
  TubeUout = 5,
  TubeUin = 6,
};

// The six, in the order of the menu.
inline constexpr std::array<CalculationKind, 6> kAllCalculationKinds = {
    CalculationKind::OneCascadeUout, CalculationKind::OneCascadeUin, CalculationKind::TwoCascadeUout,
    CalculationKind::TwoCascadeUin,  CalculationKind::TubeUout,      CalculationKind::TubeUin};

enum class Circuit { OneCascade, TwoCascade, Tube };

constexpr Circuit CircuitOf(CalculationKind k) {
  switch (k) {
    case CalculationKind::TwoCascadeUout:
    case CalculationKind::TwoCascadeUin:
      return Circuit::TwoCascade;
    case CalculationKind::TubeUout:
    case CalculationKind::TubeUin:
      return Circuit::Tube;
    default:
      return Circuit::OneCascade;
  }
}

// The load voltage is the given one (odd flags); otherwise the input voltage.
constexpr bool LoadVoltageGiven(CalculationKind k) { return static_cast<int>(k) % 2 == 1; }

// The digit of LabelFlag.
constexpr char FlagDigit(CalculationKind k) { return static_cast<char>('0' + static_cast<int>(k)); }

constexpr std::optional<CalculationKind> KindFromFlag(std::string_view flag) {
  if (flag.size() != 1 || flag[0] < '0' || flag[0] > '6') return std::nullopt;
  return static_cast<CalculationKind>(flag[0] - '0');
}

}  // namespace velmora
