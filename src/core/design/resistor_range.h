// The engineer's own question: this supply and this element (or these two
// Zeners, or this tube) as they are; which ballast resistor? The answer is
// the exact range of Rг (the Rг1 × Rг2 region for two cascades) over which
// every element stays in its window at every corner of the physical model
// (model.h), the standard values whose whole tolerance band lies inside it,
// the one chosen and, for it, the circuit's own figures (circuit_figures.h).
//
// Neither the supply nor the element's voltage is computed here: both are
// given, so the six calculations' checks (which refuse δ = 0 and ask for the
// voltage that is not given) do not apply; the data get their own physical
// checks instead.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/kind.h"
#include "design/circuit_figures.h"
#include "design/model.h"
#include "design/series.h"
#include "numbers/outcome.h"

namespace velmora::design {

// The data of this question, by what they are.
enum class GivenField {
  Uin, Drop, Rise, IlMin, IlMax,
  U1, I1Min, I1Max, Rd1, T1Min, T1Nom, T1Max, A1Min, A1Max,
  U2, I2Min, I2Max, Rd2, T2Min, T2Nom, T2Max, A2Min, A2Max,
  TubeDeltaU, TubeIgnition,
};

struct GivenFieldRow {
  GivenField field;
  std::string symbol;  // as the window and the job file name it: "Uвх.ном", "Uст1"
  std::string unit;    // "В", "мА", ...
  std::string hint;    // what it is, in a sentence
};

// The fields of a circuit, in the order of its form.
const std::vector<GivenFieldRow>& GivenFieldsOf(Circuit c);

// The texts of the fields as typed.
using GivenReader = std::function<std::string(GivenField)>;

// A worked data set per circuit, for the form's example button and the
// tests: the field texts with the decimal separator.
std::map<GivenField, std::string> GivenExample(Circuit c, std::string_view decimalSeparator);

// The texts of a model's data in the fields of this question (a calculated
// design's supply and elements as the form's starting point).
std::map<GivenField, std::string> GivenTextsOf(const ModelSpec& m, std::string_view decimalSeparator);

// The model of the circuit as given; the failure is a message of the table
// naming what is physically wrong.
Outcome<ModelSpec> ModelOfGiven(Circuit c, const GivenReader& text, std::string_view decimalSeparator);

// Where one end of a range comes from: which element, which side of its
// window (or the tube's striking).
struct RangeEnd {
  double ohms = 0;
  std::string limit;    // "Iст.макс", "Iст.мин", "Uвх.разр"
  std::string element;  // "VD1", "VD2", "VL1"
};

// The passing range of Rг1 for one value of Rг2 (two cascades), or of Rг.
struct RangeSlice {
  double r2 = 0;        // Ω; 0 for one resistor
  bool exists = false;
  RangeEnd lo, hi;
};

// A set of standard values and how it fares with its tolerance.
struct StandardSet {
  std::vector<double> ohms;  // Rг, or Rг1 and Rг2
  double smallestMargin = 0;  // share of the window, the least over the elements
};

// How the chosen standard set is picked from those that pass.
enum class ChoiceRule {
  LargestMargin,  // the largest smallest margin over the elements' windows
};

struct ResistorRangeRequest {
  Series series = kDefaultSeries;
  double tolPct = kDefaultTolerancePct;
  double derating = kDefaultDerating;
};

struct ResistorRange {
  bool exists = false;
  RangeSlice range;                 // one resistor: the exact range of Rг
  double r2Lo = 0, r2Hi = 0;        // two cascades: the Rг2 that admit some Rг1
  double r1Lo = 0, r1Hi = 0;        // two cascades: the Rг1 over the whole region
  std::vector<RangeSlice> slices;   // two cascades: Rг1 for Rг2 across the region
  // With no range: what a resistor would need at each end (the two ends
  // cross), one resistor only.
  std::optional<RangeEnd> needLo, needHi;
  std::vector<StandardSet> standards;  // ascending (Rг2, then Rг1)
  std::optional<size_t> chosen;        // into `standards`
  ChoiceRule rule = ChoiceRule::LargestMargin;
  std::optional<CircuitFigures> figures;  // of the chosen set
};

ResistorRange RangeOfResistors(const ModelSpec& m, const ResistorRangeRequest& req);

// The chosen standard set as resistors with the request's tolerance; empty
// when none passes.
std::vector<Resistor> ChosenResistors(const ModelSpec& m, const ResistorRangeRequest& req, const ResistorRange& range);

}  // namespace velmora::design
