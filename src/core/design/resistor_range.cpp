// The resistor range of a given supply and given elements (see
// resistor_range.h).
//
// Each element's current falls as its ballast resistor grows, at every
// corner: Rг (Rг1) starves the element it feeds and, through VD1's slope,
// what Rг2 passes on; Rг2 starves VD2 and leaves more to VD1. So at fixed
// Rг2 "no current above Iст.макс" holds from some Rг1 up and "no current
// below Iст.мин" (and the tube's striking) up to some Rг1: the passing Rг1
// form one interval, found by bisection on the model's worst case.
#include "design/resistor_range.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "calc/design.h"
#include "design/operating_point.h"
#include "numbers/messages.h"
#include "numbers/number_text.h"
#include "numbers/numbers.h"

namespace velmora::design {
namespace {

// ---- The data --------------------------------------------------------------

using GF = GivenField;

std::vector<GivenFieldRow> SupplyAndLoad() {
  return {{GF::Uin, "Uвх.ном", "В", "Номинальное напряжение питания Uвх.ном, В"},
          {GF::Drop, "δпон", "%", "Допустимое понижение напряжения питания δпон, % (0 — питание без отклонений)"},
          {GF::Rise, "δпов", "%", "Допустимое повышение напряжения питания δпов, % (0 — питание без отклонений)"},
          {GF::IlMin, "Iн.мин", "мА", "Минимальный ток нагрузки Iн.мин, мА"},
          {GF::IlMax, "Iн.макс", "мА", "Максимальный ток нагрузки Iн.макс, мА"}};
}

// A Zener as bought: `n` is "" for one cascade, "1" or "2" for two.
std::vector<GivenFieldRow> ZenerRows(const std::string& n, const std::string& element, bool second) {
  const auto f = [second](GF first, GF other) { return second ? other : first; };
  return {{f(GF::U1, GF::U2), "Uст" + n, "В", "Напряжение стабилизации " + element + " при Tном в середине окна тока, В"},
          {f(GF::I1Min, GF::I2Min), "Iст" + n + ".мин", "мА", "Минимальный ток стабилизации " + element + ", мА"},
          {f(GF::I1Max, GF::I2Max), "Iст" + n + ".макс", "мА", "Максимальный ток стабилизации " + element + ", мА"},
          {f(GF::Rd1, GF::Rd2), "rд" + n, "Ом", "Дифференциальное сопротивление " + element + ", Ом"},
          {f(GF::T1Min, GF::T2Min), "T" + n + "мин", "°C", "Минимальная температура " + element + ", °C"},
          {f(GF::T1Nom, GF::T2Nom), "T" + n + "ном", "°C", "Номинальная температура " + element + ", °C"},
          {f(GF::T1Max, GF::T2Max), "T" + n + "макс", "°C", "Максимальная температура " + element + ", °C"},
          {f(GF::A1Min, GF::A2Min), "aст" + n + ".мин", "%/°C",
           "Минимальный температурный коэффициент напряжения " + element + ", %/°C"},
          {f(GF::A1Max, GF::A2Max), "aст" + n + ".макс", "%/°C",
           "Максимальный температурный коэффициент напряжения " + element + ", %/°C"}};
}

std::vector<GivenFieldRow> Joined(std::vector<GivenFieldRow> a, const std::vector<GivenFieldRow>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The largest supply each circuit takes, as the model's calculations do.
double UinLimitOf(Circuit c) {
  switch (c) {
    case Circuit::TwoCascade: return 2000;
    case Circuit::Tube: return 50000;
    case Circuit::OneCascade: break;
  }
  return 1000;
}

struct Refusal {
  MessageId id;
  std::string text;
};

// The numbers of the form, each read as typed into a float.
class GivenValues {
 public:
  GivenValues(Circuit c, const GivenReader& text, std::string_view sep) {
    for (const GivenFieldRow& row : GivenFieldsOf(c)) {
      const ReadResult r = ReadFieldValue(text(row.field), sep);
      if (r.status != ReadStatus::Ok) {
        refusal_ = Refusal{msg::GIVEN_NONNUM, FillMessage(msg::GIVEN_NONNUM, {{"field", row.symbol}})};
        return;
      }
      values_[static_cast<size_t>(row.field)] = r.value;
    }
  }
  const std::optional<Refusal>& refusal() const { return refusal_; }
  double operator[](GF f) const { return values_[static_cast<size_t>(f)]; }

 private:
  float values_[static_cast<size_t>(GF::TubeIgnition) + 1] = {};
  std::optional<Refusal> refusal_;
};

std::string Volts(double v) { return ShortNumber(v, 3, ","); }

// A Zener's own checks and its line.
std::optional<Refusal> CheckZener(const GivenValues& v, bool second, const std::string& name, Stabilizer& s) {
  const auto at = [&v, second](GF first, GF other) { return v[second ? other : first]; };
  s.name = name;
  s.U = at(GF::U1, GF::U2);
  s.Imin = at(GF::I1Min, GF::I2Min);
  s.Imax = at(GF::I1Max, GF::I2Max);
  s.rd = at(GF::Rd1, GF::Rd2);
  s.Tmin = at(GF::T1Min, GF::T2Min);
  s.Tnom = at(GF::T1Nom, GF::T2Nom);
  s.Tmax = at(GF::T1Max, GF::T2Max);
  s.aMin = at(GF::A1Min, GF::A2Min);
  s.aMax = at(GF::A1Max, GF::A2Max);
  s.Iref = 0.5 * (s.Imin + s.Imax);
  const std::vector<std::pair<std::string_view, std::string>> el = {{"element", name}};
  if (!(s.U > 0)) return Refusal{msg::GIVEN_ELEMENT_VOLTAGE, FillMessage(msg::GIVEN_ELEMENT_VOLTAGE, el)};
  if (!(s.Imin >= 0 && s.Imax > s.Imin)) return Refusal{msg::GIVEN_WINDOW, FillMessage(msg::GIVEN_WINDOW, el)};
  if (!(s.rd > 0)) return Refusal{msg::GIVEN_SLOPE, FillMessage(msg::GIVEN_SLOPE, {{"element", name}, {"what", "rд"}})};
  if (!(s.Tmin <= s.Tnom && s.Tnom <= s.Tmax)) return Refusal{msg::GIVEN_TEMPERATURES, FillMessage(msg::GIVEN_TEMPERATURES, el)};
  if (!(s.aMin <= s.aMax)) return Refusal{msg::GIVEN_COEFFICIENTS, FillMessage(msg::GIVEN_COEFFICIENTS, el)};
  return std::nullopt;
}

// What the load asks of the element that feeds it: every milliampere the
// load leaves, the element takes.
std::optional<Refusal> CheckLoad(const Operating& op, const Stabilizer& s) {
  const double load = op.IlMax - op.IlMin, window = s.Imax - s.Imin;
  if (load <= window) return std::nullopt;
  return Refusal{msg::GIVEN_LOAD_TOO_WIDE, FillMessage(msg::GIVEN_LOAD_TOO_WIDE, {{"element", s.name},
                                                                          {"load", ShortNumber(load, 3, ",")},
                                                                          {"window", ShortNumber(window, 3, ",")}})};
}

// The element as the design check's operating point holds it (its name a
// view of a literal, as the calculations' are).
Element OldElement(const Stabilizer& s, Circuit c) {
  Element e;
  e.name = s.name == "VD1" ? "VD1" : s.name == "VD2" ? "VD2" : "VL1";
  e.U = s.U;
  e.Imin = s.Imin;
  e.Imax = s.Imax;
  e.rd = s.rd;
  e.Ulow = c == Circuit::Tube ? s.U : s.U * (1 - std::abs(s.aMin) * (s.Tnom - s.Tmin) / 100);
  e.Uhigh = c == Circuit::Tube ? s.U : s.U * (1 + s.aMax * (s.Tmax - s.Tnom) / 100);
  return e;
}

Outcome<ModelSpec> Refused(const Refusal& r) { return Outcome<ModelSpec>::Fail(r.id, r.text); }

}  // namespace

const std::vector<GivenFieldRow>& GivenFieldsOf(Circuit c) {
  static const std::vector<GivenFieldRow> one = Joined(SupplyAndLoad(), ZenerRows("", "VD1", false));
  static const std::vector<GivenFieldRow> two =
      Joined(Joined(SupplyAndLoad(), ZenerRows("1", "VD1", false)), ZenerRows("2", "VD2", true));
  static const std::vector<GivenFieldRow> tube = Joined(
      SupplyAndLoad(),
      {{GF::U1, "Uст", "В", "Напряжение горения VL1 в середине окна тока, В"},
       {GF::I1Min, "Iст.мин", "мА", "Минимальный ток стабилизации через VL1, мА"},
       {GF::I1Max, "Iст.макс", "мА", "Максимальный ток стабилизации через VL1, мА"},
       {GF::TubeDeltaU, "ΔUн", "В", "Изменение напряжения горения при токе VL1 от минимума до максимума, В"},
       {GF::TubeIgnition, "Uвх.разр", "В", "Напряжение возникновения разряда в VL1 Uвх.разр, В"}});
  switch (c) {
    case Circuit::TwoCascade: return two;
    case Circuit::Tube: return tube;
    case Circuit::OneCascade: break;
  }
  return one;
}

std::map<GivenField, std::string> GivenExample(Circuit c, std::string_view sep) {
  const std::vector<std::pair<GivenField, std::string>> supply = {
      {GF::Drop, "10"}, {GF::Rise, "10"}, {GF::IlMin, "0"}};
  std::vector<std::pair<GivenField, std::string>> out = supply;
  const auto add = [&out](std::vector<std::pair<GivenField, std::string>> more) {
    out.insert(out.end(), more.begin(), more.end());
  };
  switch (c) {
    case Circuit::OneCascade:
      add({{GF::Uin, "20"}, {GF::IlMax, "20"}, {GF::U1, "10"}, {GF::I1Min, "5"}, {GF::I1Max, "80"}, {GF::Rd1, "10"},
           {GF::T1Min, "-20"}, {GF::T1Nom, "25"}, {GF::T1Max, "70"}, {GF::A1Min, "-0,05"}, {GF::A1Max, "0,08"}});
      break;
    case Circuit::TwoCascade:
      add({{GF::Uin, "30"}, {GF::IlMax, "10"}, {GF::U1, "15"}, {GF::I1Min, "5"}, {GF::I1Max, "50"}, {GF::Rd1, "15"},
           {GF::T1Min, "-10"}, {GF::T1Nom, "25"}, {GF::T1Max, "60"}, {GF::A1Min, "0,02"}, {GF::A1Max, "0,05"},
           {GF::U2, "9,1"}, {GF::I2Min, "5"}, {GF::I2Max, "40"}, {GF::Rd2, "10"}, {GF::T2Min, "-10"},
           {GF::T2Nom, "25"}, {GF::T2Max, "60"}, {GF::A2Min, "0,02"}, {GF::A2Max, "0,05"}});
      break;
    case Circuit::Tube:
      add({{GF::Uin, "300"}, {GF::IlMax, "10"}, {GF::U1, "150"}, {GF::I1Min, "5"}, {GF::I1Max, "30"},
           {GF::TubeDeltaU, "3"}, {GF::TubeIgnition, "180"}});
      break;
  }
  std::map<GivenField, std::string> texts;
  for (auto& [field, text] : out) {
    const size_t comma = text.find(',');
    if (comma != std::string::npos) text.replace(comma, 1, sep);
    texts[field] = text;
  }
  return texts;
}

std::map<GivenField, std::string> GivenTextsOf(const ModelSpec& m, std::string_view sep) {
  const auto text = [sep](double v) { return ShortestFixed(static_cast<float>(v), sep); };
  const Operating& op = m.design;
  std::map<GivenField, std::string> t = {{GF::Uin, text(op.UinNom)},
                                         {GF::Drop, text(100 * op.dDrop)},
                                         {GF::Rise, text(100 * op.dRise)},
                                         {GF::IlMin, text(op.IlMin)},
                                         {GF::IlMax, text(op.IlMax)}};
  for (size_t k = 0; k < m.elements.size() && k < 2; ++k) {
    const Stabilizer& s = m.elements[k];
    const auto at = [k](GF first, GF second) { return k == 0 ? first : second; };
    t[at(GF::U1, GF::U2)] = text(s.U);
    t[at(GF::I1Min, GF::I2Min)] = text(s.Imin);
    t[at(GF::I1Max, GF::I2Max)] = text(s.Imax);
    if (op.circuit == Circuit::Tube) continue;
    t[at(GF::Rd1, GF::Rd2)] = text(s.rd);
    t[at(GF::T1Min, GF::T2Min)] = text(s.Tmin);
    t[at(GF::T1Nom, GF::T2Nom)] = text(s.Tnom);
    t[at(GF::T1Max, GF::T2Max)] = text(s.Tmax);
    t[at(GF::A1Min, GF::A2Min)] = text(s.aMin);
    t[at(GF::A1Max, GF::A2Max)] = text(s.aMax);
  }
  // ΔUн back from the burning line's slope over the window.
  if (op.circuit == Circuit::Tube) {
    const Stabilizer& s = m.elements[0];
    t[GF::TubeDeltaU] = text(s.rd * (s.Imax - s.Imin) / 1000);
    t[GF::TubeIgnition] = text(op.Uign);
  }
  return t;
}

Outcome<ModelSpec> ModelOfGiven(Circuit c, const GivenReader& text, std::string_view sep) {
  const GivenValues v(c, text, sep);
  if (v.refusal()) return Refused(*v.refusal());

  ModelSpec m;
  Operating& op = m.design;
  op.circuit = c;
  op.resistorNames = ResistorNames(c);
  op.UinNom = v[GF::Uin];
  op.dDrop = v[GF::Drop] / 100.0;
  op.dRise = v[GF::Rise] / 100.0;
  op.IlMin = v[GF::IlMin];
  op.IlMax = v[GF::IlMax];
  m.UinLimit = UinLimitOf(c);
  if (!(op.UinNom > 0 && op.UinNom <= m.UinLimit))
    return Refused({msg::GIVEN_UIN, FillMessage(msg::GIVEN_UIN, {{"limit", Volts(m.UinLimit)}})});
  if (!(op.dDrop >= 0 && op.dDrop < 1)) return Refused({msg::GIVEN_DROP, MessageText(msg::GIVEN_DROP)});
  if (!(op.dRise >= 0 && op.dRise <= 1)) return Refused({msg::GIVEN_RISE, MessageText(msg::GIVEN_RISE)});
  if (!(op.IlMin >= 0 && op.IlMax >= op.IlMin)) return Refused({msg::GIVEN_LOAD, MessageText(msg::GIVEN_LOAD)});

  if (c == Circuit::Tube) {
    Stabilizer t;
    t.name = "VL1";
    t.U = v[GF::U1];
    t.Imin = v[GF::I1Min];
    t.Imax = v[GF::I1Max];
    t.Iref = 0.5 * (t.Imin + t.Imax);
    const double dU = v[GF::TubeDeltaU];
    op.Uign = v[GF::TubeIgnition];
    const std::vector<std::pair<std::string_view, std::string>> el = {{"element", "VL1"}};
    if (!(t.U > 0)) return Refused({msg::GIVEN_ELEMENT_VOLTAGE, FillMessage(msg::GIVEN_ELEMENT_VOLTAGE, el)});
    if (!(t.Imin >= 0 && t.Imax > t.Imin)) return Refused({msg::GIVEN_WINDOW, FillMessage(msg::GIVEN_WINDOW, el)});
    if (!(dU > 0))
      return Refused({msg::GIVEN_SLOPE, FillMessage(msg::GIVEN_SLOPE, {{"element", "VL1"}, {"what", "ΔUн"}})});
    // The burning line through the window: ΔUн over Iст.макс − Iст.мин.
    t.rd = dU * 1000 / (t.Imax - t.Imin);
    m.elements = {t};
    if (!(op.UinMin() > op.Uign))
      return Refused({msg::GIVEN_NO_STRIKE,
                      FillMessage(msg::GIVEN_NO_STRIKE, {{"uin", Volts(op.UinMin())}, {"uign", Volts(op.Uign)}})});
  } else {
    const bool two = c == Circuit::TwoCascade;
    Stabilizer s1, s2;
    if (auto r = CheckZener(v, false, "VD1", s1)) return Refused(*r);
    m.elements = {s1};
    if (two) {
      if (auto r = CheckZener(v, true, "VD2", s2)) return Refused(*r);
      m.elements.push_back(s2);
      if (!(s1.U > s2.U))
        return Refused({msg::GIVEN_CASCADE_ORDER,
                        FillMessage(msg::GIVEN_CASCADE_ORDER, {{"u1", Volts(s1.U)}, {"u2", Volts(s2.U)}})});
    }
  }
  const Stabilizer& first = m.elements.front();
  // A supply that does not rise above the element drives nothing into it (a
  // supply just above it may still fall short of Iст.мин: the range says so).
  if (!(op.UinMin() > first.U))
    return Refused({msg::GIVEN_SUPPLY_BELOW, FillMessage(msg::GIVEN_SUPPLY_BELOW, {{"element", first.name},
                                                                           {"uin", Volts(op.UinMin())},
                                                                           {"u", Volts(first.U)}})});
  if (auto r = CheckLoad(op, m.elements.back())) return Refused(*r);
  for (const Stabilizer& s : m.elements) op.elements.push_back(OldElement(s, c));
  return Outcome<ModelSpec>::Ok(std::move(m));
}

namespace {

// ---- The range -------------------------------------------------------------

std::vector<Resistor> Exact(const ModelSpec& m, double r1, double r2 = 0) {
  std::vector<Resistor> r = {{std::string(m.design.resistorNames[0]), r1, 0}};
  if (m.design.circuit == Circuit::TwoCascade) r.push_back({std::string(m.design.resistorNames[1]), r2, 0});
  return r;
}

WorstCase At(const ModelSpec& m, const std::vector<Resistor>& r) { return WorstCaseOf(m, r, m.design.UinNom); }

// Which limits a worst case meets; `only` restricts them to one element.
struct Sides {
  bool high = true;  // no current above Iст.макс
  bool low = true;   // no current below Iст.мин
  bool strikes = true;
};
Sides SidesOf(const WorstCase& w, std::optional<size_t> only = std::nullopt) {
  Sides s;
  for (size_t k = 0; k < w.elements.size(); ++k) {
    if (only && *only != k) continue;
    s.high = s.high && w.elements[k].marginHigh() >= 0;
    s.low = s.low && w.elements[k].marginLow() >= 0;
  }
  s.strikes = w.strikes;
  return s;
}

// The element nearest its limit on one side.
std::string Tightest(const WorstCase& w, bool high) {
  size_t best = 0;
  for (size_t k = 1; k < w.elements.size(); ++k) {
    const auto margin = [&w, high](size_t i) { return high ? w.elements[i].marginHigh() : w.elements[i].marginLow(); };
    if (margin(k) < margin(best)) best = k;
  }
  return w.elements.empty() ? std::string() : w.elements[best].name;
}

// Bisection on a logarithmic scale, to a part in 10^13 of the value: far
// below any figure shown, and each step costs a worst case over every corner.
constexpr int kBisections = 80;
constexpr double kBisectionPrecision = 1e-13;

// The least x in lo…hi where `ok` holds, `ok` false below some x and true
// above it; none when it fails even at hi.
template <class F>
std::optional<double> FirstPassing(F ok, double lo, double hi) {
  if (!ok(hi)) return std::nullopt;
  if (ok(lo)) return lo;
  for (int i = 0; i < kBisections; ++i) {
    const double mid = std::sqrt(lo * hi);
    if (!(mid > lo && mid < hi) || hi / lo - 1 < kBisectionPrecision) break;
    (ok(mid) ? hi : lo) = mid;
  }
  return hi;
}

// The greatest x in lo…hi where `ok` holds, `ok` true below some x and
// false above it; none when it fails even at lo: the least 1/x that passes.
template <class F>
std::optional<double> LastPassing(F ok, double lo, double hi) {
  const auto inverse = FirstPassing([&ok](double y) { return ok(1 / y); }, 1 / hi, 1 / lo);
  if (!inverse) return std::nullopt;
  return 1 / *inverse;
}

// Rг (Rг1 at this Rг2): where the currents stay under Iст.макс from, and
// where they stay above Iст.мин (and the tube strikes) up to.
struct Ends {
  std::optional<RangeEnd> lo, hi;
};
Ends EndsAt(const ModelSpec& m, double r2) {
  const auto at = [&m, r2](double r1) { return At(m, Exact(m, r1, r2)); };
  Ends e;
  if (const auto lo = FirstPassing([&](double r) { return SidesOf(at(r)).high; }, kLowestOhms, kHighestOhms))
    e.lo = RangeEnd{*lo, "Iст.макс", Tightest(at(*lo), true)};
  if (const auto hi = LastPassing([&](double r) { return SidesOf(at(r)).low; }, kLowestOhms, kHighestOhms))
    e.hi = RangeEnd{*hi, "Iст.мин", Tightest(at(*hi), false)};
  if (m.design.circuit == Circuit::Tube) {
    const auto strike = LastPassing([&](double r) { return at(r).strikes; }, kLowestOhms, kHighestOhms);
    if (!strike) e.hi.reset();
    else if (e.hi && *strike < e.hi->ohms) e.hi = RangeEnd{*strike, "Uвх.разр", "VL1"};
  }
  return e;
}

RangeSlice SliceOf(const Ends& e, double r2) {
  RangeSlice s;
  s.r2 = r2;
  s.exists = e.lo && e.hi && e.lo->ohms <= e.hi->ohms;
  if (e.lo) s.lo = *e.lo;
  if (e.hi) s.hi = *e.hi;
  return s;
}

RangeSlice SliceAt(const ModelSpec& m, double r2) { return SliceOf(EndsAt(m, r2), r2); }

// A point between the ends, whether or not they cross: where the element is
// fed about the middle of its window.
double Between(const Ends& e, double otherwise) {
  if (e.lo && e.hi) return std::sqrt(e.lo->ohms * e.hi->ohms);
  if (e.lo) return e.lo->ohms;
  if (e.hi) return e.hi->ohms;
  return otherwise;
}

// Two cascades: the Rг2 that keep VD2 alone in its window at this Rг1.
Ends SecondCascadeEnds(const ModelSpec& m, double r1) {
  const auto at = [&m, r1](double r2) { return At(m, Exact(m, r1, r2)); };
  Ends e;
  if (const auto lo = FirstPassing([&](double r) { return SidesOf(at(r), 1).high; }, kLowestOhms, kHighestOhms))
    e.lo = RangeEnd{*lo, "Iст.макс", "VD2"};
  if (const auto hi = LastPassing([&](double r) { return SidesOf(at(r), 1).low; }, kLowestOhms, kHighestOhms))
    e.hi = RangeEnd{*hi, "Iст.мин", "VD2"};
  return e;
}

// The least value of f over a…b, f falling then rising (golden section),
// the ends and the slices' points looked at too.
constexpr int kGoldenSteps = 32;
template <class F>
double LeastOver(F f, double a, double b) {
  const double g = (std::sqrt(5.0) - 1) / 2;
  double least = std::min(f(a), f(b));
  double x1 = b - g * (b - a), x2 = a + g * (b - a), f1 = f(x1), f2 = f(x2);
  for (int i = 0; i < kGoldenSteps; ++i) {
    least = std::min({least, f1, f2});
    if (f1 <= f2) b = x2, x2 = x1, f2 = f1, x1 = b - g * (b - a), f1 = f(x1);
    else a = x1, x1 = x2, f1 = f2, x2 = a + g * (b - a), f2 = f(x2);
  }
  return std::min({least, f1, f2});
}

// The slices across the region, so many that its shape shows.
constexpr int kSlices = 9;
// The region is looked for this far beyond where VD2 alone allows Rг2 (VD1's
// voltage, which feeds Rг2, moves with Rг1 along VD1's slope).
constexpr double kRegionSpan = 2;
constexpr int kScan = 24;
constexpr int kEdgeBisections = 30;

void RegionOf(const ModelSpec& m, ResistorRange& out) {
  // Alternate between the cascades until each sits about the middle of its
  // window: the Rг2 band found there brackets the region.
  double r2 = kHighestOhms, r1 = Between(EndsAt(m, r2), 1);
  Ends second;
  for (int i = 0; i < 4; ++i) {
    second = SecondCascadeEnds(m, r1);
    r2 = Between(second, r2);
    r1 = Between(EndsAt(m, r2), r1);
  }
  double from = (second.lo ? second.lo->ohms : r2) / kRegionSpan;
  double to = (second.hi ? second.hi->ohms : r2) * kRegionSpan;
  from = std::max(from, kLowestOhms), to = std::min(to, kHighestOhms);
  std::vector<double> passing;
  for (int i = 0; i <= kScan; ++i) {
    const double x = from * std::pow(to / from, double(i) / kScan);
    if (SliceAt(m, x).exists) passing.push_back(x);
  }
  if (passing.empty()) return;
  const auto feasible = [&m](double x) { return SliceAt(m, x).exists; };
  // Each end between the last value that passes and the first that does not.
  double lo = passing.front(), hi = passing.back();
  double below = lo / std::pow(to / from, 1.0 / kScan), above = hi * std::pow(to / from, 1.0 / kScan);
  while (below > kLowestOhms && feasible(below)) lo = below, below /= kRegionSpan;
  while (above < kHighestOhms && feasible(above)) hi = above, above *= kRegionSpan;
  below = std::max(below, kLowestOhms), above = std::min(above, kHighestOhms);
  for (int i = 0; i < kEdgeBisections && !feasible(below); ++i) {
    const double mid = std::sqrt(below * lo);
    (feasible(mid) ? lo : below) = mid;
  }
  for (int i = 0; i < kEdgeBisections && !feasible(above); ++i) {
    const double mid = std::sqrt(hi * above);
    (feasible(mid) ? hi : above) = mid;
  }
  out.r2Lo = lo, out.r2Hi = hi;
  for (int i = 0; i < kSlices; ++i) {
    // Inside the region: at its very edges the Rг1 range closes to a point.
    RangeSlice s = SliceAt(m, lo * std::pow(hi / lo, (i + 0.5) / kSlices));
    if (s.exists) out.slices.push_back(std::move(s));
  }
  out.exists = !out.slices.empty();
  if (!out.exists) return;
  // Along Rг2 the lower end of Rг1 falls (VD1 keeps more as Rг2 takes less)
  // until VD2's own limit turns it up near the region's edge, and the upper
  // end likewise: each has one extreme inside.
  constexpr double kInf = std::numeric_limits<double>::infinity();
  out.r1Lo = std::exp(LeastOver(
      [&m](double x) {
        const RangeSlice s = SliceAt(m, std::exp(x));
        return s.exists ? std::log(s.lo.ohms) : kInf;
      },
      std::log(lo), std::log(hi)));
  out.r1Hi = std::exp(-LeastOver(
      [&m](double x) {
        const RangeSlice s = SliceAt(m, std::exp(x));
        return s.exists ? -std::log(s.hi.ohms) : kInf;
      },
      std::log(lo), std::log(hi)));
}

// Values of the series whose whole band ±tol lies within lo…hi.
std::vector<double> Inside(Series s, double tolPct, double lo, double hi) {
  const double t = tolPct / 100;
  return SeriesValues(s, lo / (1 - t), hi / (1 + t));
}

// Every standard set whose tolerance band passes at every corner.
void Standards(const ModelSpec& m, const ResistorRangeRequest& req, ResistorRange& out) {
  const bool two = m.design.circuit == Circuit::TwoCascade;
  const double lo1 = two ? out.r1Lo : out.range.lo.ohms, hi1 = two ? out.r1Hi : out.range.hi.ohms;
  const std::vector<double> second = two ? Inside(req.series, req.tolPct, out.r2Lo, out.r2Hi) : std::vector<double>{0};
  for (double r2 : second)
    for (double r1 : Inside(req.series, req.tolPct, lo1, hi1)) {
      std::vector<Resistor> r = Exact(m, r1, r2);
      for (Resistor& x : r) x.tolPct = req.tolPct;
      const WorstCase w = At(m, r);
      if (!w.pass()) continue;
      StandardSet set;
      set.ohms = two ? std::vector<double>{r1, r2} : std::vector<double>{r1};
      set.smallestMargin = w.smallestMargin();
      out.standards.push_back(std::move(set));
    }
  for (size_t i = 0; i < out.standards.size(); ++i)
    if (!out.chosen || out.standards[i].smallestMargin > out.standards[*out.chosen].smallestMargin) out.chosen = i;
}

}  // namespace

std::vector<Resistor> ChosenResistors(const ModelSpec& m, const ResistorRangeRequest& req, const ResistorRange& range) {
  if (!range.chosen) return {};
  const std::vector<double>& ohms = range.standards[*range.chosen].ohms;
  std::vector<Resistor> r = Exact(m, ohms[0], ohms.size() > 1 ? ohms[1] : 0);
  for (Resistor& x : r) x.tolPct = req.tolPct;
  return r;
}

ResistorRange RangeOfResistors(const ModelSpec& m, const ResistorRangeRequest& req) {
  ResistorRange out;
  if (m.design.circuit == Circuit::TwoCascade) {
    RegionOf(m, out);
  } else {
    const Ends e = EndsAt(m, 0);
    out.range = SliceOf(e, 0);
    out.exists = out.range.exists;
    if (!out.exists) out.needLo = e.lo, out.needHi = e.hi;
  }
  if (!out.exists) return out;
  Standards(m, req, out);
  if (out.chosen) out.figures = FiguresOf(m, ChosenResistors(m, req, out), m.design.UinNom, req.derating);
  return out;
}

}  // namespace velmora::design
