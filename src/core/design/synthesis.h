// Synthesis: standard resistors (and, with Uн.ном given, Uвх.ном) chosen so
// that every element stays in its window at every corner of the physical
// model (model.h); when nothing of the series passes, which limit binds and
// how far it would have to move.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "design/model.h"
#include "design/series.h"

namespace velmora::design {

enum class Objective {
  MinUin,     // the lowest Uвх.ном (best efficiency); with Uвх.ном given, the least input current
  MaxMargin,  // the largest smallest margin, as a share of each element's window
};

// The least margin the synthesis accepts, as a share of each element's
// window, unless the user asks for more; the model's own uncertainty is
// added as a floor whatever is asked (see RequiredMargins).
inline constexpr double kDefaultMarginShare = 0;

struct SynthesisRequest {
  Series series = kDefaultSeries;
  double tolPct = kDefaultTolerancePct;
  double derating = kDefaultDerating;  // a resistor's rating at least this many times its worst dissipation
  Objective objective = Objective::MinUin;
  std::optional<double> givenUin;  // V; none: Uвх.ном is chosen too
  // Each element's current at least this share of its window inside it at
  // every corner, and never closer than the model's uncertainty.
  double marginShare = kDefaultMarginShare;
  // V: Uвх.ном is not chosen above it (none: see UinCeilingOf). Ignored
  // when Uвх.ном is given.
  std::optional<double> uinCeiling;
  // W: the largest resistor one would fit (the largest standard rating
  // unless a limit is being looked for beyond it).
  double largestRating = kPowerRatings.back();
  // False takes the model's straight lines as exact: no floor of its
  // uncertainty under the margin (for studying the model alone; a design so
  // chosen may fail in ngspice).
  bool uncertaintyFloor = true;
};

// Unless a ceiling is set, the largest margin is sought up to this many times
// the lowest Uвх.ном at which any design holds: Rг then burns about twice what
// the lowest design does, and beyond it the margin grows slowly while the
// waste grows with the supply (unbounded, the largest margin runs off to
// hundreds of volts and megohms).
inline constexpr double kCeilingOverLowest = 1.5;

// The ceiling on Uвх.ном in force: the one set, else for the largest margin
// kCeilingOverLowest times the lowest Uвх.ном of any design (the largest the
// calculation accepts when none holds), else that largest.
double UinCeilingOf(const ModelSpec& m, const SynthesisRequest& req);

// The margin each element must keep from each end of its window, mA, for one
// set of resistors: the share asked of its window, and at least how far
// ngspice's element may lie from the model's straight line
// (ModelUncertainty), so that a design the synthesis passes passes in
// ngspice with no allowance.
std::vector<double> RequiredMargins(const ModelSpec& m, const SynthesisRequest& req, const std::vector<Resistor>& r);

// The range of Uвх.ном for which every element stays in its window at every
// corner (and the tube strikes), for one set of resistors, and Rг (Rг1)
// dissipates no more than the largest standard rating over the derating.
struct UinInterval {
  bool exists = false;
  double lo = 0, hi = 0;  // V
};
UinInterval PassingUin(const ModelSpec& m, const std::vector<Resistor>& r, double derating = kDefaultDerating);
// The same as the synthesis holds a set to: with the margins the request
// keeps, the dissipation and the limiting voltage.
UinInterval PassingUin(const ModelSpec& m, const std::vector<Resistor>& r, const SynthesisRequest& req);

// The vertex where element e has its least (`least`) or greatest current.
Corner WorstVertex(const ModelSpec& m, size_t e, bool least);

struct ChosenResistor {
  Resistor resistor;
  double watts = 0;               // worst dissipation
  double volts = 0;               // the most across it at any corner
  // W, the smallest standard rating with the derating whose limiting
  // voltage is not exceeded; none above 10 W (or 1000 V)
  std::optional<double> rating;
  std::string corner;             // where the dissipation is worst
};

struct ElementResult {
  ElementExtremes extremes;
  std::string minCorner, maxCorner;
};

// For plotting: the passing band of Uвх.ном of one value (one resistor), or
// one cell of the Rг1 × Rг2 map.
struct UinBand {
  double ohms = 0;
  UinInterval band;
};
struct MapCell {
  double r1 = 0, r2 = 0;
  bool pass = false;
};

// A limit that, moved this far, makes the design feasible.
enum class Limit { CurrentMax, SupplyRise, Temperature, Derating, Rating, UinCeiling, Margin };
struct Binding {
  Limit kind = Limit::CurrentMax;
  std::string limit;    // "Iст.макс", "Iст1.макс", "Iст2.макс", "δпов", "T", "запас по мощности", "P", "Uвх.ном", "запас"
  std::string element;  // "VD1", "VD2", "VL1", or the resistor ("Rг", "Rг1"); empty for δпов, the ceiling, the margin
  double now = 0;       // the value given (for T: the span's share, 1)
  double needed = 0;    // the value that makes it feasible
  double lowT = 0, highT = 0;  // T: the narrowed range of each element, °C (first element)
  std::string unit;     // "мА", "%", "°C", "", "Вт", "В"
  // V: feasible so only with Uвх.ном this high, above the ceiling asked for
  std::optional<double> uinToo;
  double Move() const;  // how far it moves, as a share of the value given: the binding limits go smallest first
};

struct Synthesis {
  bool feasible = false;
  double UinNom = 0;  // V, chosen or given
  std::optional<double> uinCeiling;  // V, the ceiling in force when Uвх.ном is chosen
  std::vector<ChosenResistor> resistors;
  std::vector<ElementResult> elements;
  WorstCase worst;
  double smallestMargin = 0;  // share of the window
  std::vector<double> requiredMargins;  // mA, per element: what the design was held to (RequiredMargins)
  UinInterval band;            // of Uвх.ном, for the chosen resistors
  std::vector<UinBand> bands;  // one resistor
  bool bandsContinueLow = false, bandsContinueHigh = false;  // the values just beyond `bands` pass too
  std::vector<double> mapR1, mapR2;
  std::vector<MapCell> map;    // two cascades: mapR1 × mapR2, row by row of Rг1
  std::vector<Binding> binding;  // when infeasible; may be empty when no relaxation found
};

// `describe` false: the chosen design alone, without the region around it
// or, when nothing passes, the limits that bind (for ranking many parts).
Synthesis Synthesize(const ModelSpec& m, const SynthesisRequest& req, bool describe = true);

// Whether any set of standard values passes (at some Uвх.ном, or at the given
// one), without choosing or describing it.
bool AnyFeasible(const ModelSpec& m, const SynthesisRequest& req);

}  // namespace velmora::design
