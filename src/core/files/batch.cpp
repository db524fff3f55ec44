// The batch command (see batch.h).
#include "files/batch.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>
#include <vector>

#include "calc/circuits.h"
#include "calc/commands.h"
#include "design/corner_simulation.h"
#include "design/operating_point.h"
#include "design/series.h"
#include "design/synthesis_model.h"
#include "design/texts.h"
#include "files/design_file.h"
#include "numbers/messages.h"
#include "report/report_file.h"

namespace velmora::files {
namespace {

using nlohmann::json;

// One input field of a calculation. The text is also the key of that field under "fields" in a
// job: ReadJob looks the key up by it and JobText writes it back, so a changed symbol changes what
// job files must contain.
struct Symbol {
  std::string text;  // as the window shows it
  Field field;
};

// The fields of a calculation by their symbols; the first one is Uвх.ном
// when the input voltage is given.
template <class D>
std::vector<Symbol> SymbolsOf(const D& d, bool inputGiven) {
  // Follows the order of the circuit's own table, which JobFields hands on to its callers. Only
  // the text depends on what is given: Field::Unom keeps the table's symbol when the load voltage
  // is given and gets the other one when the input voltage is.
  std::vector<Symbol> out;
  for (const auto& row : d.fields)
    out.push_back({row.field == Field::Unom && inputGiven ? "Uвх.ном" : std::string(row.symbol), row.field});
  return out;
}

// VisitCircuit hands over the table of the circuit and the template above does the work, so a
// job's keys are settled by both halves of its kind: the circuit and the given voltage.
std::vector<Symbol> SymbolsOf(CalculationKind kind) {
  const bool inputGiven = !LoadVoltageGiven(kind);
  return VisitCircuit(CircuitOf(kind), [inputGiven](const auto& d) { return SymbolsOf(d, inputGiven); });
}

// The symbol of a result label.
template <class D>
std::string LabelSymbol(const D& d, ResultLabel label, bool inputGiven) {
  // A label that the circuit's table does not list falls back to its control name, the same text
  // AnswerOf writes as "label", so the "symbol" in the answer is filled either way.
  for (const auto& row : d.results)
    if (row.label == label) return inputGiven && row.label == ResultLabel::L1 ? "Uн.ном" : std::string(row.symbol);
  return std::string(ControlName(label));
}

std::string LabelSymbol(CalculationKind kind, ResultLabel label) {
  const bool inputGiven = !LoadVoltageGiven(kind);
  return VisitCircuit(CircuitOf(kind), [label, inputGiven](const auto& d) { return LabelSymbol(d, label, inputGiven); });
}

// Thrown by the member readers with the bare key they were asked for. A caller that knows the
// surroundings catches it and throws it again with the longer path; ReadJob turns the last one
// into JobProblem::BadField.
struct BadField {
  std::string path;
};
// A refusal that has its own JobProblem. Being a separate type, it passes through the handlers
// that lengthen a BadField path and reaches ReadJob with its detail unchanged.
struct Refused {
  JobProblem problem;
  std::string detail;
};

std::string Message(MessageId id, std::string_view detail) {
  return MessageText(id) + (detail.empty() ? "" : ": " + std::string(detail));
}

const json& Member(const json& o, const char* key) {
  const auto it = o.find(key);
  if (it == o.end()) throw BadField{key};
  return *it;
}

// The default stands in only for an absent key. A key that is present with null or another type is
// refused, so a mistyped value is not quietly replaced by the default.
std::string StringMember(const json& o, const char* key, std::optional<std::string> otherwise = std::nullopt) {
  if (!o.contains(key)) {
    if (otherwise) return *otherwise;
    throw BadField{key};
  }
  const json& v = o.at(key);
  if (!v.is_string()) throw BadField{key};
  return v.get<std::string>();
}

// Both ends of the range are allowed, and the test is negated so that a value that compares false
// with everything is refused too. The default is returned without a range check, so callers must
// pass one that fits.
double NumberMember(const json& o, const char* key, double otherwise, double lo, double hi) {
  if (!o.contains(key)) return otherwise;
  const json& v = o.at(key);
  if (!v.is_number()) throw BadField{key};
  const double x = v.get<double>();
  if (!(x >= lo && x <= hi)) throw BadField{key};
  return x;
}

// "given" is tested before the circuit, so a job with both wrong is told about "given". An unknown
// circuit is thrown as Refused, not BadField, which lets callers of ReadJob tell it apart.
CalculationKind KindOf(const std::string& circuit, const std::string& given) {
  const bool load = given == "load_voltage";
  if (!load && given != "input_voltage") throw BadField{"given"};
  if (circuit == "one_cascade") return load ? CalculationKind::OneCascadeUout : CalculationKind::OneCascadeUin;
  if (circuit == "two_cascade") return load ? CalculationKind::TwoCascadeUout : CalculationKind::TwoCascadeUin;
  if (circuit == "tube") return load ? CalculationKind::TubeUout : CalculationKind::TubeUin;
  throw Refused{JobProblem::UnknownCircuit, circuit};
}

// The name must match exactly, letter case included. The error carries only "series"; for a
// resistor of the design check, CheckChoicesOf puts the rest of the path before it.
design::Series SeriesOf(const std::string& name) {
  for (design::Series s : design::kAllSeries)
    if (design::SeriesName(s) == name) return s;
  throw BadField{"series"};
}

// A figure as the window shows it, rounded to its decimals: the number in
// the answer reads as the text does.
double Shown(double v, int decimals) {
  // For 12.3456 and 2 decimals the scale is 100: 1234.56 rounds to 1235 and gives 12.35. Halves go
  // away from zero.
  const double scale = std::pow(10.0, decimals);
  return std::round(v * scale) / scale;
}

// A quantity the calculation holds in single precision, as it was typed:
// its shortest decimal form, without the tail of the binary fraction.
double AsTyped(double v) {
  char buf[32];
  // The cast to float is what drops the tail: the shortest decimal that identifies the float
  // nearest 25.9 is "25.9", while the same value printed as a double would be 25.899999618530273.
  // Parsing the text back then gives the double nearest 25.9.
  const auto written = std::to_chars(buf, buf + sizeof buf, static_cast<float>(v));
  double d = v;
  std::from_chars(buf, written.ptr, d);
  return d;
}

json CornerJson(const design::ElementResult& e) {
  // Both extremes take their decimals from the upper limit of the window, so they are written to
  // the same precision whatever their own size. The limits themselves are not rounded but given as
  // typed.
  const int n = design::CurrentDecimals(e.extremes.allowedMax);
  return {{"name", e.extremes.name},
          {"min_ma", Shown(e.extremes.min, n)},
          {"max_ma", Shown(e.extremes.max, n)},
          {"min_corner", e.minCorner},
          {"max_corner", e.maxCorner},
          {"window_ma", {AsTyped(e.extremes.allowedMin), AsTyped(e.extremes.allowedMax)}}};
}

json BindingJson(const design::Binding& b) {
  json x = {{"limit", b.limit}, {"now", AsTyped(b.now)}, {"unit", b.unit}};
  // The needed figure to the digits the window words it with.
  if (b.kind == design::Limit::Temperature)
    x["needed"] = Shown(b.needed, 2), x["t_min_c"] = Shown(b.lowT, 1), x["t_max_c"] = Shown(b.highT, 1);
  else if (b.kind == design::Limit::CurrentMax)
    x["needed"] = Shown(b.needed, design::CurrentDecimals(b.now));
  else
    x["needed"] = Shown(b.needed, b.kind == design::Limit::Derating ? 2 : 1);
  // "element" and "uin_nom_v" are left out when they do not apply, not written as null, so a
  // reader has to test for the keys.
  if (!b.element.empty()) x["element"] = b.element;
  if (b.uinToo) x["uin_nom_v"] = Shown(*b.uinToo, 1);
  return x;
}

// Repeats the request and then takes one of two shapes: an infeasible synthesis ends with the
// limits that bind, a feasible one goes on with the chosen design. A reader must look at
// "feasible" before expecting "resistors" or "elements".
json SynthesisJson(const BatchJob& job, const design::Synthesis& s) {
  json j = {{"series", std::string(design::SeriesName(job.request.series))},
            {"tolerance_pct", job.request.tolPct},
            {"derating", job.request.derating},
            {"objective", job.objectiveKey},
            {"margin_pct", job.request.marginShare * 100},
            {"feasible", s.feasible}};
  // The ceiling is reported only where it matters to the request: when the job set one, or when
  // the objective is the largest margin.
  if (s.uinCeiling && (job.request.uinCeiling || job.request.objective == design::Objective::MaxMargin))
    j["uin_ceiling_v"] = Shown(*s.uinCeiling, 1);
  if (!s.feasible) {
    json binding = json::array();
    for (const design::Binding& b : s.binding) binding.push_back(BindingJson(b));
    j["binding"] = binding;
    return j;
  }
  // The digits depend on the ends of the band as well as on the voltage, unlike the other voltages
  // here, which have a fixed number of decimals.
  j["uin_nom_v"] = Shown(s.UinNom, design::VoltsInsideDecimals(s.UinNom, s.band.lo, s.band.hi));
  json resistors = json::array();
  // Power below 1 W gets a third decimal: 0.1234 is written as 0.123, but 1.234 as 1.23. A
  // resistor without a rating keeps the "rating_w" key with null, so every entry has the same
  // keys.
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
  // requiredMargins runs parallel to s.elements: the same index takes the window limit that sets
  // the decimals, so it must not be longer than elements. A margin gets one digit more than the
  // element's currents.
  json required = json::array();
  for (size_t e = 0; e < s.requiredMargins.size(); ++e)
    required.push_back(Shown(s.requiredMargins[e], design::CurrentDecimals(s.elements[e].extremes.allowedMax) + 1));
  j["required_margin_ma"] = required;
  j["efficiency_pct"] = Shown(s.worst.efficiencyNom, 1);
  return j;
}

// The chosen design simulated at every vertex of its own box (the tolerance
// ends of its resistors included) and judged against each window with the
// model's stated uncertainty.
json SimulationJson(const design::ModelSpec& m, const design::Synthesis& s) {
  std::vector<design::Resistor> r;
  for (const design::ChosenResistor& x : s.resistors) r.push_back(x.resistor);
  std::string failure;
  // SimulateCorners takes a list of designs. Only one is passed, so front() below is its result.
  // On failure the object holds nothing but "error", the key RunBatch looks for when it chooses
  // the exit code.
  const auto corners = design::SimulateCorners({{&m, r, s.UinNom}}, &failure);
  if (!corners) return {{"error", Message(msg::BATCH_SIMULATION_FAILED, failure)}};
  const design::CornerProof proof = design::ProveCorners(m, r, s.UinNom, corners->front());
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
    if (e.clamped) x["clamped"] = true;
    elements.push_back(x);
  }
  return {{"corners", proof.corners}, {"holds", proof.pass()}, {"elements", elements}};
}

// These words must stay the ones KindOf accepts, because JobText writes them into jobs that
// ReadJob reads back. One cascade is the default branch, so a new circuit needs its own case here.
const char* CircuitKey(CalculationKind kind) {
  switch (CircuitOf(kind)) {
    case Circuit::TwoCascade: return "two_cascade";
    case Circuit::Tube: return "tube";
    default: return "one_cascade";
  }
}

// A tolerance is read up to this before it is matched against the list.
constexpr double kWidestTolerancePct = 20;

std::string DefaultSeriesName() { return std::string(design::SeriesName(design::kDefaultSeries)); }

// A tolerance the check's list offers.
double ToleranceOf(const json& o) {
  // Being in range is not enough: the value must also equal an entry of the list exactly. Both
  // refusals name the same key.
  const double t = NumberMember(o, "tolerance_pct", design::kDefaultTolerancePct, 0, kWidestTolerancePct);
  if (std::find(design::kTolerances.begin(), design::kTolerances.end(), t) == design::kTolerances.end())
    throw BadField{"tolerance_pct"};
  return t;
}

CheckedResistor CheckedResistorOf(const json& o, std::string_view name) {
  // The empty path says that the resistor's entry itself is wrong, not one of its members;
  // CheckChoicesOf then reports the path of the resistor without a trailing dot.
  if (!o.is_object()) throw BadField{""};
  CheckedResistor r;
  r.name = std::string(name);
  r.series = SeriesOf(StringMember(o, "series", DefaultSeriesName()));
  r.tolPct = ToleranceOf(o);
  // The value stays the text that was typed; here it only has to be present and a string.
  r.value = StringMember(o, "value");
  return r;
}

// Every resistor of the circuit, none of another; a bad member is named by
// its whole path.
CheckChoices CheckChoicesOf(const json& check, Circuit circuit) {
  if (!check.is_object()) throw BadField{"design_check"};
  CheckChoices c;
  try {
    c.derating = NumberMember(check, "derating", design::kDefaultDerating, design::kMinDerating, design::kMaxDerating);
  } catch (const BadField& b) {
    throw BadField{"design_check." + b.path};
  }
  const auto resistors = check.find("resistors");
  if (resistors == check.end() || !resistors->is_object()) throw BadField{"design_check.resistors"};
  const std::vector<std::string_view> names = design::ResistorNames(circuit);
  // Unknown names are looked for before any resistor is read, so a resistor of another circuit is
  // reported ahead of a missing or faulty one.
  for (const auto& [key, value] : resistors->items())
    if (std::find(names.begin(), names.end(), key) == names.end()) throw BadField{"design_check.resistors." + key};
  // Walks the circuit's own list and not the JSON object, so c.resistors has the order of
  // ResistorNames whatever order the job uses.
  for (std::string_view name : names) {
    const std::string path = "design_check.resistors." + std::string(name);
    const auto it = resistors->find(std::string(name));
    if (it == resistors->end()) throw BadField{path};
    try {
      c.resistors.push_back(CheckedResistorOf(*it, name));
    } catch (const BadField& b) {
      // A bad "value" of Rг becomes "design_check.resistors.Rг.value"; an Rг that is not an object
      // becomes "design_check.resistors.Rг".
      throw BadField{b.path.empty() ? path : path + "." + b.path};
    }
  }
  return c;
}

json CheckChoicesJson(const CheckChoices& c) {
  json resistors = json::object();
  for (const CheckedResistor& r : c.resistors)
    resistors[r.name] = {{"series", std::string(design::SeriesName(r.series))},
                         {"tolerance_pct", r.tolPct},
                         {"value", r.value}};
  return {{"derating", c.derating}, {"resistors", resistors}};
}

// Runs before CheckTopKeys, so a job of another format is refused for its format and not for a key
// this one does not have. The version must be a JSON integer: the same number as a string or with
// a fraction part is refused.
void CheckFormat(const json& root) {
  const auto it = root.find("format");
  if (it == root.end()) return;  // a job written by hand
  if (!it->is_number_integer() || it->get<long long>() != kJobFormatVersion)
    throw Refused{JobProblem::UnknownFormat, it->dump()};
}

// A job nests four levels at most (design_check.resistors.Rг.value); far
// deeper nesting is damage, refused before it costs the parser's stack.
constexpr int kDeepestNesting = 16;

// Each top-level key that ReadJob reads or JobText writes must stand here; otherwise CheckTopKeys
// refuses the job before the key is looked at.
constexpr std::string_view kTopKeys[] = {"format", "circuit", "given", "fields", "decimal_separator", "series",
                                         "tolerance_pct", "derating", "objective", "margin_pct", "uin_ceiling_v",
                                         "calculated", "design_check"};

// Parses JSON refusing deep nesting and a key met twice in one object (the
// parser would keep the last silently).
json ParseStrict(std::string_view text) {
  // A stack with one list of keys for each object still open. The same key may therefore appear in
  // two different objects, such as "series" in two resistors, but not twice in one.
  std::vector<std::vector<std::string>> keysOfOpenObjects;
  const json::parser_callback_t watch = [&](int depth, json::parse_event_t event, json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start:
      case json::parse_event_t::array_start:
        // The outermost value opens at depth 0, so 16 levels pass, at depths 0 to 15, and the
        // seventeenth is refused. Arrays count towards the depth but push no list, as they have no
        // keys.
        if (depth >= kDeepestNesting) throw Refused{JobProblem::NotJson, {}};
        if (event == json::parse_event_t::object_start) keysOfOpenObjects.emplace_back();
        break;
      case json::parse_event_t::object_end:
        if (!keysOfOpenObjects.empty()) keysOfOpenObjects.pop_back();
        break;
      case json::parse_event_t::key: {
        if (keysOfOpenObjects.empty()) break;
        auto& keys = keysOfOpenObjects.back();
        std::string key = parsed.get<std::string>();
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) throw Refused{JobProblem::DuplicateKey, key};
        keys.push_back(std::move(key));
        break;
      }
      default: break;
    }
    return true;
  };
  // With the last argument false a syntax error gives a discarded value instead of an exception,
  // and ReadJob tests for that. What the callback throws still passes through to ReadJob's
  // handlers.
  return json::parse(text.begin(), text.end(), watch, false);
}

void CheckTopKeys(const json& root) {
  for (const auto& [key, value] : root.items())
    if (std::find(std::begin(kTopKeys), std::end(kTopKeys), key) == std::end(kTopKeys))
      throw Refused{JobProblem::UnknownKey, key};
}

}  // namespace

std::string QuotedPrefix(std::string_view text) {
  if (text.size() <= kQuotedBytes) return std::string(text);
  // The text is longer than the limit here, so text[cut] exists. If it is a continuation byte, the
  // cut would split a character, and stepping back leaves that whole character out. The ellipsis
  // comes on top of the limit.
  size_t cut = kQuotedBytes;
  // Never inside a character: back to the first byte of a UTF-8 sequence.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "…";
}

// Reports the first problem met and returns a job only when everything has passed, so no half-read
// job gets out. The kind has to be known before "design_check" and "fields", since it decides
// which resistors and symbols are allowed.
JobRead ReadJob(std::string_view text) {
  try {
    const json root = ParseStrict(text);
    if (root.is_discarded() || !root.is_object()) return {std::nullopt, JobProblem::NotJson, {}};
    CheckFormat(root);
    CheckTopKeys(root);
    BatchJob job;
    job.circuitKey = StringMember(root, "circuit");
    job.givenKey = StringMember(root, "given");
    job.kind = KindOf(job.circuitKey, job.givenKey);
    job.decimalSeparator = StringMember(root, "decimal_separator", ",");
    if (job.decimalSeparator != "," && job.decimalSeparator != ".") throw BadField{"decimal_separator"};
    job.request.series = SeriesOf(StringMember(root, "series", DefaultSeriesName()));
    job.request.tolPct = NumberMember(root, "tolerance_pct", design::kDefaultTolerancePct, 0, kWidestTolerancePct);
    job.request.derating = NumberMember(root, "derating", design::kDefaultDerating, design::kMinDerating, design::kMaxDerating);
    job.objectiveKey = StringMember(root, "objective", "min_uin");
    if (job.objectiveKey == "max_margin") job.request.objective = design::Objective::MaxMargin;
    else if (job.objectiveKey != "min_uin") throw BadField{"objective"};
    // The job gives a percentage and the request holds a share: 15 becomes 0.15. The default is
    // multiplied by 100 first because the range and the division apply to percent.
    job.request.marginShare = NumberMember(root, "margin_pct", design::kDefaultMarginShare * 100, 0, 45) / 100;
    // Left unset when the key is absent, which means no ceiling was asked for; the default of 0 in
    // the call is therefore never used.
    if (root.contains("uin_ceiling_v")) job.request.uinCeiling = NumberMember(root, "uin_ceiling_v", 0, 0.5, 50000);
    if (root.contains("calculated")) {
      if (!root.at("calculated").is_boolean()) throw BadField{"calculated"};
      job.calculated = root.at("calculated").get<bool>();
    }
    if (root.contains("design_check")) job.check = CheckChoicesOf(root.at("design_check"), CircuitOf(job.kind));

    const json& fields = Member(root, "fields");
    if (!fields.is_object()) throw BadField{"fields"};
    const std::vector<Symbol> symbols = SymbolsOf(job.kind);
    // Values must be strings, even for numbers: they are kept as typed and read later by the
    // calculation with the job's decimal separator.
    for (const auto& [key, value] : fields.items()) {
      const auto it = std::find_if(symbols.begin(), symbols.end(), [&name = key](const Symbol& s) { return s.text == name; });
      if (it == symbols.end() || !value.is_string()) throw BadField{"fields." + key};
      job.texts[it->field] = value.get<std::string>();
    }
    // The loop above refuses foreign keys, this one missing keys, so together they demand exactly
    // the circuit's set. An empty string counts as present.
    for (const Symbol& s : symbols)
      if (!job.texts.count(s.field)) throw BadField{"fields." + s.text};
    return {job, JobProblem::None, {}};
  } catch (const BadField& b) {
    return {std::nullopt, JobProblem::BadField, QuotedPrefix(b.path)};
  } catch (const Refused& r) {
    return {std::nullopt, r.problem, QuotedPrefix(r.detail)};
  } catch (const json::exception&) {
    return {std::nullopt, JobProblem::NotJson, {}};
  }
}

// The circuit and the given voltage are written from job.kind, not from the key strings the job
// carries, so the kind decides if they differ.
std::string JobText(const BatchJob& job) {
  json fields = json::object();
  for (const Symbol& s : SymbolsOf(job.kind)) {
    const auto it = job.texts.find(s.field);
    // A field without text is written as an empty string and not left out, because ReadJob refuses
    // a job that lacks any field of its circuit.
    fields[s.text] = it == job.texts.end() ? std::string() : it->second;
  }
  json out = {{"format", kJobFormatVersion},
              {"circuit", CircuitKey(job.kind)},
              {"given", LoadVoltageGiven(job.kind) ? "load_voltage" : "input_voltage"},
              {"fields", fields},
              {"decimal_separator", job.decimalSeparator},
              {"series", std::string(design::SeriesName(job.request.series))},
              {"tolerance_pct", job.request.tolPct},
              {"derating", job.request.derating},
              {"objective", job.request.objective == design::Objective::MaxMargin ? "max_margin" : "min_uin"},
              {"calculated", job.calculated}};
  if (job.check) out["design_check"] = CheckChoicesJson(*job.check);
  return out.dump(2) + "\n";
}

// Fills the key strings beside the kind because AnswerOf and SynthesisJson copy them into the
// answer. The request keeps its defaults.
BatchJob JobOf(CalculationKind kind, std::map<Field, std::string> texts, std::string decimalSeparator) {
  BatchJob job;
  job.kind = kind;
  job.circuitKey = CircuitKey(kind);
  job.givenKey = LoadVoltageGiven(kind) ? "load_voltage" : "input_voltage";
  job.objectiveKey = "min_uin";
  job.texts = std::move(texts);
  job.decimalSeparator = std::move(decimalSeparator);
  return job;
}

std::vector<Field> JobFields(CalculationKind kind) {
  std::vector<Field> out;
  for (const Symbol& s : SymbolsOf(kind)) out.push_back(s.field);
  return out;
}

// The batch tells an unknown circuit as any other bad field.
BatchParse ParseBatchJob(std::string_view text) {
  const JobRead read = ReadJob(text);
  switch (read.problem) {
    case JobProblem::None: return {read.job, {}};
    case JobProblem::NotJson: return {std::nullopt, MessageText(msg::BATCH_NOT_JSON)};
    case JobProblem::UnknownFormat: return {std::nullopt, Message(msg::BATCH_BAD_FIELD, "«format»")};
    case JobProblem::UnknownCircuit: return {std::nullopt, Message(msg::BATCH_BAD_FIELD, "«circuit»")};
    case JobProblem::UnknownKey: return {std::nullopt, Message(msg::JOB_UNKNOWN_KEY, "«" + read.detail + "»")};
    case JobProblem::DuplicateKey: return {std::nullopt, Message(msg::JOB_DUPLICATE_KEY, "«" + read.detail + "»")};
    // Leaves the switch for the common return below, where the detail is the path of the bad
    // field.
    case JobProblem::BadField: break;
  }
  return {std::nullopt, Message(msg::BATCH_BAD_FIELD, "«" + read.detail + "»")};
}

namespace {

// Builds the whole answer from one job. The calculation and the synthesis read the same texts
// through fieldText and answer independently; the simulation follows only when asked for and when
// the synthesis found a design to simulate.
json AnswerOf(const BatchJob& job, bool simulate) {
  const FieldReader fieldText = [&job](Field f) {
    const auto it = job.texts.find(f);
    return it == job.texts.end() ? std::string() : WithDecimalSeparator(it->second, job.decimalSeparator);
  };
  json out = {{"circuit", job.circuitKey}, {"given", job.givenKey}};
  const CalculationCommand* command = nullptr;
  // Each kind a job can have needs a command in this list, since the pointer is used right after
  // the search.
  for (const CalculationCommand* c : AllCalculationCommands())
    if (c->kind == job.kind) command = c;
  const auto labels = RunCalculationCommand(*command, fieldText, job.decimalSeparator);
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
    // When a field could not be read, "synthesis" is left out altogether, as the calculation part
    // already deals with the fields; a problem of the circuit itself is given as a message.
    if (input.fieldFailure.empty()) out["synthesis"] = {{"message", input.problem}};
    return out;
  }
  const design::ModelSpec& model = *input.model;
  design::SynthesisRequest req = job.request;
  // With the input voltage given, the synthesis has to keep to it, so it is passed on as fixed;
  // with the load voltage given it is left for the synthesis to choose.
  if (!LoadVoltageGiven(job.kind)) req.givenUin = model.design.UinNom;
  const design::Synthesis s = design::Synthesize(model, req);
  out["synthesis"] = SynthesisJson(job, s);
  if (simulate && s.feasible) out["simulation"] = SimulationJson(model, s);
  return out;
}

}  // namespace

std::string RunBatchJob(const BatchJob& job, bool simulate) { return AnswerOf(job, simulate).dump(2) + "\n"; }

namespace {

// The same file under whatever name, link or path: its device and inode.
bool SameFile(const std::string& a, const std::string& b) {
  // stat follows symbolic links, so a link and its target compare equal. The device is needed
  // beside the inode because inode numbers are unique only within one file system. If either path
  // cannot be read, as with an output not yet created, the answer is false.
  struct stat sa {}, sb {};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

}  // namespace

// Returns 0 when all went well, 1 when the answer could not be written, 2 when the job was refused
// before any calculation, 3 when the simulation failed and 4 when the calculation refused its
// data.
int RunBatch(const std::string& inPath, const std::optional<std::string>& outPath, bool simulate, std::ostream& out,
             std::ostream& err) {
  const FileBytes in = ReadRegularFile(inPath);
  if (in.result != LoadResult::Ok) {
    const std::string why = ReadRefusalText(in.result);
    err << Message(msg::BATCH_FILE_UNREADABLE, inPath) << (why.empty() ? "" : ". " + why) << "\n";
    return 2;
  }
  // Must come before anything is written: the output replaces the file at its path, which here
  // would be the job itself.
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
  const json& calculation = answerJson.at("calculation");
  // AnswerOf puts "message" into the calculation only on a refusal; a calculation that succeeded
  // has "labels" instead.
  const bool refused = calculation.contains("message");
  if (refused) err << calculation.at("message").get<std::string>() << "\n";
  // If the simulation failed and the calculation refused as well, both messages have been printed
  // but the code is 3. A failed write below returns 1 in place of either.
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
  if (WriteFileReplacing(*outPath, answer) != SaveResult::Ok) {
    err << Message(msg::BATCH_OUT_UNWRITABLE, *outPath) << "\n";
    return 1;
  }
  return done;
}

}  // namespace velmora::files
