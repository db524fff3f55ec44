// Jobs of the batch command and design files of the window (see job.h).
#include "files/job.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "calc/circuits.h"
#include "design/series.h"
#include "design/operating_point.h"

namespace velmora::files {
namespace {

using nlohmann::json;

// Converts between JSON text and BatchJob. ReadJob parses strictly, checks the version and the
// top-level keys, then reads the members through small helpers that throw BadField or Refused, and
// turns what reaches it into a JobRead. JobText goes the other way. Both take the field symbols
// from the calculation kind, so the circuit and the given voltage have to be settled before the
// fields can be read.
struct Symbol {
  std::string text;  // as the window shows it
  Field field;
};

// The fields of a calculation by their symbols; the first one is Uвх.ном
// when the input voltage is given.
template <class D>
std::vector<Symbol> SymbolsOf(const D& d, bool inputGiven) {
  std::vector<Symbol> out;
  for (const auto& row : d.fields)
    out.push_back({row.field == Field::Unom && inputGiven ? "Uвх.ном" : std::string(row.symbol), row.field});
  return out;
}

// The symbols depend on the kind as well as the circuit, because the same field is labelled
// differently when the input voltage is given. The generic lambda accepts whichever descriptor
// VisitCircuit passes.
std::vector<Symbol> SymbolsOf(CalculationKind kind) {
  const bool inputGiven = !LoadVoltageGiven(kind);
  return VisitCircuit(CircuitOf(kind), [inputGiven](const auto& d) { return SymbolsOf(d, inputGiven); });
}

// Thrown for a member that is missing, of the wrong type or out of range. The path starts at the
// object being read; a caller that knows the enclosing object catches it and rethrows with the
// longer path.
struct BadField {
  std::string path;
};
// Thrown when the problem is something other than a bad field, so that it keeps its own JobProblem
// up to ReadJob.
struct Refused {
  JobProblem problem;
  std::string detail;
};

// The reference points into `o`, so the parsed document must outlive it.
const json& Member(const json& o, const char* key) {
  const auto it = o.find(key);
  if (it == o.end()) throw BadField{key};
  return *it;
}

// The default stands in for an absent key only. A key that is present with another type, null
// included, is refused; without a default, an absent key is refused too.
std::string StringMember(const json& o, const char* key, std::optional<std::string> otherwise = std::nullopt) {
  if (!o.contains(key)) {
    if (otherwise) return *otherwise;
    throw BadField{key};
  }
  const json& v = o.at(key);
  if (!v.is_string()) throw BadField{key};
  return v.get<std::string>();
}

double NumberMember(const json& o, const char* key, double otherwise, double lo, double hi) {
  if (!o.contains(key)) return otherwise;
  const json& v = o.at(key);
  if (!v.is_number()) throw BadField{key};
  const double x = v.get<double>();
  // Both limits are accepted. The negated form also refuses NaN, which would slip through a test
  // for x < lo or x > hi.
  if (!(x >= lo && x <= hi)) throw BadField{key};
  return x;
}

CalculationKind KindOf(const std::string& circuit, const std::string& given) {
  const bool load = given == "load_voltage";
  // Checked before the circuit, so a job with both wrong is reported for "given". ReadJob replaces
  // "both" before calling, as only two values are known here.
  if (!load && given != "input_voltage") throw BadField{"given"};
  if (circuit == "one_cascade") return load ? CalculationKind::OneCascadeUout : CalculationKind::OneCascadeUin;
  if (circuit == "two_cascade") return load ? CalculationKind::TwoCascadeUout : CalculationKind::TwoCascadeUin;
  if (circuit == "tube") return load ? CalculationKind::TubeUout : CalculationKind::TubeUin;
  throw Refused{JobProblem::UnknownCircuit, circuit};
}

design::Series SeriesOf(const std::string& name) {
  for (design::Series s : design::kAllSeries)
    if (design::SeriesName(s) == name) return s;
  throw BadField{"series"};
}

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
  const double t = NumberMember(o, "tolerance_pct", design::kDefaultTolerancePct, 0, kWidestTolerancePct);
  // The match is exact: 5 and 5.0 read as the same double and compare equal, while a value between
  // two entries of the list is refused even though it is within range.
  if (std::find(design::kTolerances.begin(), design::kTolerances.end(), t) == design::kTolerances.end())
    throw BadField{"tolerance_pct"};
  return t;
}

CheckedResistor CheckedResistorOf(const json& o, std::string_view name) {
  // The empty path means the resistor entry itself; CheckChoicesOf then reports the resistor's
  // path without a trailing dot.
  if (!o.is_object()) throw BadField{""};
  CheckedResistor r;
  r.name = std::string(name);
  r.series = SeriesOf(StringMember(o, "series", DefaultSeriesName()));
  r.tolPct = ToleranceOf(o);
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
  // This loop refuses names the circuit lacks and the next one refuses names the file lacks, so
  // together they require an exact match.
  for (const auto& [key, value] : resistors->items())
    if (std::find(names.begin(), names.end(), key) == names.end()) throw BadField{"design_check.resistors." + key};
  // Walking the circuit's names instead of the JSON object keeps the circuit's order, whatever
  // order the object yields.
  for (std::string_view name : names) {
    const std::string path = "design_check.resistors." + std::string(name);
    const auto it = resistors->find(std::string(name));
    if (it == resistors->end()) throw BadField{path};
    try {
      c.resistors.push_back(CheckedResistorOf(*it, name));
    } catch (const BadField& b) {
      // A missing "value" under Rг1, for example, arrives as "value" and leaves as
      // "design_check.resistors.Rг1.value".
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

void CheckFormat(const json& root) {
  const auto it = root.find("format");
  if (it == root.end()) return;  // a job written by hand
  // The version must be a JSON integer: 1.0 and "1" are refused as well as 2. The detail is the
  // value as JSON, so a string keeps its quotes.
  if (!it->is_number_integer() || it->get<long long>() != kJobFormatVersion)
    throw Refused{JobProblem::UnknownFormat, it->dump()};
}

// A job nests four levels at most (design_check.resistors.Rг.value); far
// deeper nesting is damage, refused before it costs the parser's stack.
constexpr int kDeepestNesting = 16;

// CheckTopKeys refuses whatever is not listed here, so a key newly read by ReadJob or written by
// JobText has to be added as well.
constexpr std::string_view kTopKeys[] = {"format", "circuit", "given", "fields", "decimal_separator", "series",
                                         "tolerance_pct", "derating", "objective", "margin_pct", "uin_ceiling_v",
                                         "calculated", "design_check"};

// Parses JSON refusing deep nesting and a key met twice in one object (the
// parser would keep the last silently).
json ParseStrict(std::string_view text) {
  // One list of keys for each object still open, innermost last. Separate lists let "series"
  // appear in both Rг1 and Rг2 without counting as a duplicate.
  std::vector<std::vector<std::string>> keysOfOpenObjects;
  const json::parser_callback_t watch = [&](int depth, json::parse_event_t event, json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start:
      case json::parse_event_t::array_start:
        // The root has depth 0, so sixteen nested levels pass and the seventeenth is refused.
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
    // True keeps the element. Returning false would only drop it from the result, which is why
    // refusals are thrown instead.
    return true;
  };
  // With exceptions turned off, malformed text gives a discarded value, which ReadJob tests for.
  // What the callback throws still passes through.
  return json::parse(text.begin(), text.end(), watch, false);
}

void CheckTopKeys(const json& root) {
  for (const auto& [key, value] : root.items())
    if (std::find(std::begin(kTopKeys), std::end(kTopKeys), key) == std::end(kTopKeys))
      throw Refused{JobProblem::UnknownKey, key};
}

// ---- "given": "both": the supply and the elements as they are ----------------

// The fields of the resistor range, keyed by their symbols; every one of the
// circuit, none of another.
std::map<design::GivenField, std::string> GivenTextsOf(const json& fields, Circuit circuit) {
  const std::vector<design::GivenFieldRow>& rows = design::GivenFieldsOf(circuit);
  std::map<design::GivenField, std::string> texts;
  for (const auto& [key, value] : fields.items()) {
    const auto it = std::find_if(rows.begin(), rows.end(), [&name = key](const design::GivenFieldRow& r) { return r.symbol == name; });
    if (it == rows.end() || !value.is_string()) throw BadField{"fields." + key};
    texts[it->field] = value.get<std::string>();
  }
  for (const design::GivenFieldRow& r : rows)
    if (!texts.count(r.field)) throw BadField{"fields." + r.symbol};
  return texts;
}

json GivenTextsJson(const BatchJob& job) {
  json fields = json::object();
  for (const design::GivenFieldRow& r : design::GivenFieldsOf(CircuitOf(job.kind))) {
    const auto it = job.givenTexts.find(r.field);
    // A field without a text is written as an empty string, because GivenTextsOf refuses a file in
    // which a field's key is missing.
    fields[r.symbol] = it == job.givenTexts.end() ? std::string() : it->second;
  }
  return fields;
}

}  // namespace

std::string QuotedPrefix(std::string_view text) {
  if (text.size() <= kQuotedBytes) return std::string(text);
  // If a two-byte letter starts at byte 59 of a longer text, byte 60 is its second byte, so the
  // cut moves back to 59. The ellipsis comes on top of the limit.
  size_t cut = kQuotedBytes;
  // Never inside a character: back to the first byte of a UTF-8 sequence.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "…";
}

JobRead ReadJob(std::string_view text) {
  try {
    const json root = ParseStrict(text);
    if (root.is_discarded() || !root.is_object()) return {std::nullopt, JobProblem::NotJson, {}};
    // The version comes before the keys, so a file of another version is reported as such and not
    // for a key unknown here.
    CheckFormat(root);
    CheckTopKeys(root);
    BatchJob job;
    job.circuitKey = StringMember(root, "circuit");
    job.givenKey = StringMember(root, "given");
    job.bothGiven = job.givenKey == "both";
    // KindOf knows no "both", so the load voltage stands in to select the circuit.
    job.kind = KindOf(job.circuitKey, job.bothGiven ? "load_voltage" : job.givenKey);
    job.decimalSeparator = StringMember(root, "decimal_separator", ",");
    if (job.decimalSeparator != "," && job.decimalSeparator != ".") throw BadField{"decimal_separator"};
    job.request.series = SeriesOf(StringMember(root, "series", DefaultSeriesName()));
    job.request.tolPct = NumberMember(root, "tolerance_pct", design::kDefaultTolerancePct, 0, kWidestTolerancePct);
    job.request.derating = NumberMember(root, "derating", design::kDefaultDerating, design::kMinDerating, design::kMaxDerating);
    job.objectiveKey = StringMember(root, "objective", "min_uin");
    if (job.objectiveKey == "max_margin") job.request.objective = design::Objective::MaxMargin;
    else if (job.objectiveKey != "min_uin") throw BadField{"objective"};
    // The file holds per cent and the request a share: 20 becomes 0.2. The default is scaled up
    // first so that one division serves both cases.
    job.request.marginShare = NumberMember(root, "margin_pct", design::kDefaultMarginShare * 100, 0, 45) / 100;
    // The key is known to be present, so the default of 0 is not used; without the key the
    // request's own ceiling stays.
    if (root.contains("uin_ceiling_v")) job.request.uinCeiling = NumberMember(root, "uin_ceiling_v", 0, 0.5, 50000);
    if (root.contains("calculated")) {
      if (!root.at("calculated").is_boolean()) throw BadField{"calculated"};
      job.calculated = root.at("calculated").get<bool>();
    }
    // Needs the kind, since the circuit decides which resistors must be listed.
    if (root.contains("design_check")) job.check = CheckChoicesOf(root.at("design_check"), CircuitOf(job.kind));

    const json& fields = Member(root, "fields");
    if (!fields.is_object()) throw BadField{"fields"};
    if (job.bothGiven) {
      job.givenTexts = GivenTextsOf(fields, CircuitOf(job.kind));
      // `texts` stays empty on this path; the field texts are in `givenTexts`.
      return {job, JobProblem::None, {}};
    }
    const std::vector<Symbol> symbols = SymbolsOf(job.kind);
    for (const auto& [key, value] : fields.items()) {
      const auto it = std::find_if(symbols.begin(), symbols.end(), [&name = key](const Symbol& s) { return s.text == name; });
      if (it == symbols.end() || !value.is_string()) throw BadField{"fields." + key};
      job.texts[it->field] = value.get<std::string>();
    }
    // The loop above refused unknown symbols; this one refuses missing ones. An empty text counts
    // as present.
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

std::string JobText(const BatchJob& job) {
  json fields = job.bothGiven ? GivenTextsJson(job) : json::object();
  // With both voltages given the list is empty, and the fields stay as GivenTextsJson filled them.
  for (const Symbol& s : job.bothGiven ? std::vector<Symbol>{} : SymbolsOf(job.kind)) {
    const auto it = job.texts.find(s.field);
    fields[s.text] = it == job.texts.end() ? std::string() : it->second;
  }
  // Circuit and given voltage are derived from `kind` and `bothGiven`, so changing the stored key
  // strings alone does not alter the file.
  json out = {{"format", kJobFormatVersion},
              {"circuit", CircuitKey(job.kind)},
              {"given", job.bothGiven ? "both" : LoadVoltageGiven(job.kind) ? "load_voltage" : "input_voltage"},
              {"fields", fields},
              {"decimal_separator", job.decimalSeparator},
              {"series", std::string(design::SeriesName(job.request.series))},
              {"tolerance_pct", job.request.tolPct},
              {"derating", job.request.derating},
              {"objective", job.request.objective == design::Objective::MaxMargin ? "max_margin" : "min_uin"},
              {"calculated", job.calculated}};
  if (job.check) out["design_check"] = CheckChoicesJson(*job.check);
  // The strings must be valid UTF-8, as dump throws on others.
  return out.dump(2) + "\n";
}

// `bothGiven` stays false, so JobText writes the result from `texts`.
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

}  // namespace velmora::files
