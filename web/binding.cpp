// The page's one entry into the core: a request in JSON names what the user
// did and carries the form as the page holds it (field texts by number,
// label texts by name, the calculation laid out and the one whose results are
// shown); the answer in JSON is what the desktop window would show. The page
// composes no sentence and computes no digit of its own.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "calc/calculation_info.h"
#include "calc/commands.h"
#include "calc/examples.h"
#include "calc/form_state.h"
#include "files/design_file.h"
#include "numbers/messages.h"
#include "report/report.h"
#include "views.h"

namespace {

using nlohmann::json;
using velmora::CalculationKind;
using velmora::Field;

// The page is Russian: the decimal comma, as the desktop program shows it
// under the Russian locale of its users.
constexpr std::string_view kSeparator = ",";

CalculationKind KindOf(const json& j, const char* key) {
  const int k = j.value(key, 0);
  return k >= 1 && k <= 6 ? static_cast<CalculationKind>(k) : CalculationKind::None;
}

// The form as the desktop window reads it from its controls.
velmora::FormState FormOf(const json& request) {
  velmora::FormState form;
  form.kind = KindOf(request, "kind");
  form.decimalSeparator = std::string(kSeparator);
  const json fields = request.value("fields", json::object());
  for (Field f : velmora::kAllFields) {
    const auto it = fields.find(std::to_string(FieldNumber(f)));
    form.Text(f) = it != fields.end() && it->is_string() ? it->get<std::string>() : "0";
  }
  const json labels = request.value("labels", json::object());
  for (velmora::ResultLabel l : velmora::kAllResultLabels) {
    const auto it = labels.find(std::string(ControlName(l)));
    if (it != labels.end() && it->is_string()) form.Text(l) = it->get<std::string>();
  }
  return form;
}

json FieldsOf(const std::map<Field, std::string>& texts) {
  json fields = json::object();
  for (const auto& [f, text] : texts) fields[std::to_string(FieldNumber(f))] = text;
  return fields;
}

json Calculate(const json& request) {
  const velmora::FormState form = FormOf(request);
  const CalculationKind kind = KindOf(request, "kind");
  if (kind == CalculationKind::None) return {{"ok", false}, {"message", velmora::MessageText(velmora::msg::GEN_CALCFAIL)}};
  const auto shown = velmora::RunCalculationCommand(kind, form.Reader(), kSeparator);
  if (!shown.ok()) return {{"ok", false}, {"message", velmora::MessageText(shown.failure)}};
  json labels = json::object();
  for (const velmora::LabelText& l : *shown.result) labels[std::string(ControlName(l.label))] = l.text;
  return {{"ok", true}, {"kind", static_cast<int>(kind)}, {"labels", labels}};
}

// The example's fields as the window writes them, and the calculation it lays out.
json Example(const json& request) {
  const int c = request.value("circuit", 0);
  const auto& info = velmora::InfoOf(static_cast<velmora::Circuit>(c >= 0 && c <= 2 ? c : 0));
  std::map<Field, std::string> texts;
  for (const velmora::ExampleField& f : info.example()) texts[f.field] = velmora::ExampleFieldText(f.value, kSeparator);
  return {{"ok", true}, {"layout", static_cast<int>(info.exampleKind)}, {"fields", FieldsOf(texts)}};
}

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64(std::string_view bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    std::uint32_t n = std::uint32_t(static_cast<unsigned char>(bytes[i])) << 16;
    if (i + 1 < bytes.size()) n |= std::uint32_t(static_cast<unsigned char>(bytes[i + 1])) << 8;
    if (i + 2 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 2]);
    out += kBase64[(n >> 18) & 63];
    out += kBase64[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? kBase64[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kBase64[n & 63] : '=';
  }
  return out;
}

// Bytes from the page (a chosen file), which JSON cannot carry as they are;
// characters outside the alphabet are skipped.
std::string FromBase64(std::string_view text) {
  std::string out;
  std::uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    const char* at = std::char_traits<char>::find(kBase64, 64, c);
    if (!at) continue;
    bits = (bits << 6) | std::uint32_t(at - kBase64);
    if ((count += 6) >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return out;
}

// The report file's bytes (Windows-1251, CR LF), as the desktop saves them.
json Report(const json& request) {
  return {{"ok", true}, {"base64", Base64(velmora::EncodeReport(velmora::BuildReportText(FormOf(request))))}};
}

// The design on screen as its file stores it.
json SaveDesign(const json& request) {
  const velmora::FormState form = FormOf(request);
  CalculationKind layout = KindOf(request, "layout");
  if (layout == CalculationKind::None) layout = CalculationKind::OneCascadeUout;
  const velmora::files::BatchJob job = velmora::files::JobOnScreen(layout, form, {}, std::nullopt);
  return {{"ok", true}, {"text", velmora::files::JobText(job)}};
}

// A design file's contents: the fields it sets and whether the window
// calculates on opening; or the message the window shows.
json OpenDesign(const json& request) {
  const velmora::files::DesignFileRead read = velmora::files::ReadDesignFile(FromBase64(request.value("base64", std::string())));
  if (!read.job) return {{"ok", false}, {"message", read.message}};
  std::map<Field, std::string> texts;
  for (const auto& [field, text] : read.job->texts)
    texts[field] = velmora::files::WithDecimalSeparator(text, kSeparator);
  return {{"ok", true},
          {"layout", static_cast<int>(read.job->kind)},
          {"calculated", read.job->calculated},
          {"fields", FieldsOf(texts)}};
}

json Dispatch(const json& request) {
  const std::string op = request.value("op", std::string());
  if (op == "calculate") return Calculate(request);
  if (op == "example") return Example(request);
  if (op == "report") return Report(request);
  if (op == "save") return SaveDesign(request);
  if (op == "open") return OpenDesign(request);
  if (op == "choices") return velmora::web::Choices(kSeparator);
  if (op == "check") return velmora::web::DesignCheckView(request, kSeparator);
  if (op == "synthesis") return velmora::web::SynthesisView(request, kSeparator);
  return {{"ok", false}, {"message", "unknown request: " + op}};
}

}  // namespace

// The answer stays valid until the next call.
extern "C" const char* velmora_call(const char* request) {
  static std::string answer;
  try {
    answer = Dispatch(json::parse(request)).dump();
  } catch (const std::exception&) {
    answer = json{{"ok", false}, {"message", velmora::MessageText(velmora::msg::GEN_CALCFAIL)}}.dump();
  }
  return answer.c_str();
}
