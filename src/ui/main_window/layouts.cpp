// Layout tables (see layouts.h).
#include "main_window/layouts.h"

#include <algorithm>
#include <array>
#include <string>

#include "calc/calculation_info.h"

namespace {

using P = LayoutProp;

// The two nominal voltages, as the first field and the first result label
// name them with the load voltage given; the captions of their rows too.
// Read when a layout is first built: the descriptors are not to be touched
// before main (their check tables are other files' statics).
const char* Uout() { return velmora::FirstHint(velmora::Field::Unom).data(); }
const char* Uin() { return velmora::FirstHint(velmora::ResultLabel::L1).data(); }

LayoutRow Show(const char* c) { return {c, P::Show}; }
LayoutRow Hide(const char* c) { return {c, P::Hide}; }
LayoutRow Width(const char* c, int w) { return {c, P::Width, "", w}; }
LayoutRow Hint(const char* c, const char* t) { return {c, P::Hint, t}; }
LayoutRow Caption(const char* c, const char* t) { return {c, P::Caption, t}; }
LayoutRow Both(const char* c, const char* t) { return {c, P::CaptionAndHint, t}; }

// The circuit's input fields show, the others hide; the circuit's fields and
// result labels get their hints from its rows. (The hints are literals, so
// their views end in a zero.)
Layout CircuitControls(velmora::Circuit circuit) {
  static const auto names = [] {
    std::array<std::string, 23> n;
    for (velmora::Field f : velmora::kAllFields) n[FieldNumber(f)] = ControlName(f);
    return n;
  }();
  const std::vector<velmora::Field> shown = velmora::FieldsOf(circuit);
  Layout rows;
  for (velmora::Field f : velmora::kAllFields) {
    const char* name = names[FieldNumber(f)].c_str();
    rows.append(std::find(shown.begin(), shown.end(), f) != shown.end() ? Show(name) : Hide(name));
  }
  for (velmora::Field f : shown) rows.append(Hint(names[FieldNumber(f)].c_str(), velmora::FieldHint(circuit, f).data()));
  for (velmora::ResultLabel l : velmora::ResultLabelsOf(circuit))
    rows.append(Hint(ControlName(l).data(), velmora::ResultHint(circuit, l).data()));
  return rows;
}

// The four assignments that turn a load-voltage-given layout into the
// input-voltage-given one, each in place of its counterpart.
Layout InputVoltageGiven(Layout rows) {
  const Layout swaps = {Hint("Edit1", Uin()), Both("L13", Uout()), Both("L16", Uin()), Hint("L1", Uout())};
  for (const LayoutRow& s : swaps)
    for (LayoutRow& r : rows)
      if (QLatin1String(r.control) == QLatin1String(s.control) && r.prop == s.prop) r.text = s.text;
  return rows;
}

// The result rows of a circuit with one ballast resistor and one
// stabilizing element (one cascade, tube), after Uвх.ном.
Layout OneElementResults() {
  return {
      Both("L14", "Сопротивление Rг, Ом"),
      Both("L15", "Максимальная мощность, выделяющаяся в Rг, Вт"),
      Both("L16", Uout()),
      Both("L17", "Ток стабилизации через стабилизирующий элемент, мА"),
  };
}

// The input rows as both Zener circuits use them.
Layout ZenerFields() { return {Width("Edit13", 36), Show("L18"), Show("L20")}; }

}  // namespace

const Layout& OneCascadeUoutLayout() {
  static const Layout rows = CircuitControls(velmora::Circuit::OneCascade) + ZenerFields() + Layout{
      Both("L13", Uin()),
  } + OneElementResults() + Layout{
      Caption("L18", "Дифференциальное сопротивление стабилизирующего элемента, Ом"),
      Hint("L18", "Дифференциальное сопротивление стабилизирующего элемента rд, Ом"),
      Both("L19", "Диапазон рабочих температур стабилитрона, °C"),
      Both("L20", "Максимальный температурный коэффициент стабилитрона aст, %/°C"),
      Both("L21", "Изменение напряжения Uн.ном на нагрузке, В"),
      Show("Shape1"), Hide("Shape2"), Hide("Shape3"),
  };
  return rows;
}

const Layout& OneCascadeUinLayout() {
  static const Layout rows = InputVoltageGiven(OneCascadeUoutLayout());
  return rows;
}

const Layout& TwoCascadeUoutLayout() {
  static const Layout rows = CircuitControls(velmora::Circuit::TwoCascade) + ZenerFields() + Layout{
      Both("L13", Uin()),
      Both("L14", "Сопротивления Rг1 и Rг2, Ом"),
      Both("L15", "Максимальные мощности, выделяющиеся в Rг1 и Rг2, Вт"),
      Both("L16", Uout()),
      Both("L17", "Токи стабилизации через стабилизирующие элементы, мА"),
      Caption("L18", "Дифференциальные сопротивления стабилизирующих элементов, Ом"),
      Hint("L18", "Дифференциальные сопротивления стабилизирующих элементов rд, Ом"),
      Both("L19", "Диапазон рабочих температур стабилитронов, °C"),
      Both("L20", "Максимальный температурный коэффициент стабилитронов aст, %/°C"),
      Both("L21", "Изменение напряжения Uн.ном на нагрузке, В"),
      Show("Shape2"), Hide("Shape1"), Hide("Shape3"),
  };
  return rows;
}

const Layout& TwoCascadeUinLayout() {
  static const Layout rows = InputVoltageGiven(TwoCascadeUoutLayout());
  return rows;
}

const Layout& TubeUoutLayout() {
  static const Layout rows = CircuitControls(velmora::Circuit::Tube) + Layout{
      Width("Edit13", 57),
      Hide("L18"), Show("L20"),
      Hide("Shape1"), Hide("Shape2"), Show("Shape3"),
      Both("L13", Uin()),
  } + OneElementResults() + Layout{
      Caption("L19", "Изменение Uн.ном при токе лампы от минимума до максимума, В"),
      Hint("L19", "Изменение Uн.ном при изменении тока стабилизации лампы от минимума до максимума, В"),
      Caption("L20", "Напряжение возникновения разряда в VL1 Uвх.разр, В"),
      Hint("L20", "Напряжение возникновения разряда в газоразрядном стабилитроне Uвх.разр, В"),
      Both("L21", "Дифференциальное сопротивление газоразрядного стабилитрона rд, Ом"),
  };
  return rows;
}

const Layout& TubeUinLayout() {
  static const Layout rows = InputVoltageGiven(TubeUoutLayout());
  return rows;
}

const Layout& LayoutOf(velmora::CalculationKind kind) {
  using K = velmora::CalculationKind;
  switch (kind) {
    case K::OneCascadeUin: return OneCascadeUinLayout();
    case K::TwoCascadeUout: return TwoCascadeUoutLayout();
    case K::TwoCascadeUin: return TwoCascadeUinLayout();
    case K::TubeUout: return TubeUoutLayout();
    case K::TubeUin: return TubeUinLayout();
    default: return OneCascadeUoutLayout();
  }
}
