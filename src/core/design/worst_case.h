// The worst case of the design check: the design on screen built with standard resistors of a
// given tolerance. Worst-case currents of the stabilizing elements, the range
// of the nominal input voltage that a resistor allows, the dissipation in
// every part and the smallest standard power rating of each resistor.
//
// The model is the calculation's: each stabilizing element holds a constant
// voltage (Uн.ном or Uст), and the currents balance at the extremes of the
// input voltage and the load current. The two-cascade circuit is taken as it
// is wired: VD1 holds the input of the second cascade, so the current into
// Rг2 does not follow the supply, and VD1 carries what Rг1 brings in less
// what Rг2 draws.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "design/operating_point.h"
#include "design/series.h"

namespace velmora::design {

// A resistor as bought: nominal value and tolerance.
struct Choice {
  double ohms = 0;
  double tolPct = kDefaultTolerancePct;
};

// The worst-case current of one element against its window.
struct CurrentSpan {
  double min = 0, max = 0;                // mA
  double allowedMin = 0, allowedMax = 0;  // mA, Iст.мин and Iст.макс
  bool lowOk() const { return min >= allowedMin; }
  bool highOk() const { return max <= allowedMax; }
  bool pass() const { return lowOk() && highOk(); }
  double marginLow() const { return min - allowedMin; }   // negative when it fails
  double marginHigh() const { return allowedMax - max; }  // negative when it fails
};

// Minimum at Uвх.мин, Iн.макс and the resistors at the tolerance edge that
// starves the element; maximum at Uвх.макс, Iн.мин and the other edge. With
// `drift` the element voltages sit at the ends of their temperature drift
// that make each extreme worse.
std::vector<CurrentSpan> WorstCurrents(const Operating& op, const std::vector<Choice>& choices, bool drift,
                                       double UinNom);
inline std::vector<CurrentSpan> WorstCurrents(const Operating& op, const std::vector<Choice>& choices,
                                              bool drift = false) {
  return WorstCurrents(op, choices, drift, op.UinNom);
}

// The range of Uвх.ном over which every element stays in its window with
// these resistors and tolerances (ideal model, no drift).
struct UinRange {
  bool exists = false;
  double lo = 0, hi = 0;  // V
};
UinRange PassingUinRange(const Operating& op, const std::vector<Choice>& choices);

// One value for resistor `index`, the others as chosen.
struct Candidate {
  double ohms = 0;
  double tolPct = 0;
  std::vector<CurrentSpan> spans;  // every element, ideal model, at the computed Uвх.ном
  bool pass = false;
  UinRange range;                  // with this value's tolerance
};
Candidate CheckCandidate(const Operating& op, std::vector<Choice> choices, size_t index, double ohms);

struct ResistorDissipation {
  std::string_view name;  // "Rг", "Rг1", "Rг2"
  double ohms = 0, tolPct = 0;
  double watts = 0;               // worst case
  std::optional<double> rating;   // smallest standard rating with the derating; none above 10 W
};

// Worst-case dissipation of a stabilizing element (for comparing with a
// part's rated power).
struct ElementDissipation {
  std::string_view name;  // "VD1", "VD2", "VL1"
  double volts = 0;       // V, the element voltage at the worst case
  double milliamps = 0;   // mA, its current there
  double watts = 0;
};

// A library part's rated power against the worst-case dissipation of its
// element. The margin asked for is the resistors' derating factor: a Zener
// at its full rating runs hot, and its rating falls with the ambient.
enum class RatedVerdict {
  WithMargin,  // watts × derating ≤ rated
  NoMargin,    // within the rating, but closer to it than the derating allows
  Exceeded,    // above the rating
  Unknown,     // the library has no rating for the part
};
struct RatedPower {
  double watts = 0;              // W, worst case
  std::optional<double> rated;   // W, the part's rating
  double derating = kDefaultDerating;
  RatedVerdict verdict() const;
  // How many times the rating exceeds the dissipation; none without a
  // rating or with no dissipation at all.
  std::optional<double> ratio() const;
};

// Whether the tube strikes at the lowest input voltage and the heaviest load
// with the resistor at its upper tolerance.
struct TubeStrike {
  double Uoff = 0;   // V across the tube before the discharge
  double Uign = 0;   // V, Uвх.разр
  bool strikes() const { return Uoff > Uign; }
};

struct DesignCheck {
  std::vector<CurrentSpan> nominal;  // per element, ideal model
  std::vector<CurrentSpan> drift;    // per element, voltages at the drift ends
  UinRange range;                    // of the chosen set
  std::vector<ResistorDissipation> resistors;
  std::vector<ElementDissipation> elements;
  std::optional<TubeStrike> strike;  // tube only
};

DesignCheck CheckDesign(const Operating& op, const std::vector<Choice>& choices, double derating = kDefaultDerating);

// The constant current into the second cascade, mA: VD1 holds its input at
// Uст1, so Rг2 carries (Uст1 − Uн.ном)/Rг2 whatever the supply. None for one
// cascade or a resistance that is not positive.
std::optional<double> SecondCascadeCurrent(const Operating& op, double rg2);

}  // namespace velmora::design
