// The simulation window (see simulation_window.h).
#include "simulation/simulation_window.h"

#include <QChart>
#include <QChartView>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QScatterSeries>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include "shared/design_charts.h"
#include <algorithm>
#include <cmath>

#include "shared/window_settings.h"
#include "numbers/messages.h"
#include "shared/platform.h"
#include "report/report_file.h"
#include "spice/netlist.h"
#include "spice/output.h"
#include "spice/runner.h"

namespace {

using namespace velmora::spice;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A run that never started, told by the core's own words.
QString FailureText(SpiceEnd end) {
  SpiceRun run;
  run.end = end;
  return Q(SpiceFailureText(run, SimulationWindow::TimeoutMs()));
}

QString JudgementText(Judgement j) {
  switch (j) {
    case Judgement::Pass:
      return "годен";
    case Judgement::Borderline:
      return "на границе";
    case Judgement::Fail:
      return "не годен";
  }
  return {};
}

// The window: the status above, the verdict table, the plot under it.
constexpr QSize kWindowSize(820, 780);
constexpr int kRowHeight = 22;  // one line of text a row
constexpr int kChartLowest = 260;

QString Number(double x, int decimals) { return QLocale().toString(x, 'f', decimals); }

}  // namespace

QString& SimulationWindow::Program() {
  static QString program = "ngspice";
  return program;
}

int& SimulationWindow::TimeoutMs() {
  static int ms = kSpiceTimeoutMs;
  return ms;
}

qsizetype SimulationWindow::KeptBytes() const { return keptBytes_; }

SimulationWindow::SimulationWindow(Platform& platform, const Design& design, QWidget* parent)
    : SimulationView(parent), platform_(platform), design_(design) {
  setObjectName("Simulation_window");
  setWindowTitle("Моделирование в SPICE");
  auto* layout = new QVBoxLayout(this);
  status_ = new QLabel("Моделирование в ngspice...", this);
  status_->setObjectName("Status");
  status_->setWordWrap(true);
  resistances_ = new QLabel(Q(ResistancesSource(design_, QLocale().decimalPoint().toStdString())), this);
  resistances_->setObjectName("Resistances");
  resistances_->setWordWrap(true);
  progress_ = new QProgressBar(this);
  progress_->setObjectName("Progress");
  progress_->setRange(0, static_cast<int>(SweepPlan(design_).size()));
  cancel_ = new QPushButton("Отмена", this);
  cancel_->setObjectName("Cancel");
  auto* row = new QHBoxLayout;
  row->addWidget(progress_, 1);
  row->addWidget(cancel_);
  const QStringList header{"Условия", "Величина", "Моделирование", "Расчёт", "Запас снизу", "Запас сверху", "Итог"};
  table_ = new QTableWidget(0, static_cast<int>(header.size()), this);
  table_->setObjectName("Results");
  table_->setHorizontalHeaderLabels(header);
  table_->verticalHeader()->hide();
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->verticalHeader()->setDefaultSectionSize(kRowHeight);
  chart_ = new QChartView(this);
  chart_->setObjectName("Chart");
  chart_->setRenderHint(QPainter::Antialiasing);
  chart_->setMinimumHeight(kChartLowest);
  layout->addWidget(status_);
  layout->addWidget(resistances_);
  layout->addLayout(row);
  layout->addWidget(table_, 1);
  layout->addWidget(chart_, 1);
  KeepGeometry(this, objectName(), kWindowSize);
  InstallWindowKeys(this, "spice.html");
  connect(cancel_, &QPushButton::clicked, this, &SimulationWindow::Cancel);
}

// The run ends within the runner's poll once asked to; what it posts back
// afterwards is dropped with this window.
SimulationWindow::~SimulationWindow() {
  cancelled_ = true;
  if (worker_.joinable()) worker_.join();
}

bool SimulationWindow::Running() const { return running_; }

bool SimulationWindow::Start() {
  const QString program = QStandardPaths::findExecutable(Program());
  if (program.isEmpty()) {
    Fail(FailureText(SpiceEnd::NotFound));
    return false;
  }
  const QString netlist = dir_.filePath("design.cir");
  if (!dir_.isValid() || velmora::WriteFileReplacing(QFile::encodeName(netlist).toStdString(), WriteNetlist(design_)) !=
                             velmora::SaveResult::Ok) {
    Fail("Не удалось записать схему для ngspice во временную папку.");
    return false;
  }
  SpiceRunOptions options;
  options.program = QFile::encodeName(program).toStdString();
  options.timeoutMs = TimeoutMs();
  options.cancel = &cancelled_;
  // Progress reaches the window as events; the bar only ever moves on.
  options.progress = [this](int sweeps) {
    QMetaObject::invokeMethod(
        this, [this, sweeps] { progress_->setValue(std::max(progress_->value(), std::min(sweeps, progress_->maximum()))); },
        Qt::QueuedConnection);
  };
  running_ = true;
  worker_ = std::thread([this, options, path = QFile::encodeName(netlist).toStdString()] {
    SpiceRun run = RunSpice(path, options);
    QMetaObject::invokeMethod(this, [this, run = std::move(run)] { OnFinished(run); }, Qt::QueuedConnection);
  });
  return true;
}

void SimulationWindow::Cancel() {
  if (Running()) cancelled_ = true;
}

void SimulationWindow::Fail(const QString& text) {
  status_->setText(text);
  cancel_->setEnabled(false);
  platform_.ShowMessage(
      this, QString::fromUtf8(velmora::kApplicationTitle.data(), qsizetype(velmora::kApplicationTitle.size())), text);
  emit Finished();
}

void SimulationWindow::OnFinished(const SpiceRun& run) {
  worker_.join();
  running_ = false;
  keptBytes_ = static_cast<qsizetype>(run.lines.size() + run.errors.size());
  cancel_->setEnabled(false);
  if (run.end == SpiceEnd::Cancelled) {
    status_->setText(Q(SpiceFailureText(run, TimeoutMs())));
    emit Finished();
    return;
  }
  if (run.end != SpiceEnd::Finished) {
    Fail(Q(SpiceFailureText(run, TimeoutMs())));
    return;
  }
  const velmora::Outcome<SimulationData> parsed = ParseSpiceOutput(design_, run.lines);
  if (!parsed) {
    Fail(Q(velmora::MessageText(parsed.failure)) + " " + Q(parsed.detail));
    return;
  }
  progress_->setValue(progress_->maximum());
  data_ = parsed.result;
  ShowVerdict(*parsed);
  Plot(*parsed);
  emit Finished();
}

namespace {

RowVerdict RowVerdictOf(Judgement j) {
  return j == Judgement::Pass         ? RowVerdict::Pass
         : j == Judgement::Borderline ? RowVerdict::Borderline
                                      : RowVerdict::Fail;
}

// A current or the load voltage at one corner: simulated, allowed, the
// margins both ways and the verdict.
QStringList WindowCheckCells(const Design& d, const CornerVerdict& cv, const WindowCheck& w) {
  const bool current = w.quantity == Quantity::ElementCurrent;
  const double k = current ? 1000 : 1;  // currents in mA
  // Four significant digits of the window's top: 20 mA shows 3 decimals,
  // a tube's 0,1 mA shows 5; volts to 0,1 mV, finer than the promised
  // range is shown, so a miss of a millivolt is seen.
  const int dec = current ? std::clamp(4 - static_cast<int>(std::floor(std::log10(w.allowed.hi * k))), 2, 6) : 4;
  const QString what = current ? "Ток " + Q(w.element) + ", мА" : "Напряжение нагрузки, В";
  const double u = w.largestUncertainty() * k;
  // The model's own uncertainty beside the figures it applies to.
  const QString spread = u > 0 ? " (± " + Number(u, dec) + ")" : QString();
  return {Q(CornerCaption(d, cv.corner)), what,
          Number(w.simulated.lo * k, dec) + " … " + Number(w.simulated.hi * k, dec) + spread,
          Number(w.allowed.lo * k, dec) + " … " + Number(w.allowed.hi * k, dec), Number(w.marginLow() * k, dec),
          Number(w.marginHigh() * k, dec), JudgementText(w.judgement())};
}

}  // namespace

void SimulationWindow::ShowVerdict(const SimulationData& simulated) {
  verdict_ = Evaluate(design_, simulated);
  for (const CornerVerdict& cv : verdict_->corners)
    for (const WindowCheck& w : cv.checks) AddVerdictRow(WindowCheckCells(design_, cv, w), w.judgement());
  if (verdict_->strike) {
    const StrikeVerdict& s = *verdict_->strike;
    AddVerdictRow({"Uвх.мин, Iн.макс", "Напряжение на лампе до разряда, В", Number(s.U, 1), "> " + Number(s.Uign, 1),
                   Number(s.margin(), 1), "", s.pass() ? "разряд возникнет" : "разряд не возникнет"},
                  s.pass() ? Judgement::Pass : Judgement::Fail);
  }
  ShowJudgement(verdict_->judgement());
}

void SimulationWindow::AddVerdictRow(const QStringList& cells, Judgement judgement) {
  const int r = table_->rowCount();
  table_->insertRow(r);
  const RowColours colours = VerdictColours(table_->palette(), RowVerdictOf(judgement));
  for (int c = 0; c < cells.size(); ++c) {
    auto* item = new QTableWidgetItem(cells[c]);
    item->setBackground(colours.background);
    item->setForeground(colours.text);
    table_->setItem(r, c, item);
  }
}

void SimulationWindow::ShowJudgement(Judgement judgement) {
  switch (judgement) {
    case Judgement::Pass:
      status_->setText("Моделирование в ngspice подтверждает расчёт.");
      break;
    case Judgement::Borderline:
      status_->setText(
          "Моделирование в ngspice выходит за пределы расчёта не больше, чем на погрешность модели "
          "стабилитрона (± в столбце «Моделирование»: разброс между её изломом и прямой rд расчёта); "
          "см. строки «на границе».");
      break;
    case Judgement::Fail:
      status_->setText(
          "Моделирование в ngspice выявило выход за пределы расчёта (см. строки «не годен»).");
      break;
  }
}

namespace {

// The current chart with its axes: supply voltage along x, mA up.
struct CurrentAxes {
  QChart* chart;
  QValueAxis* x;
  QValueAxis* y;
  void Attach(QAbstractSeries* s) const { AddOnAxes(chart, s, x, y); }
};

// The elements whose current is plotted, with the vector that carries it.
std::vector<std::pair<Vector, std::string>> PlottedElements(const Design& d) {
  using Elements = std::vector<std::pair<Vector, std::string>>;
  return d.tube                 ? Elements{{Vector::I1, "VL1"}}
         : d.zeners.size() == 2 ? Elements{{Vector::I1, "VD1"}, {Vector::I2, "VD2"}}
                                : Elements{{Vector::I1, "VD1"}};
}

// Each element's simulated current over the supply range at Tном, one
// series for each load extreme.
void AddSimulatedCurrents(const CurrentAxes& a, const Design& d, const SimulationData& simulated, PlotExtent& extent) {
  for (const auto& [vec, name] : PlottedElements(d)) {
    for (const SweepData& sd : simulated.sweeps) {
      if (sd.sweep.corner != Corner::Nominal ||
          (sd.sweep.kind != SweepKind::InputAtLoadMin && sd.sweep.kind != SweepKind::InputAtLoadMax))
        continue;
      auto* s = new QScatterSeries;
      s->setMarkerSize(6);
      s->setName(Q(name) + (sd.sweep.kind == SweepKind::InputAtLoadMin ? ", Iн.мин" : ", Iн.макс"));
      const auto& u = sd.at(Vector::Uin);
      const auto& i = sd.at(vec);
      for (std::size_t k = 0; k < u.size(); ++k) {
        s->append(u[k], i[k] * 1000);
        extent.AddY(i[k] * 1000);
      }
      a.Attach(s);
    }
  }
}

// A limit of an element's current, dashed across the supply range.
void AddWindowLine(const CurrentAxes& a, const Design& d, double I, const QString& name, QColor color,
                   PlotExtent& extent) {
  auto* l = new QLineSeries;
  l->setName(name);
  l->append(d.UinMin, I * 1000);
  l->append(d.UinMax, I * 1000);
  extent.AddY(I * 1000);
  QPen pen(Qt::DashLine);
  pen.setColor(color);
  l->setPen(pen);
  a.Attach(l);
}

// The current window of the tube, or of every Zener diode in its own colour.
void AddCurrentWindows(const CurrentAxes& a, const Design& d, PlotExtent& extent) {
  const QColor first(190, 0, 0), second(0, 70, 190);
  if (d.tube) {
    AddWindowLine(a, d, d.tube->Imin, "Iст.мин", first, extent);
    AddWindowLine(a, d, d.tube->Imax, "Iст.макс", first, extent);
    return;
  }
  const bool two = d.zeners.size() == 2;
  for (std::size_t k = 0; k < d.zeners.size(); ++k) {
    const QString of = two ? " " + Q(d.zeners[k].name) : QString();
    const QColor color = k == 0 ? first : second;
    AddWindowLine(a, d, d.zeners[k].Imin, "Iст.мин" + of, color, extent);
    AddWindowLine(a, d, d.zeners[k].Imax, "Iст.макс" + of, color, extent);
  }
}

}  // namespace

void SimulationWindow::Plot(const SimulationData& simulated) {
  // The element's current against the supply voltage at Tном, both load
  // extremes, with its window as two lines.
  auto* chart = new QChart;
  // Axis numbers with the user's decimal separator, as everywhere else.
  chart->setLocalizeNumbers(true);
  chart->setLocale(QLocale());
  chart->setTitle(design_.tube ? "Ток VL1 при Tном" : "Токи стабилитронов при Tном");
  auto* x = new QValueAxis;
  x->setTitleText("Uвх, В");
  auto* y = new QValueAxis;
  y->setTitleText("Ток, мА");
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  const CurrentAxes axes{chart, x, y};
  PlotExtent extent;
  AddSimulatedCurrents(axes, design_, simulated, extent);
  AddCurrentWindows(axes, design_, extent);
  const double lo = design_.UinMin, hi = design_.UinMax;
  const double pad = 0.08 * (extent.y1 - extent.y0) + 1e-9;
  const double xpad = 0.02 * (hi - lo) + 1e-9;
  SetRoundTicks(x, lo - xpad, hi + xpad, kMaxAxisTicks, false);
  SetRoundTicks(y, extent.y0 - pad, extent.y1 + pad, kMaxAxisTicks, true);
  chart->legend()->setAlignment(Qt::AlignRight);
  chart_->setChart(chart);
}
