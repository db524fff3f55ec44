// The design check and the synthesis of the calculated design as the page
// shows them: the core's tables row by row and the plots as curves with
// their axes' ticks, all worded and rounded by the core.
#include "views.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "calc/calculation_info.h"
#include "calc/design.h"
#include "design/check_text.h"
#include "design/model.h"
#include "design/model_check.h"
#include "design/series.h"
#include "design/synthesis.h"
#include "design/synthesis_text.h"
#include "design/texts.h"
#include "design/ticks.h"
#include "design/worst_case.h"
#include "numbers/messages.h"
#include "numbers/number_text.h"

namespace velmora::web {

namespace {

namespace d = velmora::design;

// Ticks for a plot's axis, as many as fit a drawing a few hundred pixels wide.
constexpr int kTicks = 6;

// Turns one of the core's text tables into JSON, cells unchanged. A row's "pass" is optional, so
// the page has to tell three cases apart: true, false and no verdict at all.
json TableJson(const TextTable& t) {
  json rows = json::array();
  for (const TextRow& r : t.rows) {
    json row = {{"cells", r.cells}, {"borderline", r.borderline}};
    // The key is left out when the row has no verdict; writing false instead would show a plain
    // row as failed.
    if (r.pass) row["pass"] = *r.pass;
    rows.push_back(row);
  }
  return {{"title", t.title}, {"header", t.header}, {"rows", rows}};
}

// An axis from lo to hi rounded out to whole ticks, each with its text.
json AxisJson(double lo, double hi, const std::string& title, std::string_view sep) {
  const d::Range range = d::RoundedOut(lo, hi, kTicks);
  // The ticks are computed from the rounded range, not from lo and hi, so that they match the
  // "from" and "to" sent with them.
  const d::Ticks ticks = d::RoundTicks(range.lo, range.hi, kTicks);
  json marks = json::array();
  for (int i = 0; i < ticks.count; ++i) {
    // Each tick is computed from its index instead of by adding the step repeatedly, so rounding
    // errors don't pile up along the axis.
    const double v = ticks.first + i * ticks.step;
    marks.push_back({{"value", v}, {"text", FormatDecimal(v, ticks.decimals, sep)}});
  }
  return {{"title", title}, {"from", range.lo}, {"to", range.hi}, {"ticks", marks}};
}

// The running range of the values drawn along one axis. The any flag keeps the initial zeros out
// of it: taking 5 and then 3 gives 3 to 5, not 0 to 5. With nothing taken the range stays 0 to 0.
struct Extent {
  double lo = 0, hi = 0;
  bool any = false;
  void Take(double v) {
    lo = any ? std::min(lo, v) : v;
    hi = any ? std::max(hi, v) : v;
    any = true;
  }
};

// Builds the curves and gathers the extents of x and y in the same pass, so the axes can only be
// made once every point and the band have been taken.
json PlotJson(const d::Plot& p, const d::Operating& op, std::string_view sep) {
  Extent x, y;
  json curves = json::array();
  for (const d::Curve& c : p.curves) {
    json points = json::array();
    for (const d::Point& pt : c.points) {
      x.Take(pt.x);
      y.Take(pt.y);
      points.push_back({pt.x, pt.y});
    }
    curves.push_back({{"name", c.name}, {"dashed", c.dashed}, {"points", points}});
  }
  json out = {{"title", p.title}, {"tab", d::PlotTabName(p, op)}, {"curves", curves}};
  // The band widens the axis it lies on, so it stays within the drawing even where the curves
  // don't reach its edges.
  if (p.band) {
    (p.band->ofX ? x : y).Take(p.band->from);
    (p.band->ofX ? x : y).Take(p.band->to);
    out["band"] = {{"ofX", p.band->ofX}, {"from", p.band->from}, {"to", p.band->to}, {"name", p.band->name}};
  }
  out["x"] = AxisJson(x.lo, x.hi, p.xTitle, sep);
  out["y"] = AxisJson(y.lo, y.hi, p.yTitle, sep);
  return out;
}

// The model of the calculated design, or the calculation's message.
Outcome<d::ModelSpec> ModelOfRequest(CalculationKind kind, const json& request, std::string_view sep) {
  const json fields = request.value("fields", json::object());
  // The reader holds the local fields by reference, so it must not be kept beyond this call.
  const FieldReader reader = [&fields](Field f) {
    // Fields are keyed by their number as text, such as "12". A missing field reads as "0", and so
    // does one sent as a JSON number instead of a string.
    const auto it = fields.find(std::to_string(FieldNumber(f)));
    return it != fields.end() && it->is_string() ? it->get<std::string>() : std::string("0");
  };
  return d::ModelOfFields(kind, reader, sep);
}

// Accepts kinds 1 to 6. A missing kind counts as 0 and becomes None like any other value outside
// the range, which both views answer with a refusal.
CalculationKind KindOf(const json& request) {
  const int k = request.value("kind", 0);
  return k >= 1 && k <= 6 ? static_cast<CalculationKind>(k) : CalculationKind::None;
}

json Refusal(std::string_view message) { return {{"ok", false}, {"message", message}}; }

// The request carries a position in kAllSeries, the order in which Choices lists the names. The
// range is tested on the signed int before the cast, so -1 gives the default and not a huge index.
d::Series SeriesOf(const json& request) {
  const int s = request.value("series", static_cast<int>(d::kDefaultSeries));
  return s >= 0 && s < static_cast<int>(d::kAllSeries.size()) ? d::kAllSeries[static_cast<std::size_t>(s)]
                                                               : d::kDefaultSeries;
}

// Compares doubles exactly, so only a value equal to one of the offered tolerances is accepted;
// anything between two of them falls back to the default.
double ToleranceOf(const json& request) {
  const double t = request.value("tolerance", d::kDefaultTolerancePct);
  return std::find(d::kTolerances.begin(), d::kTolerances.end(), t) != d::kTolerances.end() ? t
                                                                                            : d::kDefaultTolerancePct;
}

// Both ends of 1 to 10 are allowed. A value outside is replaced by the default, not clamped: 12
// does not become 10.
double DeratingOf(const json& request) {
  const double k = request.value("derating", d::kDefaultDerating);
  return k >= 1 && k <= 10 ? k : d::kDefaultDerating;
}

}  // namespace

// The default series is sent as its enum value while the page picks by position, so the enum
// values must follow the order of kAllSeries.
json Choices(std::string_view sep) {
  json series = json::array();
  for (d::Series s : d::kAllSeries) series.push_back(d::SeriesName(s));
  json tolerances = json::array();
  for (double t : d::kTolerances) tolerances.push_back({{"value", t}, {"text", d::ToleranceChoiceText(t, sep)}});
  return {{"series", series},
          {"defaultSeries", static_cast<int>(d::kDefaultSeries)},
          {"tolerances", tolerances},
          {"defaultTolerance", d::kDefaultTolerancePct},
          {"defaultDerating", d::kDefaultDerating}};
}

// The check of the calculated design with the standard values the window
// starts with (each resistor's nearest in the chosen series) or those typed.
json DesignCheckView(const json& request, std::string_view sep) {
  const CalculationKind kind = KindOf(request);
  if (kind == CalculationKind::None) return Refusal(MessageText(msg::SIM_NOTHING_CALCULATED));
  const Outcome<d::ModelSpec> model = ModelOfRequest(kind, request, sep);
  if (!model.ok()) return Refusal(MessageText(model.failure));
  const d::ModelSpec& m = *model.result;
  const d::Operating& op = m.design;
  const d::Series series = SeriesOf(request);
  const double tolPct = ToleranceOf(request);
  const double derating = DeratingOf(request);
  const json typed = request.value("values", json::object());

  // texts gets an entry for every resistor, but choices only for those whose text could be read.
  // Their indices agree only while invalid is empty.
  std::vector<d::Choice> choices;
  std::vector<std::string> texts;
  std::vector<d::TypedValue> invalid;
  json resistors = json::array();
  for (std::size_t r = 0; r < op.exactR.size(); ++r) {
    const std::string name(op.resistorNames[r]);
    const std::optional<d::Neighbours> n = d::StandardNeighbours(op.exactR[r], series);
    json offered = json::array();
    if (n) offered = {d::PlainOhms(n->below, sep), d::PlainOhms(n->above, sep)};
    else offered = {d::PlainOhms(op.exactR[r], sep)};
    // Starts from the nearest standard value, or the exact one when the series has no neighbours
    // for it; a typed string then replaces it. Defaults go through ReadOhms too, so PlainOhms must
    // write what ReadOhms can read with the same separator.
    std::string text = n ? d::PlainOhms(n->Nearest(op.exactR[r]), sep) : d::PlainOhms(op.exactR[r], sep);
    if (const auto it = typed.find(name); it != typed.end() && it->is_string()) text = it->get<std::string>();
    const std::optional<double> ohms = d::ReadOhms(text, sep);
    // The check uses the value snapped to the series, while the page gets back the text as it was
    // entered.
    if (ohms) choices.push_back({d::SnapToStandard(*ohms, series), tolPct});
    else invalid.push_back({op.resistorNames[r], text});
    texts.push_back(text);
    resistors.push_back({{"name", name},
                         {"caption", d::ResistorCaption(op, r, sep)},
                         {"offered", offered},
                         {"value", text},
                         {"outside", n ? std::string() : d::OutsideSeriesText(op.exactR[r], sep)}});
  }
  const d::UinSource source = LoadVoltageGiven(kind) ? d::UinSource::Computed : d::UinSource::Given;
  json out = {{"ok", true},
              {"title", CalculationTitle(kind)},
              {"conditions", d::ConditionsLine(op, source, sep)},
              {"model", d::PhysicalModelText(op.circuit) + "\n" + d::ModelText(op.circuit)},
              {"ohmsHint", d::OhmsHint(sep)},
              {"resistors", resistors}};
  // The answer is still ok, with the resistors and the message but no check or plots, because the
  // steps below need one choice per resistor.
  if (!invalid.empty()) {
    out["invalid"] = d::InvalidValuesText(invalid, sep);
    return out;
  }
  const d::DesignCheck check = d::CheckDesign(op, choices, derating);
  const d::ModelCheck byModel = d::CheckByModel(m, choices, op.UinNom, derating);
  for (std::size_t r = 0; r < choices.size(); ++r)
    resistors[r]["candidates"] =
        TableJson(d::CandidateTable(m, choices, r, {series, tolPct, texts[r]}, derating, sep));
  // out holds a copy of resistors made before the candidates were added, so the list has to be
  // stored again.
  out["resistors"] = resistors;
  out["check"] = TableJson(d::CheckTable(op, check, byModel, {}, derating, sep));
  out["notes"] = d::CheckNotes(op, sep);
  out["secondCascade"] = d::SecondCascadeNote(op, sep);
  json plots = json::array();
  for (const d::Plot& p : d::DesignPlots(op, choices, sep)) plots.push_back(PlotJson(p, op, sep));
  out["plots"] = plots;
  return out;
}

// The synthesis of standard resistors (and Uвх.ном, when it is not given) for
// the calculated design, with its verdict, tables and the feasible region.
json SynthesisView(const json& request, std::string_view sep) {
  const CalculationKind kind = KindOf(request);
  if (kind == CalculationKind::None) return Refusal(MessageText(msg::SIM_NOTHING_CALCULATED));
  const Outcome<d::ModelSpec> model = ModelOfRequest(kind, request, sep);
  if (!model.ok()) return Refusal(MessageText(model.failure));
  // Only 1 selects MaxMargin; a missing objective or any other number means MinUin.
  const d::Objective objective = request.value("objective", 0) == 1 ? d::Objective::MaxMargin : d::Objective::MinUin;
  const d::SynthesisRequest req =
      d::RequestFor(kind, *model.result, SeriesOf(request), ToleranceOf(request), DeratingOf(request), objective);
  const d::Synthesis s = d::Synthesize(*model.result, req);
  const d::SynthesisText text = d::DescribeSynthesis(*model.result, req, s, sep);
  json tables = json::array();
  for (const TextTable& t : text.tables) tables.push_back(TableJson(t));
  const d::RegionPlot region = d::RegionPlotOf(*model.result, req, s, sep);
  json runs = json::array();
  // Both extents are shared by the runs, the points, the limit and the choice, so the axes are
  // built last, after all of these have been taken.
  Extent x, y;
  x.Take(region.xFrom);
  x.Take(region.xTo);
  for (const auto& run : region.runs) {
    json points = json::array();
    for (const d::RegionBandPoint& p : run) {
      y.Take(p.lo);
      y.Take(p.hi);
      points.push_back({p.ohms, p.lo, p.hi});
    }
    runs.push_back(points);
  }
  // Besides converting the points it widens x and y, so it must run before the axes are made.
  auto pointsOf = [&](const std::vector<d::RegionPoint>& pts) {
    json a = json::array();
    for (const d::RegionPoint& p : pts) {
      x.Take(p.x);
      y.Take(p.y);
      a.push_back({p.x, p.y});
    }
    return a;
  };
  json plot = {{"title", region.title}, {"map", region.map}, {"runs", runs}, {"bandName", region.bandName},
               {"pass", pointsOf(region.pass)}, {"fail", pointsOf(region.fail)},
               {"passName", region.passName}, {"failName", region.failName}};
  // The limit counts towards the y range, so its line is inside the drawing even when no point
  // comes near it.
  if (region.limit) {
    y.Take(*region.limit);
    plot["limit"] = *region.limit;
    plot["limitName"] = region.limitName;
  }
  if (region.choice) {
    x.Take(region.choice->x);
    y.Take(region.choice->y);
    plot["choice"] = {region.choice->x, region.choice->y};
    plot["choiceName"] = region.choiceName;
  }
  if (!y.any) y.Take(0);
  plot["x"] = AxisJson(x.lo, x.hi, region.xTitle, sep);
  plot["y"] = AxisJson(y.lo, y.hi, region.yTitle, sep);
  // An infeasible result is still ok: true; "feasible" carries the verdict, and ok: false is kept
  // for requests that gave no model.
  return {{"ok", true},
          {"title", CalculationTitle(kind)},
          {"headline", text.headline},
          {"feasible", s.feasible},
          {"tables", tables},
          {"binding", text.binding},
          {"plot", plot}};
}

}  // namespace velmora::web
