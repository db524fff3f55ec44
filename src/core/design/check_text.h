// The design check as rows of text: the title line, each resistor's
// candidates, the check itself and the notes, with the user's decimal
// separator. The check window shows these tables and the design sheet prints
// the same ones; the window composes none of its sentences.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "design/curves.h"
#include "design/model_check.h"
#include "design/series.h"
#include "design/worst_case.h"
#include "numbers/text_table.h"

namespace velmora::design {

// Where the checked Uвх.ном comes from.
enum class UinSource { Given, Computed, Synthesized };

// "Uвх.ном = 27,50 В (расчётное, от 24,75 до 30,25 В), Iн от 0,000 до 20,000 мА"
std::string ConditionsLine(const Operating& op, UinSource source, std::string_view sep);

// The caption of resistor `r`'s box: "Rг: расчётное значение 926 Ом".
std::string ResistorCaption(const Operating& op, size_t r, std::string_view sep);

// A tolerance as offered for choice: "точно (0 %)", "±5 %".
std::string ToleranceChoiceText(double tolPct, std::string_view sep);

// The user's choice for one resistor: the series, the tolerance and the value
// as typed (it names the candidates' table).
struct ResistorChoiceText {
  Series series = kDefaultSeries;
  double tolPct = kDefaultTolerancePct;
  std::string typed;
};

// The standard values around resistor `r`'s computed one in the series, and
// the chosen one when it is neither, each with every element's current, the
// verdict and the range of Uвх.ном it passes for: by the model, with the
// calculation's figures on a second line.
TextTable CandidateTable(const ModelSpec& m, const std::vector<Choice>& choices, size_t r,
                         const ResistorChoiceText& choice, double derating, std::string_view sep);

// A part from the library put in for an element, with its rated power.
struct RatedPartText {
  std::string element;  // "VD1", "VD2", "VL1"
  std::string part;
  std::optional<double> pmax;  // W; none when the library does not say
};

// The check of the chosen set, a row per figure with its verdict: each
// element's worst current (model, then the calculation without and with the
// drift of Uст), its dissipation and the rating of any library part put in
// for it, each resistor's dissipation and rating, the passing range of
// Uвх.ном and, for the tube, whether it strikes.
TextTable CheckTable(const Operating& op, const DesignCheck& check, const ModelCheck& model,
                     const std::vector<RatedPartText>& parts, double derating, std::string_view sep);

// The model's assumptions and what the calculation leaves out, for the sheet.
std::vector<std::string> CheckNotes(const Operating& op, std::string_view sep);

// The sentence under the resistors while a typed value is not a resistance.
struct TypedValue {
  std::string_view resistor;
  std::string text;
};
std::string InvalidValuesText(const std::vector<TypedValue>& invalid, std::string_view sep);

// The name of a plot's tab: "Ток VD1", "Uн от Iн".
std::string PlotTabName(const Plot& plot, const Operating& op);

// The design sheet's tables of the main window's fields and results, a
// quantity and its value a row.
TextTable InputsTable(std::vector<TextRow> rows);
TextTable ResultsTable(std::vector<TextRow> rows);

}  // namespace velmora::design
