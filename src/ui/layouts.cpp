// Layout tables (see layouts.h).
#include "layouts.h"

#include <algorithm>
#include <array>
#include <string>

#include "calc/circuit.h"

namespace {

using P = LayoutProp;

// These two texts always trade places: whichever voltage is typed into Edit1, the other is a
// result. Keeping each text in one constant keeps the paired layouts worded alike.
constexpr const char* kUout = "Стабилизированное номинальное напряжение нагрузки Uн.ном, В";
constexpr const char* kUin = "Входное номинальное напряжение Uвх.ном, В";

LayoutRow Show(const char* c) { return {c, P::Show}; }
LayoutRow Hide(const char* c) { return {c, P::Hide}; }
// The empty string only fills the text slot so that the width reaches the fourth member.
LayoutRow Width(const char* c, int w) { return {c, P::Width, "", w}; }
LayoutRow Hint(const char* c, const char* t) { return {c, P::Hint, t}; }
LayoutRow Caption(const char* c, const char* t) { return {c, P::Caption, t}; }
// This makes one row of its own kind, not a Caption row plus a Hint row, so a search for either of
// those kinds passes over it.
LayoutRow Both(const char* c, const char* t) { return {c, P::CaptionAndHint, t}; }

// The circuit's input fields show, the others hide.
Layout FieldVisibility(velmora::Circuit circuit) {
  // Built on the first call and kept for the whole run, because the rows are made from pointers
  // into these strings.
  static const auto names = [] {
    std::array<std::string, 23> n;
    // The index is unchecked: every FieldNumber has to lie in 0 to 22, so a field numbered 23 or
    // more needs a larger array.
    for (velmora::Field f : velmora::kAllFields) n[FieldNumber(f)] = ControlName(f);
    return n;
  }();
  const std::vector<velmora::Field> shown = velmora::FieldsOf(circuit);
  Layout rows;
  for (velmora::Field f : velmora::kAllFields) {
    const char* name = names[FieldNumber(f)].c_str();
    // Hidden fields get a row too, since applying a layout changes only what its rows name;
    // without it, a field shown by the previous circuit would stay visible.
    rows.append(std::find(shown.begin(), shown.end(), f) != shown.end() ? Show(name) : Hide(name));
  }
  return rows;
}

// The four assignments that turn a load-voltage-given layout into the
// input-voltage-given one, each in place of its counterpart.
Layout InputVoltageGiven(Layout rows) {
  // For example, L13 reads kUin in the source layout and kUout afterwards, while L16 goes the
  // other way; the hints of Edit1 and L1 swap likewise.
  const Layout swaps = {Hint("Edit1", kUin), Both("L13", kUout), Both("L16", kUin), Hint("L1", kUout)};
  // Names are compared by content, and the kind of row must match as well. A swap that finds no
  // counterpart changes nothing and adds no row, so a layout that split L13 into Caption and Hint
  // rows would keep its old text.
  for (const LayoutRow& s : swaps)
    for (LayoutRow& r : rows)
      if (QLatin1String(r.control) == QLatin1String(s.control) && r.prop == s.prop) r.text = s.text;
  return rows;
}

// The input fields as both Zener circuits use them (VD1's data).
Layout ZenerFields() {
  // The width and the shown L18 undo what the tube layout sets (57 and hidden), so the circuits
  // can follow each other in any order.
  return {
      Width("Edit13", 36),
      Hint("Edit1", kUout),
      Hint("Edit6", "Минимальный ток стабилизации через VD1, мА"),
      Hint("Edit7", "Максимальный ток стабилизации через VD1, мА"),
      Hint("Edit10", "Дифференциальное сопротивление стабилитрона VD1, Ом"),
      Hint("Edit13", "Минимальная температура VD1, °C"),
      Hint("Edit19", "Минимальный температурный коэффициент применяемого стабилитрона VD1 aст, %/°C"),
      Show("L18"), Show("L20"),
  };
}

}  // namespace

const Layout& OneCascadeUoutLayout() {
  // L18 takes separate Caption and Hint rows because only its hint carries the symbol rд. The
  // three shape rows leave exactly one schematic visible.
  static const Layout rows = FieldVisibility(velmora::Circuit::OneCascade) + ZenerFields() + Layout{
      Both("L13", kUin),
      Both("L14", "Сопротивление Rг, Ом"),
      Both("L15", "Максимальная мощность, выделяющаяся в Rг, Вт"),
      Both("L16", kUout),
      Both("L17", "Ток стабилизации через стабилизирующий элемент, мА"),
      Caption("L18", "Дифференциальное сопротивление стабилизирующего элемента, Ом"),
      Hint("L18", "Дифференциальное сопротивление стабилизирующего элемента rд, Ом"),
      Both("L19", "Диапазон рабочих температур стабилитрона, °C"),
      Both("L20", "Максимальный температурный коэффициент стабилитрона aст, %/°C"),
      Both("L21", "Изменение напряжения Uн.ном на нагрузке, В"),
      Hint("L1", kUin),
      Hint("L2", "Сопротивление Rг, Ом"),
      Hint("L4", "Максимальная мощность, выделяющаяся в Rг, Вт"),
      Hint("L6", "Минимальное понижение напряжения на нагрузке Uн.мин, В"),
      Show("Shape1"), Hide("Shape2"), Hide("Shape3"),
  };
  return rows;
}

const Layout& OneCascadeUinLayout() {
  // The argument is copied, so the shared source table stays as it was; visibility, widths and
  // schematic carry over unchanged.
  static const Layout rows = InputVoltageGiven(OneCascadeUoutLayout());
  return rows;
}

const Layout& TwoCascadeUoutLayout() {
  // ZenerFields is shared with the one-cascade layout, so a change there reaches both circuits;
  // the plural captions and Shape2 are set here.
  static const Layout rows = FieldVisibility(velmora::Circuit::TwoCascade) + ZenerFields() + Layout{
      Both("L13", kUin),
      Both("L14", "Сопротивления Rг1 и Rг2, Ом"),
      Both("L15", "Максимальные мощности, выделяющиеся в Rг1 и Rг2, Вт"),
      Both("L16", kUout),
      Both("L17", "Токи стабилизации через стабилизирующие элементы, мА"),
      Caption("L18", "Дифференциальные сопротивления стабилизирующих элементов, Ом"),
      Hint("L18", "Дифференциальные сопротивления стабилизирующих элементов rд, Ом"),
      Both("L19", "Диапазон рабочих температур стабилитронов, °C"),
      Both("L20", "Максимальный температурный коэффициент стабилитронов aст, %/°C"),
      Both("L21", "Изменение напряжения Uн.ном на нагрузке, В"),
      Hint("L1", kUin),
      Hint("L2", "Сопротивление Rг1, Ом"),
      Hint("L4", "Максимальная мощность, выделяющаяся в Rг1, Вт"),
      Hint("L6", "Минимальное понижение напряжения на нагрузке Uн.мин, В"),
      Show("Shape2"), Hide("Shape1"), Hide("Shape3"),
  };
  return rows;
}

const Layout& TwoCascadeUinLayout() {
  static const Layout rows = InputVoltageGiven(TwoCascadeUoutLayout());
  return rows;
}

const Layout& TubeUoutLayout() {
  // ZenerFields is left out because the tube gives the same controls other meanings: Edit13 holds
  // a voltage change instead of a minimum temperature, and Edit19 a discharge voltage instead of a
  // temperature coefficient. The differential resistance moves to L21 and L6, so L18 is hidden.
  static const Layout rows = FieldVisibility(velmora::Circuit::Tube) + Layout{
      Width("Edit13", 57),
      Hide("L18"), Show("L20"),
      Hide("Shape1"), Hide("Shape2"), Show("Shape3"),
      Hint("Edit1", kUout),
      Hint("Edit6", "Минимальный ток стабилизации через VL1, мА"),
      Hint("Edit7", "Максимальный ток стабилизации через VL1, мА"),
      Hint("Edit13", "Изменение Uн.ном при токе лампы от минимума до максимума, В"),
      Hint("Edit19", "Напряжение возникновения разряда в газоразрядном стабилитроне Uвх.разр, В"),
      Both("L13", kUin),
      Both("L14", "Сопротивление Rг, Ом"),
      Both("L15", "Максимальная мощность, выделяющаяся в Rг, Вт"),
      Both("L16", kUout),
      Both("L17", "Ток стабилизации через стабилизирующий элемент, мА"),
      Caption("L19", "Изменение Uн.ном при токе лампы от минимума до максимума, В"),
      Hint("L19", "Изменение Uн.ном при изменении тока стабилизации лампы от минимума до максимума, В"),
      Caption("L20", "Напряжение возникновения разряда в VL1 Uвх.разр, В"),
      Hint("L20", "Напряжение возникновения разряда в газоразрядном стабилитроне Uвх.разр, В"),
      Both("L21", "Дифференциальное сопротивление газоразрядного стабилитрона rд, Ом"),
      Hint("L1", kUin),
      Hint("L2", "Сопротивление Rг, Ом"),
      Hint("L4", "Максимальная мощность, выделяющаяся в Rг, Вт"),
      Hint("L6", "Дифференциальное сопротивление газоразрядного стабилитрона rд, Ом"),
  };
  return rows;
}

const Layout& TubeUinLayout() {
  // This relies on the tube table keeping a Hint row for Edit1 and L1 and a Both row for L13 and
  // L16.
  static const Layout rows = InputVoltageGiven(TubeUoutLayout());
  return rows;
}
