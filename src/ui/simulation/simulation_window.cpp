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

#include "shared/window_settings.h"
#include "numbers/messages.h"
#include "shared/platform.h"
#include "report/report_file.h"
#include "spice/netlist.h"
#include "spice/output.h"
#include "spice/runner.h"
#include "spice/verdict_text.h"

namespace {

using namespace velmora::spice;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A run that never started, told by the core's own words.
QString FailureText(SpiceEnd end) {
  // All but the end reason stays at its defaults, so a refusal before the worker starts is worded
  // by the same core function that OnFinished uses.
  SpiceRun run;
  run.end = end;
  return Q(SpiceFailureText(run, SimulationWindow::TimeoutMs()));
}

// The window: the status above, the verdict table, the plot under it.
constexpr QSize kWindowSize(820, 780);
constexpr int kRowHeight = 22;  // one line of text a row
constexpr int kChartLowest = 260;

}  // namespace

// Returns a reference to one value shared by all windows; a name assigned through it is looked up
// at the next Start.
QString& SimulationWindow::Program() {
  static QString program = "ngspice";
  return program;
}

// One value for all windows. Start hands it to the runner, while the failure texts read it again
// when the run ends, so a change made during a run alters the wording but not the limit in force.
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
  // One step per planned sweep, the same unit in which the runner's progress callback counts.
  progress_->setRange(0, static_cast<int>(SweepPlan(design_).size()));
  cancel_ = new QPushButton("Отмена", this);
  cancel_->setObjectName("Cancel");
  auto* row = new QHBoxLayout;
  row->addWidget(progress_, 1);
  row->addWidget(cancel_);
  QStringList header;
  // The column count comes from the core's header, so ShowVerdict can place cells by index without
  // knowing what the columns are.
  for (const std::string& h : VerdictHeader()) header << Q(h);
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
  // The object name doubles as the settings key, so it has to be set before this call, and
  // changing it loses the stored geometry.
  KeepGeometry(this, objectName(), kWindowSize);
  InstallWindowKeys(this, "spice.html");
  connect(cancel_, &QPushButton::clicked, this, &SimulationWindow::Cancel);
}

// The run ends within the runner's poll once asked to; what it posts back
// afterwards is dropped with this window.
SimulationWindow::~SimulationWindow() {
  // The request must come before the join, which blocks until RunSpice returns. The join cannot be
  // left out: the worker uses members of this window, and destroying a joinable std::thread ends
  // the program. After OnFinished the thread is no longer joinable.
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
  // The folder is checked before anything is written to it. It is removed with dir_, after the
  // destructor has joined the worker, so the netlist outlasts the run that reads it.
  if (!dir_.isValid() || velmora::WriteFileReplacing(QFile::encodeName(netlist).toStdString(), WriteNetlist(design_)) !=
                             velmora::SaveResult::Ok) {
    Fail("Не удалось записать схему для ngspice во временную папку.");
    return false;
  }
  SpiceRunOptions options;
  options.program = QFile::encodeName(program).toStdString();
  options.timeoutMs = TimeoutMs();
  // A pointer to the atomic flag, not a copy, so that Cancel and the destructor reach a run
  // already under way.
  options.cancel = &cancelled_;
  // Progress reaches the window as events; the bar only ever moves on.
  options.progress = [this](int sweeps) {
    // Widgets may be touched only in the GUI thread, hence the queued call. With 10 sweeps
    // planned, a count of 12 shows as 10, and a later count of 4 leaves the bar at 10.
    QMetaObject::invokeMethod(
        this, [this, sweeps] { progress_->setValue(std::max(progress_->value(), std::min(sweeps, progress_->maximum()))); },
        Qt::QueuedConnection);
  };
  // Start and OnFinished both write this in the window's thread, so a plain bool is enough, unlike
  // cancelled_, which the worker reads.
  running_ = true;
  // The lambda holds its own copies of the options and the path, because Start returns while the
  // worker is still using them.
  worker_ = std::thread([this, options, path = QFile::encodeName(netlist).toStdString()] {
    SpiceRun run = RunSpice(path, options);
    // The run moves into the queued event, so its output is handled in the window's thread, where
    // the widgets may be changed.
    QMetaObject::invokeMethod(this, [this, run = std::move(run)] { OnFinished(run); }, Qt::QueuedConnection);
  });
  return true;
}

void SimulationWindow::Cancel() {
  // Only asks: the run ends later and OnFinished still follows. The guard matters because Start
  // does not clear the flag, so one set too early would stop the next run.
  if (Running()) cancelled_ = true;
}

// Emits Finished as well, so a listener hears of every failure; when the run cannot be started,
// that happens before Start returns false.
void SimulationWindow::Fail(const QString& text) {
  status_->setText(text);
  cancel_->setEnabled(false);
  platform_.ShowMessage(
      this, QString::fromUtf8(velmora::kApplicationTitle.data(), qsizetype(velmora::kApplicationTitle.size())), text);
  emit Finished();
}

void SimulationWindow::OnFinished(const SpiceRun& run) {
  // Posting this call was the worker's last act, so the join hardly waits.
  worker_.join();
  running_ = false;
  // Taken before the early returns, so cancelled and failed runs report their output size too.
  keptBytes_ = static_cast<qsizetype>(run.lines.size() + run.errors.size());
  cancel_->setEnabled(false);
  // Cancelling goes round Fail: the status line tells of it and no message is shown.
  if (run.end == SpiceEnd::Cancelled) {
    status_->setText(Q(SpiceFailureText(run, TimeoutMs())));
    emit Finished();
    return;
  }
  if (run.end != SpiceEnd::Finished) {
    Fail(Q(SpiceFailureText(run, TimeoutMs())));
    return;
  }
  // A run that ended normally may still have printed something unreadable; then data_ and verdict_
  // are left unset.
  const velmora::Outcome<SimulationData> parsed = ParseSpiceOutput(design_, run.lines);
  if (!parsed) {
    Fail(Q(velmora::MessageText(parsed.failure)) + " " + Q(parsed.detail));
    return;
  }
  progress_->setValue(progress_->maximum());
  // Stored before Finished is emitted, so a slot connected to it can already read Data().
  data_ = parsed.result;
  ShowVerdict(*parsed);
  Plot(*parsed);
  emit Finished();
}

namespace {

RowVerdict RowVerdictOf(const velmora::TextRow& row) {
  // Borderline is tested first, so such a row keeps its own tint whatever its pass value. A row
  // without a pass value that is not borderline is coloured as a fail.
  return row.borderline ? RowVerdict::Borderline : row.pass.value_or(false) ? RowVerdict::Pass : RowVerdict::Fail;
}

}  // namespace

void SimulationWindow::ShowVerdict(const SimulationData& simulated) {
  verdict_ = Evaluate(design_, simulated);
  const velmora::TextTable rows = VerdictTable(design_, *verdict_, QLocale().decimalPoint().toStdString());
  table_->setRowCount(static_cast<int>(rows.rows.size()));
  for (int r = 0; r < table_->rowCount(); ++r) {
    const velmora::TextRow& row = rows.rows[static_cast<size_t>(r)];
    const RowColours colours = VerdictColours(table_->palette(), RowVerdictOf(row));
    for (int c = 0; c < static_cast<int>(row.cells.size()); ++c) {
      auto* item = new QTableWidgetItem(Q(row.cells[static_cast<size_t>(c)]));
      item->setBackground(colours.background);
      item->setForeground(colours.text);
      // The table takes ownership of the item.
      table_->setItem(r, c, item);
    }
  }
  status_->setText(Q(VerdictSentence(verdict_->judgement())));
}

void SimulationWindow::Plot(const SimulationData& simulated) {
  // The element's current against the supply voltage at Tном, both load
  // extremes, with its window as two lines.
  const CurrentPlot plot = CurrentPlotOf(design_, simulated);
  auto* chart = new QChart;
  // Axis numbers with the user's decimal separator, as everywhere else.
  chart->setLocalizeNumbers(true);
  chart->setLocale(QLocale());
  chart->setTitle(Q(plot.title));
  auto* x = new QValueAxis;
  x->setTitleText(Q(plot.xTitle));
  auto* y = new QValueAxis;
  y->setTitleText(Q(plot.yTitle));
  // The axes join the chart before the series do, since Qt Charts attaches a series only to an
  // axis its chart already holds.
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  PlotExtent extent;
  for (const CurrentPoints& points : plot.simulated) {
    auto* s = new QScatterSeries;
    s->setMarkerSize(6);
    s->setName(Q(points.name));
    for (const auto& [u, i] : points.points) {
      s->append(u, i);
      // Points and limits both widen the extent, so a limit far from the simulated points is still
      // in view. The horizontal range needs no tracking: it comes from the plot's own supply
      // limits.
      extent.AddY(i);
    }
    AddOnAxes(chart, s, x, y);
  }
  // Each element's window dashed across the supply range, in its own colour.
  const QColor colours[] = {QColor(190, 0, 0), QColor(0, 70, 190)};
  for (const CurrentLimit& limit : plot.limits) {
    auto* l = new QLineSeries;
    l->setName(Q(limit.name));
    l->append(plot.UinMin, limit.mA);
    l->append(plot.UinMax, limit.mA);
    extent.AddY(limit.mA);
    QPen pen(Qt::DashLine);
    // Element 0 is red and element 1 blue; the cap keeps a higher index, say 3, inside the array
    // by giving it blue.
    pen.setColor(colours[std::min<size_t>(limit.element, 1)]);
    l->setPen(pen);
    AddOnAxes(chart, l, x, y);
  }
  const double lo = plot.UinMin, hi = plot.UinMax;
  // Eight per cent of the span on each side: currents from 5 to 25 get 1.6, so the ticks are
  // fitted to 3.4 to 26.6. The tiny constant keeps the range from collapsing when all values are
  // equal.
  const double pad = 0.08 * (extent.y1 - extent.y0) + 1e-9;
  const double xpad = 0.02 * (hi - lo) + 1e-9;
  SetRoundTicks(x, lo - xpad, hi + xpad, kMaxAxisTicks, false);
  SetRoundTicks(y, extent.y0 - pad, extent.y1 + pad, kMaxAxisTicks, true);
  chart->legend()->setAlignment(Qt::AlignRight);
  // The view takes ownership of the chart, and with it of the axes and series.
  chart_->setChart(chart);
}
