// The batch command (see batch.h).
#include "batch.h"

#include <sys/stat.h>

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>
#include <vector>

#include "calc/circuits.h"
#include "calc/commands.h"
#include "design/operating_point.h"
#include "design/resistor_range_text.h"
#include "design/synthesis_model.h"
#include "design/texts.h"
#include "files/design_file.h"
#include "numbers/messages.h"
#include "report/report_file.h"
#include "spice/corner_simulation.h"

namespace velmora::files {
namespace {

using nlohmann::json;

// The symbol of a result label.
template <class D>
std::string LabelSymbol(const D& d, ResultLabel label, bool inputGiven) {
  // The first result row with this label supplies the symbol, except that L1 is named Uн.ном when
  // the input voltage is the given one. A label found in no row falls through to its control name.
  for (const auto& row : d.results)
    if (row.label == label) return inputGiven && row.label == ResultLabel::L1 ? "Uн.ном" : std::string(row.symbol);
  return std::string(ControlName(label));
}

// VisitCircuit hands the generic lambda the description of the kind's circuit, so the template
// above is built for each circuit's own type. The input counts as given when the load voltage is
// not.
std::string LabelSymbol(CalculationKind kind, ResultLabel label) {
  const bool inputGiven = !LoadVoltageGiven(kind);
  return VisitCircuit(CircuitOf(kind), [label, inputGiven](const auto& d) { return LabelSymbol(d, label, inputGiven); });
}

// An empty detail leaves the bare message text, without a dangling colon.
std::string Message(MessageId id, std::string_view detail) {
  return MessageText(id) + (detail.empty() ? "" : ": " + std::string(detail));
}

// A figure as the window shows it, rounded to its decimals: the number in
// the answer reads as the text does.
double Shown(double v, int decimals) {
  // Scaling, rounding to a whole number and scaling back keeps the asked decimals: 12.345 with 1
  // decimal becomes 123.45, then 123, then 12.3. Halves go away from zero, so -0.25 with 1 decimal
  // gives -0.3.
  const double scale = std::pow(10.0, decimals);
  return std::round(v * scale) / scale;
}

// A quantity the calculation holds in single precision, as it was typed:
// its shortest decimal form, without the tail of the binary fraction.
double AsTyped(double v) {
  // The cast to float is what removes the tail: 0.1 held in single precision is 0.10000000149 as a
  // double, but the shortest text that identifies the float is "0.1", which reads back as the
  // double 0.1. The result starts as v, so a failed reading would return the value unchanged.
  char buf[32];
  const auto written = std::to_chars(buf, buf + sizeof buf, static_cast<float>(v));
  double d = v;
  std::from_chars(buf, written.ptr, d);
  return d;
}

json CornerJson(const design::ElementResult& e) {
  // The upper end of the allowed window sets the decimals for both extremes, so the two are
  // rounded alike. The window itself is not rounded, only freed of its binary tail.
  const int n = design::CurrentDecimals(e.extremes.allowedMax);
  return {{"name", e.extremes.name},
          {"min_ma", Shown(e.extremes.min, n)},
          {"max_ma", Shown(e.extremes.max, n)},
          {"min_corner", e.minCorner},
          {"max_corner", e.maxCorner},
          {"window_ma", {AsTyped(e.extremes.allowedMin), AsTyped(e.extremes.allowedMax)}}};
}

// One limit that keeps the synthesis from a solution. The digits of "needed" follow the kind of
// limit: 2 decimals for temperature and derating, as many as the present limit calls for with a
// maximum current, and 1 for the rest.
json BindingJson(const design::Binding& b) {
  json x = {{"limit", b.limit}, {"now", AsTyped(b.now)}, {"unit", b.unit}};
  // The needed figure to the digits the window words it with.
  if (b.kind == design::Limit::Temperature)
    x["needed"] = Shown(b.needed, 2), x["t_min_c"] = Shown(b.lowT, 1), x["t_max_c"] = Shown(b.highT, 1);
  else if (b.kind == design::Limit::CurrentMax)
    x["needed"] = Shown(b.needed, design::CurrentDecimals(b.now));
  else
    x["needed"] = Shown(b.needed, b.kind == design::Limit::Derating ? 2 : 1);
  // The element and the input voltage are left out when there is none, so a reader must test for
  // these keys rather than expect null.
  if (!b.element.empty()) x["element"] = b.element;
  if (b.uinToo) x["uin_nom_v"] = Shown(*b.uinToo, 1);
  return x;
}

// Writes the request's settings first, so that they stand in the answer whether or not a solution
// was found. After them comes either the list of binding limits or the chosen design, never both.
json SynthesisJson(const BatchJob& job, const design::Synthesis& s) {
  json j = {{"series", std::string(design::SeriesName(job.request.series))},
            {"tolerance_pct", job.request.tolPct},
            {"derating", job.request.derating},
            {"objective", job.objectiveKey},
            {"margin_pct", job.request.marginShare * 100},
            {"feasible", s.feasible}};
  // The ceiling is written only if the request set one or the objective is the largest margin.
  // With another objective and no requested ceiling the key is absent even when the synthesis
  // holds a value.
  if (s.uinCeiling && (job.request.uinCeiling || job.request.objective == design::Objective::MaxMargin))
    j["uin_ceiling_v"] = Shown(*s.uinCeiling, 1);
  // Leaving here keeps the design's keys, such as "uin_nom_v" and "resistors", out of an
  // infeasible answer; a reader has to look at "feasible" before asking for them.
  if (!s.feasible) {
    json binding = json::array();
    for (const design::Binding& b : s.binding) binding.push_back(BindingJson(b));
    j["binding"] = binding;
    return j;
  }
  // The number of decimals depends on the band around the voltage as well as on the voltage
  // itself, so it is not fixed as for the other voltages below.
  j["uin_nom_v"] = Shown(s.UinNom, design::VoltsInsideDecimals(s.UinNom, s.band.lo, s.band.hi));
  json resistors = json::array();
  // Powers below 1 W get three decimals and the rest two: 0.1234 is written as 0.123 and 1.234 as
  // 1.23. A resistor without a rating keeps the key, with null.
  for (const design::ChosenResistor& r : s.resistors)
    resistors.push_back({{"name", r.resistor.name},
                         {"ohms", r.resistor.ohms},
                         {"tolerance_pct", r.resistor.tolPct},
                         {"power_w", Shown(r.watts, r.watts < 1 ? 3 : 2)},
                         {"voltage_v", Shown(r.volts, 1)},
                         {"rating_w", r.rating ? json(*r.rating) : json(nullptr)},
                         {"power_corner", r.corner}});
  j["resistors"] = resistors;
  json elements = json::array();
  for (const design::ElementResult& e : s.elements) elements.push_back(CornerJson(e));
  j["elements"] = elements;
  j["load_voltage_v"] = {Shown(s.worst.UlMin, 3), Shown(s.worst.UlMax, 3)};
  j["smallest_margin_pct"] = Shown(s.smallestMargin * 100, 1);
  json required = json::array();
  // Margins and elements are matched by index, so there may be no more margins than elements. One
  // decimal is added to those of the element's currents.
  for (size_t e = 0; e < s.requiredMargins.size(); ++e)
    required.push_back(Shown(s.requiredMargins[e], design::CurrentDecimals(s.elements[e].extremes.allowedMax) + 1));
  j["required_margin_ma"] = required;
  j["efficiency_pct"] = Shown(s.worst.efficiencyNom, 1);
  return j;
}

// The chosen design simulated at every vertex of its own box (the tolerance
// ends of its resistors included) and judged against each window with the
// model's stated uncertainty.
std::vector<design::Resistor> ChosenSet(const design::Synthesis& s) {
  // Keeps the order of the choice and drops the power, voltage and rating found with each
  // resistor, which the simulation and the circuit figures do not take.
  std::vector<design::Resistor> r;
  for (const design::ChosenResistor& x : s.resistors) r.push_back(x.resistor);
  return r;
}

// Returns either an object with the single key "error" or the corner results. RunBatch looks for
// that key to choose its exit code, so the two forms must stay distinct.
json SimulationJson(const design::ModelSpec& m, const std::vector<design::Resistor>& r, double UinNom) {
  std::string failure;
  // The request holds a pointer to m, not a copy. One design goes in, and front() below takes the
  // result for it.
  const auto corners = design::SimulateCorners({{&m, r, UinNom}}, &failure);
  if (!corners) return {{"error", Message(msg::BATCH_SIMULATION_FAILED, failure)}};
  const design::CornerProof proof = design::ProveCorners(m, r, UinNom, corners->front());
  json elements = json::array();
  for (const design::CornerProofElement& e : proof.elements) {
    // Two more digits than the window's: the uncertainty is often below its last one.
    const int n = design::CurrentDecimals(e.allowedMax) + 2;
    json x = {{"name", e.name},
              {"min_ma", Shown(e.min, n)},
              {"max_ma", Shown(e.max, n)},
              {"window_ma", {AsTyped(e.allowedMin), AsTyped(e.allowedMax)}},
              {"uncertainty_ma", Shown(e.uncertainty, n)},
              {"holds", e.pass()}};
    // The key appears only when true; its absence means that nothing was clamped.
    if (e.clamped) x["clamped"] = true;
    elements.push_back(x);
  }
  return {{"corners", proof.corners}, {"holds", proof.pass()}, {"elements", elements}};
}

}  // namespace

// The batch tells an unknown circuit as any other bad field.
BatchParse ParseBatchJob(std::string_view text) {
  // A job comes back only for JobProblem::None. In the other cases the optional is empty and the
  // error text is filled, so callers test the job and not the text.
  const JobRead read = ReadJob(text);
  switch (read.problem) {
    case JobProblem::None: return {read.job, {}};
    case JobProblem::NotJson: return {std::nullopt, MessageText(msg::BATCH_NOT_JSON)};
    case JobProblem::UnknownFormat: return {std::nullopt, Message(msg::BATCH_BAD_FIELD, "«format»")};
    case JobProblem::UnknownCircuit: return {std::nullopt, Message(msg::BATCH_BAD_FIELD, "«circuit»")};
    case JobProblem::UnknownKey: return {std::nullopt, Message(msg::JOB_UNKNOWN_KEY, "«" + read.detail + "»")};
    case JobProblem::DuplicateKey: return {std::nullopt, Message(msg::JOB_DUPLICATE_KEY, "«" + read.detail + "»")};
    // The shared return after the switch words this case, with the name of the field. A problem
    // value without a case of its own would end there too.
    case JobProblem::BadField: break;
  }
  return {std::nullopt, Message(msg::BATCH_BAD_FIELD, "«" + read.detail + "»")};
}

namespace {

// The circuit's own figures beside the calculation's, to the digits the
// window shows them with.
json FiguresJson(const design::CircuitFigures& f) {
  // Turns two ends in volts into a pair in millivolts: 0.01234 V becomes 12.3. The braces around
  // two numbers make a JSON array; an object would need pairs that begin with a string.
  const auto mV = [](double lo, double hi) { return json{Shown(lo * 1000, 1), Shown(hi * 1000, 1)}; };
  const auto W = [](double w) { return Shown(w, w < 1 ? 3 : 2); };
  json elements = json::array();
  // The currents come from f.worst.elements and the powers from f.elements, matched by index. The
  // double bound stops at the shorter list, so an element missing from either is left out.
  for (size_t k = 0; k < f.worst.elements.size() && k < f.elements.size(); ++k) {
    const design::ElementExtremes& e = f.worst.elements[k];
    const int n = design::CurrentDecimals(e.allowedMax);
    elements.push_back({{"name", e.name},
                        {"min_ma", Shown(e.min, n)},
                        {"max_ma", Shown(e.max, n)},
                        {"window_ma", {AsTyped(e.allowedMin), AsTyped(e.allowedMax)}},
                        {"power_w", W(f.elements[k].watts)},
                        {"power_needed_w", W(f.elements[k].needed)},
                        {"power_corner", f.elements[k].corner}});
  }
  json resistors = json::array();
  for (const design::PartPower& p : f.resistors)
    resistors.push_back({{"name", p.name},
                         {"power_w", W(p.watts)},
                         {"rating_w", p.rating ? json(*p.rating) : json(nullptr)},
                         {"power_corner", p.corner}});
  json corners = json::array();
  // Four decimals of a volt are steps of 0.1 mV, the same as the one decimal of the millivolt
  // shares beside it.
  for (const design::CornerShare& c : f.corners)
    corners.push_back({{"corner", c.text},
                       {"load_voltage_v", Shown(c.Ul, 4)},
                       {"line_mv", Shown(c.line * 1000, 1)},
                       {"load_mv", Shown(c.load * 1000, 1)},
                       {"temperature_mv", Shown(c.temperature * 1000, 1)}});
  // Gives a drift as a percentage of the reference load voltage: 0.05 V at 10 V is 0.5. A
  // reference that is not positive yields 0 instead of a division by zero.
  const auto share = [&f](double v) { return f.UlRef > 0 ? Shown(100 * v / f.UlRef, 2) : 0.0; };
  return {{"elements", elements},
          {"resistors", resistors},
          {"load_voltage_v", {Shown(f.worst.UlMin, 3), Shown(f.worst.UlMax, 3)}},
          {"line_regulation_mv", mV(f.lineLow, f.lineHigh)},
          {"load_regulation_mv", mV(f.loadLow, f.loadHigh)},
          {"temperature_drift_mv", mV(f.driftLow, f.driftHigh)},
          {"temperature_drift_pct", {share(f.driftLow), share(f.driftHigh)}},
          {"supply_worst_power_w", W(f.supplyWatts)},
          {"supply_worst_corner", f.supplyCorner},
          {"supply_worst_current_ma", Shown(f.supplyMilliamps, 2)},
          {"efficiency_pct", Shown(f.efficiencyNom, 1)},
          {"kst", f.kst ? json(Shown(*f.kst, 1)) : json(nullptr)},
          {"corners", corners}};
}

// Besides the value, each end tells which limit sets it and on which element.
json RangeEndJson(const design::RangeEnd& e) {
  return {{"ohms", Shown(e.ohms, 2)}, {"limit", e.limit}, {"element", e.element}};
}

// "given": "both": the resistor range of the supply and the elements as they
// are, or why the data cannot hold any.
json AnswerOfBoth(const BatchJob& job, bool simulate) {
  json out = {{"circuit", job.circuitKey}, {"given", job.givenKey}};
  // A field missing from the job reads as an empty string and is left for the model to judge. A
  // present one is rewritten with the job's separator, the same one the model is told to expect.
  const design::GivenReader text = [&job](design::GivenField f) {
    const auto it = job.givenTexts.find(f);
    return it == job.givenTexts.end() ? std::string() : WithDecimalSeparator(it->second, job.decimalSeparator);
  };
  const Outcome<design::ModelSpec> m = design::ModelOfGiven(CircuitOf(job.kind), text, job.decimalSeparator);
  // Without a model there is nothing to compute a range from, so "data" replaces "resistor_range".
  // RunBatch recognises the refusal by its "message" and ends with code 4.
  if (!m.ok()) {
    out["data"] = {{"message_id", std::string(m.failure)}, {"message", design::GivenRefusalText(m)}};
    return out;
  }
  // Only the series, tolerance and derating are taken from the job's request; its objective and
  // margin have no effect on this path.
  const design::ResistorRangeRequest req{job.request.series, job.request.tolPct, job.request.derating};
  const design::ResistorRange r = design::RangeOfResistors(*m, req);
  json x = {{"series", std::string(design::SeriesName(req.series))},
            {"tolerance_pct", req.tolPct},
            {"derating", req.derating},
            {"exists", r.exists}};
  // Each needed end is written only if it was found, so an answer with "exists" false may carry
  // both, one or neither.
  if (!r.exists) {
    if (r.needLo) x["needed_from"] = RangeEndJson(*r.needLo);
    if (r.needHi) x["needed_to"] = RangeEndJson(*r.needHi);
  } else if (CircuitOf(job.kind) == Circuit::TwoCascade) {
    // The span of Rг1 depends on Rг2, so the overall spans are not enough to pick a pair. Each
    // slice gives the two ends of Rг1 for one value of Rг2.
    x["rg2_ohms"] = {Shown(r.r2Lo, 2), Shown(r.r2Hi, 2)};
    x["rg1_ohms"] = {Shown(r.r1Lo, 2), Shown(r.r1Hi, 2)};
    json slices = json::array();
    for (const design::RangeSlice& sl : r.slices)
      slices.push_back({{"rg2_ohms", Shown(sl.r2, 2)}, {"rg1_from", RangeEndJson(sl.lo)}, {"rg1_to", RangeEndJson(sl.hi)}});
    x["slices"] = slices;
  } else {
    x["from"] = RangeEndJson(r.range.lo);
    x["to"] = RangeEndJson(r.range.hi);
  }
  json standards = json::array();
  for (const design::StandardSet& set : r.standards) standards.push_back(set.ohms);
  x["standard_values"] = standards;
  // The chosen entry is an index into r.standards, whose order "standard_values" repeats. The
  // figures are read without a test, so r.figures must be set whenever r.chosen is.
  if (r.chosen) {
    x["chosen"] = {{"ohms", r.standards[*r.chosen].ohms},
                   {"rule", "largest_margin"},
                   {"smallest_margin_pct", Shown(100 * r.standards[*r.chosen].smallestMargin, 1)}};
    x["circuit_figures"] = FiguresJson(*r.figures);
  }
  out["resistor_range"] = x;
  // Needs a chosen standard set, and runs at the supply voltage of the given data, since this path
  // does not search for one.
  if (simulate && r.chosen) out["simulation"] = SimulationJson(*m, design::ChosenResistors(*m, req, r), m->design.UinNom);
  return out;
}

// Jobs that give both voltages take the resistor range path and get neither "calculation" nor
// "synthesis". The others run the calculation and then the synthesis on the same field reader, so
// one can succeed where the other refuses.
json AnswerOf(const BatchJob& job, bool simulate) {
  if (job.bothGiven) return AnswerOfBoth(job, simulate);
  const FieldReader fieldText = [&job](Field f) {
    const auto it = job.texts.find(f);
    return it == job.texts.end() ? std::string() : WithDecimalSeparator(it->second, job.decimalSeparator);
  };
  json out = {{"circuit", job.circuitKey}, {"given", job.givenKey}};
  const auto labels = RunCalculationCommand(job.kind, fieldText, job.decimalSeparator);
  if (labels.ok()) {
    json shown = json::array();
    for (const LabelText& l : *labels.result)
      shown.push_back({{"label", std::string(ControlName(l.label))}, {"symbol", LabelSymbol(job.kind, l.label)}, {"text", l.text}});
    out["calculation"] = {{"labels", shown}};
  } else {
    out["calculation"] = {{"message_id", std::string(labels.failure)}, {"message", MessageText(labels.failure)}};
  }
  // The synthesis asks the model, not the calculation: it answers beside a
  // refusal too, unless the fields cannot be read or the circuit cannot work.
  const design::SynthesisInput input = design::SynthesisInputOf(job.kind, fieldText, job.decimalSeparator);
  if (!input.model) {
    // With an empty fieldFailure the fields were readable and the problem lies in the circuit, so
    // it is reported under "synthesis". After a field failure the key is left out altogether.
    if (input.fieldFailure.empty()) out["synthesis"] = {{"message", input.problem}};
    return out;
  }
  const design::ModelSpec& model = *input.model;
  // The job is const, so a copy takes the extra setting. When the input voltage is the given one,
  // it is fixed here to the model's value before the synthesis runs.
  design::SynthesisRequest req = job.request;
  if (!LoadVoltageGiven(job.kind)) req.givenUin = model.design.UinNom;
  const design::Synthesis s = design::Synthesize(model, req);
  out["synthesis"] = SynthesisJson(job, s);
  // The figures and the simulation use the resistors and input voltage just chosen, so all three
  // parts of the answer describe one design.
  if (s.feasible) out["synthesis"]["circuit_figures"] = FiguresJson(design::FiguresOf(model, ChosenSet(s), s.UinNom, req.derating));
  if (simulate && s.feasible) out["simulation"] = SimulationJson(model, ChosenSet(s), s.UinNom);
  return out;
}

}  // namespace

// The same text that RunBatch writes. RunBatch calls AnswerOf itself because it has to inspect the
// JSON for its exit code.
std::string RunBatchJob(const BatchJob& job, bool simulate) { return AnswerOf(job, simulate).dump(2) + "\n"; }

namespace {

// The same file under whatever name, link or path: its device and inode.
bool SameFile(const std::string& a, const std::string& b) {
  // stat follows symbolic links, so a link to the input counts as the input. Inode numbers are
  // unique only within one device, hence both comparisons. An output file that does not exist yet
  // makes stat fail, which reads as a different file.
  struct stat sa {}, sb {};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

}  // namespace

// Returns 0 when all went well, 1 when the answer could not be written, 2 when the input cannot be
// used or is also the output, 3 when the simulation failed and 4 when the data were refused. Codes
// 3 and 4 still come with an answer; after 2 nothing is written but the message.
int RunBatch(const std::string& inPath, const std::optional<std::string>& outPath, bool simulate, std::ostream& out,
             std::ostream& err) {
  const FileBytes in = ReadRegularFile(inPath);
  if (in.result != LoadResult::Ok) {
    const std::string why = ReadRefusalText(in.result);
    err << Message(msg::BATCH_FILE_UNREADABLE, inPath) << (why.empty() ? "" : ". " + why) << "\n";
    return 2;
  }
  // Tested before any work, because writing the answer would otherwise replace the job it was read
  // from.
  if (outPath && SameFile(inPath, *outPath)) {
    err << Message(msg::BATCH_OUT_IS_INPUT, *outPath) << "\n";
    return 2;
  }
  const BatchParse parsed = ParseBatchJob(in.bytes);
  if (!parsed.job) {
    err << parsed.error << " (" << inPath << ")\n";
    return 2;
  }
  const json answerJson = AnswerOf(*parsed.job, simulate);
  const std::string answer = answerJson.dump(2) + "\n";
  // The answer is written all the same; a script sees the failure by the code.
  const auto simulation = answerJson.find("simulation");
  const bool simulationFailed = simulation != answerJson.end() && simulation->contains("error");
  if (simulationFailed) err << simulation->at("error").get<std::string>() << "\n";
  // Data the calculation refuses are an answer, not a bad file: it is written
  // with the calculation's message, which goes to the standard error too.
  // The resistor range answers data that cannot hold any the same way.
  const auto calculation = answerJson.contains("data") ? answerJson.find("data") : answerJson.find("calculation");
  const bool refused = calculation != answerJson.end() && calculation->contains("message");
  if (refused) err << calculation->at("message").get<std::string>() << "\n";
  // A failed simulation outranks a refusal. If the calculation refuses but the synthesis finds a
  // design whose simulation fails, both messages go to the standard error and the code is 3.
  const int done = simulationFailed ? 3 : refused ? 4 : 0;
  if (!outPath) {
    // A full disk or a closed output shows only when the bytes are flushed.
    out << answer << std::flush;
    if (!out) {
      err << MessageText(msg::BATCH_STDOUT_UNWRITABLE) << "\n";
      return 1;
    }
    return done;
  }
  // A failed write returns 1 whatever the answer held, so a 3 or 4 is seen only when the answer
  // did reach the file.
  if (WriteFileReplacing(*outPath, answer) != SaveResult::Ok) {
    err << Message(msg::BATCH_OUT_UNWRITABLE, *outPath) << "\n";
    return 1;
  }
  return done;
}

}  // namespace velmora::files
