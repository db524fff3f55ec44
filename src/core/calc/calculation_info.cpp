// The circuits' and calculations' texts (see calculation_info.h).
#include "calc/calculation_info.h"

#include "calc/one_cascade.h"
#include "calc/tube.h"
#include "calc/two_cascade.h"

namespace velmora {

// Keeps the fixed texts of the circuits and calculations in two tables, each built on first use,
// and answers lookups by enumerator. The tables are read by position, so the order of their rows
// has to follow the enumerators. Hints and symbols are not in the tables: they are searched for in
// the rows of the circuit's descriptor, which WithDescriptor picks. The lookups by calculation
// first settle whether the first field and label L1 trade texts, then search the circuit's rows.
const std::vector<CircuitInfo>& AllCircuits() {
  static const std::vector<CircuitInfo> circuits = {
      {Circuit::OneCascade, "Однокаскадный стабилизатор на стабилитроне",
       "Однокаскадный стабилизатор на полупроводниковом стабилитроне", "однокаскадного стабилизатора", "one-cascade Zener stabilizer", "Image1",
       {"VD1"}, {"Rг"}, StabilizerKind::Zener, &OneCascadeExample, CalculationKind::OneCascadeUout,
       "Пример для однокаскадного ста&билизатора на стабилитроне",
       "Пример для однокаскадного стабилизатора на стабилитроне", "F4"},
      {Circuit::TwoCascade, "Двухкаскадный стабилизатор на стабилитронах",
       "Двухкаскадный стабилизатор на полупроводниковых стабилитронах", "двухкаскадного стабилизатора", "two-cascade Zener stabilizer", "Image2",
       {"VD1", "VD2"}, {"Rг1", "Rг2"}, StabilizerKind::Zener, &TwoCascadeExample, CalculationKind::TwoCascadeUin,
       "Пример для двухкаскадного стабили&затора на стабилитронах",
       "Пример для двухкаскадного стабилизатора на стабилитронах", "F5"},
      {Circuit::Tube, "Стабилизатор на лампе газоразрядного стабилитрона",
       "Стабилизатор на лампе газоразрядного стабилитрона", "стабилизатора на газоразрядном стабилитроне", "gas-discharge tube stabilizer",
       "Image3",
       {"VL1"}, {"Rг"}, StabilizerKind::Tube, &TubeExample, CalculationKind::TubeUout,
       "Пример для стабилизатора на газоразр&ядном стабилитроне",
       "Пример для стабилизатора на газоразрядном стабилитроне", "F6"},
  };
  return circuits;
}

const CircuitInfo& InfoOf(Circuit c) { return AllCircuits()[static_cast<size_t>(c)]; }

const std::vector<CalculationInfo>& AllCalculations() {
  using K = CalculationKind;
  // Each row keeps a reference into the circuits' table. That holds because the table is static
  // and const, so its elements never move, and because calling InfoOf here builds it first.
  static const std::vector<CalculationInfo> kinds = {
      {K::OneCascadeUout, InfoOf(Circuit::OneCascade), "Од&нокаскадный стабилизатор на стабилитроне, задано Uн.ном",
       "Ctrl+A"},
      {K::OneCascadeUin, InfoOf(Circuit::OneCascade), "Одно&каскадный стабилизатор на стабилитроне, задано Uвх.ном",
       "Ctrl+B"},
      {K::TwoCascadeUout, InfoOf(Circuit::TwoCascade), "Двухкаска&дный стабилизатор на стабилитронах, задано Uн.ном",
       "Ctrl+C"},
      {K::TwoCascadeUin, InfoOf(Circuit::TwoCascade), "Д&вухкаскадный стабилизатор на стабилитронах, задано Uвх.ном",
       "Ctrl+D"},
      {K::TubeUout, InfoOf(Circuit::Tube), "Стабилизатор на &лампе газоразрядного стабилитрона, задано Uн.ном",
       "Ctrl+E"},
      {K::TubeUin, InfoOf(Circuit::Tube), "Стабилизатор на лампе &газоразрядного стабилитрона, задано Uвх.ном",
       "Ctrl+F"},
  };
  return kinds;
}

// None has no row, so the calculation with value 1 sits at index 0. The index is not checked:
// callers must turn None away first.
const CalculationInfo& InfoOf(CalculationKind k) { return AllCalculations()[static_cast<size_t>(k) - 1]; }

std::string CalculationTitle(CalculationKind k) {
  // Has to come before InfoOf, which has no row to give for None.
  if (k == CalculationKind::None) return {};
  // Built from the circuit's name because menuCaption carries the menu's & marks.
  return std::string(InfoOf(k).circuit.name) + (LoadVoltageGiven(k) ? ", задано Uн.ном" : ", задано Uвх.ном");
}

namespace {

// The descriptors are of different types, so `f` has to be a generic callable, and it must return
// the same type for each of them or the return type cannot be deduced.
template <class F>
auto WithDescriptor(Circuit c, F f) {
  switch (c) {
    case Circuit::TwoCascade: return f(TwoCascadeDescriptor());
    case Circuit::Tube: return f(TubeDescriptor());
    default: return f(OneCascadeDescriptor());
  }
}

}  // namespace

std::string_view FieldHint(Circuit c, Field f) {
  return WithDescriptor(c, [f](const auto& d) {
    for (const auto& row : d.fields)
      if (row.field == f) return row.hint;
    // The type is spelled out because a bare {} would give the lambda no return type to deduce.
    return std::string_view{};
  });
}

std::string_view ResultHint(Circuit c, ResultLabel l) {
  return WithDescriptor(c, [l](const auto& d) {
    for (const auto& row : d.results)
      if (row.label == l) return row.hint;
    return std::string_view{};
  });
}

std::string_view FieldHint(CalculationKind k, Field f) {
  const Circuit c = CircuitOf(k);
  // For OneCascadeUin, Unom takes the hint of L1; for OneCascadeUout it keeps its own. Passing the
  // circuit selects the other overload, so nothing recurses.
  return f == Field::Unom && !LoadVoltageGiven(k) ? ResultHint(c, ResultLabel::L1) : FieldHint(c, f);
}

std::string_view ResultHint(CalculationKind k, ResultLabel l) {
  const Circuit c = CircuitOf(k);
  // The other half of the swap in FieldHint; change the two together, or a field and a label end
  // up with the same hint.
  return l == ResultLabel::L1 && !LoadVoltageGiven(k) ? FieldHint(c, Field::Unom) : ResultHint(c, l);
}

std::string_view FieldSymbol(CalculationKind k, Field f) {
  const Circuit c = CircuitOf(k);
  const bool inputGiven = f == Field::Unom && !LoadVoltageGiven(k);
  return WithDescriptor(c, [f, inputGiven](const auto& d) {
    // A circuit without an L1 row falls through to the field's own symbol.
    if (inputGiven) {
      for (const auto& row : d.results)
        if (row.label == ResultLabel::L1) return row.symbol;
    }
    for (const auto& row : d.fields)
      if (row.field == f) return row.symbol;
    return std::string_view{};
  });
}

std::string FieldAccessibleName(CalculationKind k, Field f, std::string_view rowCaption) {
  const std::string_view symbol = FieldSymbol(k, f);
  std::string name(rowCaption);
  // Without a symbol the caption stands alone, with no trailing colon.
  if (!symbol.empty()) name += ": " + std::string(symbol);
  return name;
}

std::string_view FirstHint(Field f) {
  // Table order decides which circuit wins, and an empty hint passes the search on to the next
  // one.
  for (const CircuitInfo& c : AllCircuits())
    if (std::string_view h = FieldHint(c.circuit, f); !h.empty()) return h;
  return {};
}

std::string_view FirstHint(ResultLabel l) {
  for (const CircuitInfo& c : AllCircuits())
    if (std::string_view h = ResultHint(c.circuit, l); !h.empty()) return h;
  return {};
}

}  // namespace velmora
