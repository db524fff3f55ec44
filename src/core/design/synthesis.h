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

struct SynthesisRequest {
  Series series = kDefaultSeries;
  double tolPct = kDefaultTolerancePct;
  double derating = kDefaultDerating;  // a resistor's rating at least this many times its worst dissipation
  Objective objective = Objective::MinUin;
  std::optional<double> givenUin;  // V; none: Uвх.ном is chosen too
};

// The range of Uвх.ном for which every element stays in its window at every
// corner (and the tube strikes), for one set of resistors, and Rг (Rг1)
// dissipates no more than the largest standard rating over the derating.
struct UinInterval {
  bool exists = false;
  double lo = 0, hi = 0;  // V
};
UinInterval PassingUin(const ModelSpec& m, const std::vector<Resistor>& r, double derating = kDefaultDerating);

// The vertex where element e has its least (`least`) or greatest current.
Corner WorstVertex(const ModelSpec& m, size_t e, bool least);

struct ChosenResistor {
  Resistor resistor;
  double watts = 0;               // worst dissipation
  std::optional<double> rating;   // W, the smallest standard rating with the derating; none above 10 W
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
struct Binding {
  std::string limit;    // "Iст.макс", "Iст1.макс", "Iст2.макс", "δпов", "T"
  std::string element;  // "VD1", "VD2", "VL1"; empty for δпов
  double now = 0;       // the value given (for T: the span's share, 1)
  double needed = 0;    // the value that makes it feasible
  double lowT = 0, highT = 0;  // T: the narrowed range of each element, °C (first element)
  std::string unit;     // "мА", "%", "°C"
};

struct Synthesis {
  bool feasible = false;
  double UinNom = 0;  // V, chosen or given
  std::vector<ChosenResistor> resistors;
  std::vector<ElementResult> elements;
  WorstCase worst;
  double smallestMargin = 0;  // share of the window
  UinInterval band;            // of Uвх.ном, for the chosen resistors
  std::vector<UinBand> bands;  // one resistor
  bool bandsContinueLow = false, bandsContinueHigh = false;  // the values just beyond `bands` pass too
  std::vector<double> mapR1, mapR2;
  std::vector<MapCell> map;    // two cascades: mapR1 × mapR2, row by row of Rг1
  std::vector<Binding> binding;  // when infeasible; may be empty when no relaxation found
};

Synthesis Synthesize(const ModelSpec& m, const SynthesisRequest& req);

// Whether any set of standard values passes (at some Uвх.ном, or at the given
// one), without choosing or describing it.
bool AnyFeasible(const ModelSpec& m, const SynthesisRequest& req);

}  // namespace velmora::design
