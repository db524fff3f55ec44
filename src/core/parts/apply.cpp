// Part data into fields (see apply.h).
#include "parts/apply.h"

#include <algorithm>

#include "calc/circuit.h"
#include "numbers/messages.h"
#include "calc/calculation_info.h"
#include "numbers/numbers.h"
#include "numbers/number_text.h"
#include "parts/store.h"

namespace velmora::parts {
namespace {

// Turns a part's data into texts for the input fields of a circuit, and remembers which part
// filled which element. PlanApply picks the rows of one static table that match the circuit and
// element, and collects the outcome in an ApplyPlan without touching a field. ReplacedBy compares
// that plan with the texts on screen to decide whether to ask first, and ApplySummary words what
// was left out or changed. AppliedParts keeps the written texts, so that Revalidate can later drop
// a record once a field no longer shows what the part put there.
enum class Quantity { UNom, IzMin, IzMax, TcMin, TcMax, Rd, DeltaU, UStrike };

// One part column going to one field of one element. The symbol is a view of a string literal, so
// plans can keep it without copying.
struct MapRow {
  Circuit circuit;
  Element element;
  Quantity quantity;
  Field field;
  std::string_view symbol;
};

// The whole mapping from a part's columns to the fields of each circuit.
// Uн.ном is written only when the load voltage is given; VD1 (tube: VL1)
// keeps its currents in Iz1Min/Iz1Max.
const std::vector<MapRow>& Mapping() {
  static const std::vector<MapRow> rows = {
      {Circuit::OneCascade, Element::VD1, Quantity::UNom, Field::Unom, "Uн.ном"},
      {Circuit::OneCascade, Element::VD1, Quantity::IzMin, Field::Iz1Min, "Iст.мин"},
      {Circuit::OneCascade, Element::VD1, Quantity::IzMax, Field::Iz1Max, "Iст.макс"},
      {Circuit::OneCascade, Element::VD1, Quantity::TcMin, Field::Tc1Min, "aст.мин"},
      {Circuit::OneCascade, Element::VD1, Quantity::TcMax, Field::Tc1Max, "aст.макс"},
      {Circuit::OneCascade, Element::VD1, Quantity::Rd, Field::Rd1, "rд"},
      // VD1 of two cascades sets no given voltage: its voltage is the result Uст1.опт.
      {Circuit::TwoCascade, Element::VD1, Quantity::IzMin, Field::Iz1Min, "Iст1.мин"},
      {Circuit::TwoCascade, Element::VD1, Quantity::IzMax, Field::Iz1Max, "Iст1.макс"},
      {Circuit::TwoCascade, Element::VD1, Quantity::TcMin, Field::Tc1Min, "aст1.мин"},
      {Circuit::TwoCascade, Element::VD1, Quantity::TcMax, Field::Tc1Max, "aст1.макс"},
      {Circuit::TwoCascade, Element::VD1, Quantity::Rd, Field::Rd1, "rд1"},
      {Circuit::TwoCascade, Element::VD2, Quantity::UNom, Field::Unom, "Uн.ном"},
      {Circuit::TwoCascade, Element::VD2, Quantity::IzMin, Field::Iz2Min, "Iст2.мин"},
      {Circuit::TwoCascade, Element::VD2, Quantity::IzMax, Field::Iz2Max, "Iст2.макс"},
      {Circuit::TwoCascade, Element::VD2, Quantity::TcMin, Field::Tc2Min, "aст2.мин"},
      {Circuit::TwoCascade, Element::VD2, Quantity::TcMax, Field::Tc2Max, "aст2.макс"},
      {Circuit::TwoCascade, Element::VD2, Quantity::Rd, Field::Rd2, "rд2"},
      {Circuit::Tube, Element::VL1, Quantity::UNom, Field::Unom, "Uн.ном"},
      {Circuit::Tube, Element::VL1, Quantity::IzMin, Field::Iz1Min, "Iст.мин"},
      {Circuit::Tube, Element::VL1, Quantity::IzMax, Field::Iz1Max, "Iст.макс"},
      {Circuit::Tube, Element::VL1, Quantity::DeltaU, Field::TubeDeltaU, "ΔUн"},
      {Circuit::Tube, Element::VL1, Quantity::UStrike, Field::TubeIgnition, "Uвх.разр"},
  };
  return rows;
}

// An empty result means the part has no such value, which PlanApply reports as missing; it is not
// the same as a stored zero.
std::optional<float> ValueOf(const Part& p, Quantity q) {
  switch (q) {
    case Quantity::UNom: return p.uNom;
    case Quantity::IzMin: return p.izMin;
    case Quantity::IzMax: return p.izMax;
    case Quantity::TcMin: return p.tcMin;
    case Quantity::TcMax: return p.tcMax;
    case Quantity::Rd: return p.rd;
    case Quantity::DeltaU: return p.deltaU;
    case Quantity::UStrike: return p.uStrike;
  }
  return std::nullopt;
}

// Adds a plus to positive values only, so that the adjustment notes show which side of zero the
// part's coefficient lies on.
std::string Signed(float v, std::string_view sep) { return (v > 0 ? "+" : "") + ShortestFixed(v, sep); }

}  // namespace

std::string_view ElementName(Element e) {
  switch (e) {
    case Element::VD1: return "VD1";
    case Element::VD2: return "VD2";
    case Element::VL1: return "VL1";
  }
  return {};
}

std::vector<Element> ElementsOf(Circuit circuit) {
  switch (circuit) {
    case Circuit::OneCascade: return {Element::VD1};
    case Circuit::TwoCascade: return {Element::VD1, Element::VD2};
    case Circuit::Tube: return {Element::VL1};
  }
  return {};
}

// Both refusals return before a table row is read, so a refused plan has no writes, no missing
// quantities and no adjustments.
ApplyPlan PlanApply(const Part& part, CalculationKind onScreen, Element element, std::string_view sep) {
  ApplyPlan plan;
  const Circuit circuit = CircuitOf(onScreen);
  const std::vector<Element> elements = ElementsOf(circuit);
  if (std::find(elements.begin(), elements.end(), element) == elements.end()) {
    plan.refusal = "В схеме " + std::string(InfoOf(circuit).genitive) + " на экране нет элемента " + std::string(ElementName(element)) +
                   ".";
    return plan;
  }
  const bool tubeCircuit = circuit == Circuit::Tube;
  // The part fits when both sides agree: a tube in the tube circuit, or another kind in a circuit
  // that is not the tube's.
  if ((part.kind == PartKind::Tube) != tubeCircuit) {
    const std::string tube(InfoOf(Circuit::Tube).genitive);
    plan.refusal = part.kind == PartKind::Tube
                       ? "Газоразрядный стабилитрон " + part.name + " можно подставить только в схему " + tube + "."
                       : "Стабилитрон " + part.name + " нельзя подставить в схему " + tube + ".";
    return plan;
  }
  for (const MapRow& row : Mapping()) {
    if (row.circuit != circuit || row.element != element) continue;
    // Skipped without an entry in `missing`: the part may well have the voltage, but this layout
    // does not take it as given.
    if (row.quantity == Quantity::UNom && !LoadVoltageGiven(onScreen)) continue;
    std::optional<float> v = ValueOf(part, row.quantity);
    // A missing value does not stop the plan; the other fields are still written and this one
    // keeps its text.
    if (!v) {
      plan.missing.push_back(row.symbol);
      continue;
    }
    // The note is built before the value is replaced, because it quotes the part's own figure. A
    // range of +0.02 to +0.08 is written as 0 and 0.08 with one note; a range of -0.05 to +0.03
    // passes unchanged.
    if (row.quantity == Quantity::TcMin && *v > 0) {
      plan.adjusted.push_back(std::string(row.symbol) + " = 0: у компонента " + Signed(*v, sep) +
                              " %/°C, а поле допускает только значения не больше нуля.");
      v = 0.0f;
    } else if (row.quantity == Quantity::TcMax && *v < 0) {
      plan.adjusted.push_back(std::string(row.symbol) + " = 0: у компонента " + Signed(*v, sep) +
                              " %/°C, а поле допускает только значения не меньше нуля.");
      v = 0.0f;
    }
    // This exact text is what ReplacedBy compares with the screen and what AppliedParts stores, so
    // the separator has to be the one the fields use.
    plan.writes.push_back({row.field, row.symbol, ShortestFixed(*v, sep)});
  }
  // The table is ordered by quantity, not by field. No field occurs twice for one circuit and
  // element, so the unstable sort has no ties to reorder.
  std::sort(plan.writes.begin(), plan.writes.end(),
            [](const FieldWrite& a, const FieldWrite& b) { return a.field < b.field; });
  return plan;
}

bool WouldOverwrite(std::string_view current, std::string_view next, std::string_view sep) {
  if (current == next) return false;
  // Text that does not read as a number falls through to the blank test and counts as typed data,
  // so "abc" gives true while a readable zero gives false.
  const ReadResult r = ReadFieldValue(current, sep);
  if (r.status == ReadStatus::Ok && r.value == 0.0f) return false;
  // Blanks only: nothing typed.
  return current.find_first_not_of(" \t") != std::string_view::npos;
}

std::string ApplySummary(const Part& part, Element element, const ApplyPlan& plan) {
  // A refused plan has no writes either and would get this no-data text, so the caller has to look
  // at `refusal` first.
  if (plan.writes.empty())
    return "У компонента " + part.name + " нет данных ни для одного поля " + std::string(ElementName(element)) +
           ": поля не изменены.";
  if (plan.missing.empty() && plan.adjusted.empty()) return {};
  std::string text = "Данные " + part.name + " записаны в поля " + std::string(ElementName(element)) + ".";
  if (!plan.missing.empty()) {
    text += "\nНе заполнены (в данных компонента нет значения), прежний текст полей сохранён: ";
    for (size_t i = 0; i < plan.missing.size(); ++i) text += (i ? ", " : "") + std::string(plan.missing[i]);
    text += ".";
  }
  for (const std::string& a : plan.adjusted) text += "\n" + a;
  return text;
}

std::string ReplaceQuestion(const Part& part, Element element, const std::vector<std::string_view>& symbols) {
  std::string fields;
  for (size_t i = 0; i < symbols.size(); ++i) fields += (i ? ", " : "") + std::string(symbols[i]);
  return FillMessage(msg::PARTS_REPLACE_CONFIRM,
                     {{"element", std::string(ElementName(element))}, {"fields", fields}, {"part", part.name}});
}

// Only reads the fields, so it has to run before the plan is written; afterwards each text would
// equal its write and nothing would be listed.
Replacement ReplacedBy(const ApplyPlan& plan, const FieldReader& fieldText, std::string_view sep) {
  Replacement r;
  for (const FieldWrite& w : plan.writes) {
    const std::string current = fieldText(w.field);
    const bool blank = current.find_first_not_of(" \t") == std::string::npos;
    if (blank || current == w.text) continue;
    // Listed even when it does not cause the question. With fields "0" and "12" and writes "-0.1"
    // and "15", both symbols are named, but only the "12" sets `ask`.
    r.symbols.push_back(w.quantity);
    r.ask = r.ask || WouldOverwrite(current, w.text, sep);
  }
  return r;
}

// Forgetting first keeps at most one record per element, which For relies on when it returns the
// first match. A plan without writes leaves the element with no record. The part is copied, so the
// record does not depend on the caller's object.
void AppliedParts::Record(Element element, const Part& part, const ApplyPlan& plan) {
  Forget(element);
  if (plan.writes.empty()) return;
  AppliedPart rec{element, part, {}};
  for (const FieldWrite& w : plan.writes) rec.fields.emplace_back(w.field, w.text);
  records_.push_back(std::move(rec));
}

void AppliedParts::Forget(Element element) {
  std::erase_if(records_, [element](const AppliedPart& r) { return r.element == element; });
}

// One differing field is enough to drop the whole record. The comparison is by text, not by
// number, so retyping "5.0" over "5" also ends it.
void AppliedParts::Revalidate(const FieldReader& fieldText) {
  std::erase_if(records_, [&](const AppliedPart& r) {
    for (const auto& [field, text] : r.fields)
      if (fieldText(field) != text) return true;
    return false;
  });
}

// Returns null when no record exists. The pointer leads into the vector, so do not keep it across
// Record, Forget or Revalidate.
const AppliedPart* AppliedParts::For(Element element) const {
  for (const AppliedPart& r : records_)
    if (r.element == element) return &r;
  return nullptr;
}

}  // namespace velmora::parts
