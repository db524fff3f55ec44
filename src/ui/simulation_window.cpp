// The simulation window (see simulation_window.h).
#include "simulation_window.h"

#include <QChart>
#include <QChartView>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScatterSeries>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "window_settings.h"
#include "numbers/messages.h"
#include "platform.h"
#include "spice/netlist.h"
#include "spice/output.h"

namespace {

using namespace velmora::spice;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The switch has no default, so a compiler can warn about a corner left out; the empty string is
// for a value outside the listed ones.
QString CornerCaption(Corner c) {
  switch (c) {
    case Corner::Nominal:
      return "Tном";
    case Corner::ColdLowTc:
      return "Tмин, aст.мин";
    case Corner::ColdHighTc:
      return "Tмин, aст.макс";
    case Corner::HotLowTc:
      return "Tмакс, aст.мин";
    case Corner::HotHighTc:
      return "Tмакс, aст.макс";
  }
  return {};
}

// The default locale supplies the decimal separator, and the fixed format keeps trailing zeros:
// 0.5 with 3 decimals reads 0,500 where the separator is a comma.
QString Number(double x, int decimals) { return QLocale().toString(x, 'f', decimals); }

}  // namespace

// The reference is to a single static shared by all windows, so assigning through it changes what
// every later Start looks for.
QString& TSimulation_window::Program() {
  static QString program = "ngspice";
  return program;
}

TSimulation_window::TSimulation_window(Platform& platform, const Design& design, QWidget* parent)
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
  // OnOutput sets the bar to the number of sweep markers printed so far, so the planned number of
  // sweeps is its full length.
  progress_->setRange(0, static_cast<int>(SweepPlan(design_).size()));
  cancel_ = new QPushButton("Отмена", this);
  cancel_->setObjectName("Cancel");
  auto* row = new QHBoxLayout;
  row->addWidget(progress_, 1);
  row->addWidget(cancel_);
  // The cells that ShowVerdict passes to its `add` lambda must follow the order of these seven
  // columns.
  table_ = new QTableWidget(0, 7, this);
  table_->setObjectName("Results");
  table_->setHorizontalHeaderLabels(
      {"Условия", "Величина", "Моделирование", "Расчёт", "Запас снизу", "Запас сверху", "Итог"});
  table_->verticalHeader()->hide();
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->verticalHeader()->setDefaultSectionSize(22);
  chart_ = new QChartView(this);
  chart_->setObjectName("Chart");
  chart_->setRenderHint(QPainter::Antialiasing);
  chart_->setMinimumHeight(260);
  layout->addWidget(status_);
  layout->addWidget(resistances_);
  layout->addLayout(row);
  layout->addWidget(table_, 1);
  layout->addWidget(chart_, 1);
  // The window's object name serves as the key under which its geometry is kept, so it must
  // already be set here.
  KeepGeometry(this, objectName(), QSize(820, 780));
  InstallWindowKeys(this, "spice.html");
  connect(cancel_, &QPushButton::clicked, this, &TSimulation_window::Cancel);
}

TSimulation_window::~TSimulation_window() {
  if (process_) {
    // The connections go first, so that the kill does not call OnFinished or Fail on a window
    // being destroyed. The wait is limited to one second, so a process slow to die cannot hold up
    // closing for longer. The QProcess object itself is a child and is deleted with the window.
    process_->disconnect(this);
    process_->kill();
    process_->waitForFinished(1000);
  }
}

// Null until Start has got as far as creating the process. The starting state counts as running
// too, so a Cancel right after Start is not ignored.
bool TSimulation_window::Running() const { return process_ && process_->state() != QProcess::NotRunning; }

bool TSimulation_window::Start() {
  const QString program = QStandardPaths::findExecutable(Program());
  if (program.isEmpty()) {
    Fail(
        "Программа моделирования ngspice не найдена. Установите пакет Debian «ngspice» "
        "(sudo apt-get install ngspice) и повторите команду.");
    return false;
  }
  const QString netlist = dir_.filePath("design.cir");
  QFile file(netlist);
  // The tests run in order and stop at the first failure, so the file is not opened in a folder
  // that could not be created, nor written to when opening failed.
  if (!dir_.isValid() || !file.open(QIODevice::WriteOnly) ||
      file.write(QByteArray::fromStdString(WriteNetlist(design_))) < 0) {
    Fail("Не удалось записать схему для ngspice во временную папку.");
    return false;
  }
  // Closing flushes the buffered text, which has to be in the file before ngspice opens it by
  // name.
  file.close();
  process_ = new QProcess(this);
  // Kept apart because the output is parsed for sweeps, while the error text only goes into
  // failure messages.
  process_->setProcessChannelMode(QProcess::SeparateChannels);
  // All connections are made before the process starts, so that no signal is missed, one from a
  // failed start included.
  connect(process_, &QProcess::readyReadStandardOutput, this, &TSimulation_window::OnOutput);
  connect(process_, &QProcess::finished, this, &TSimulation_window::OnFinished);
  // QProcess emits no finished signal when the program fails to start, so that case must be told
  // here. Other errors are left out on purpose: a crash, or the kill in Cancel, is followed by
  // finished, and OnFinished reports it.
  connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
    if (e == QProcess::FailedToStart) Fail("Не удалось запустить ngspice.");
  });
  // -n: without the start-up script, which loads code models the netlist does not use.
  process_->start(program, {"-n", "-b", netlist});
  // True means that the launch was requested, not that ngspice is running; a launch that fails is
  // reported through errorOccurred.
  return true;
}

void TSimulation_window::Cancel() {
  if (!Running()) return;
  // Set before the kill, so that OnFinished sees it. A killed process does not exit normally and
  // would otherwise be reported as an ngspice error.
  cancelled_ = true;
  process_->kill();
}

void TSimulation_window::OnOutput() {
  output_ += process_->readAllStandardOutput();
  // Output arrives in arbitrary pieces, so the markers are counted afresh over all the text; one
  // split between two reads is found once its rest is there. Only a marker at the start of a line
  // counts, and the very first line has no newline before it, hence the extra one: "@sweep a", a
  // data line, then "@sweep b" gives 1 + 1 = 2.
  sweeps_ = static_cast<int>(output_.count("\n@sweep ") + (output_.startsWith("@sweep ") ? 1 : 0));
  progress_->setValue(sweeps_);
}

// Finished is emitted on failure too, so a listener is told even when Start gives up before any
// process exists.
void TSimulation_window::Fail(const QString& text) {
  status_->setText(text);
  cancel_->setEnabled(false);
  platform_.ShowMessage(
      this, QString::fromUtf8(velmora::kApplicationTitle.data(), qsizetype(velmora::kApplicationTitle.size())), text);
  emit Finished();
}

void TSimulation_window::OnFinished() {
  // Takes in what arrived after the last OnOutput, so that the parser gets the whole text.
  output_ += process_->readAllStandardOutput();
  // Trimmed, so that error output of nothing but blanks counts as empty and adds no stray line to
  // the messages.
  const QString err = QString::fromLocal8Bit(process_->readAllStandardError()).trimmed();
  cancel_->setEnabled(false);
  if (cancelled_) {
    status_->setText("Моделирование прервано.");
    emit Finished();
    return;
  }
  // The exit code has a meaning only after a normal exit, so the status is tested first. At most
  // 600 characters of the error text go into the message.
  if (process_->exitStatus() != QProcess::NormalExit || process_->exitCode() != 0) {
    Fail("ngspice завершился с ошибкой." + (err.isEmpty() ? QString() : "\n" + err.left(600)));
    return;
  }
  const ParsedOutput parsed = ParseSpiceOutput(design_, output_.toStdString());
  if (!parsed.data) {
    Fail("Вывод ngspice не удалось прочитать: " + Q(parsed.error) + (err.isEmpty() ? QString() : "\n" + err.left(600)));
    return;
  }
  progress_->setValue(progress_->maximum());
  // The data and the verdict are in place before Finished is emitted, so a connected slot can use
  // both.
  data_ = parsed.data;
  ShowVerdict(*parsed.data);
  Plot(*parsed.data);
  emit Finished();
}

void TSimulation_window::ShowVerdict(const SimulationData& data) {
  verdict_ = Evaluate(design_, data);
  auto add = [this](const QStringList& cells, bool pass) {
    // The row count before the insertion is the index of the new last row.
    const int r = table_->rowCount();
    table_->insertRow(r);
    for (int c = 0; c < cells.size(); ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      const RowColours colours = VerdictColours(table_->palette(), pass);
      item->setBackground(colours.background);
      item->setForeground(colours.text);
      table_->setItem(r, c, item);
    }
  };
  for (const CornerVerdict& cv : verdict_->corners) {
    for (const WindowCheck& w : cv.checks) {
      // Currents are converted from amperes to milliamperes, and their decimals follow the top of
      // the allowed window within 2 to 6: a top of 200 mA gives 4 - 2 = 2, while 2000 mA would
      // give 1 and is raised to 2. Load voltages have 3 decimals.
      const bool current = w.quantity == Quantity::ElementCurrent;
      const double k = current ? 1000 : 1;  // currents in mA
      // Four significant digits of the window's top: 20 mA shows 3 decimals,
      // a tube's 0,1 mA shows 5.
      const int dec = current ? std::clamp(4 - static_cast<int>(std::floor(std::log10(w.allowed.hi * k))), 2, 6) : 3;
      const QString what = current ? "Ток " + Q(w.element) + ", мА" : "Напряжение нагрузки, В";
      // Ranges and margins share one scale and one number of decimals, so the margins can be
      // checked against the ranges by eye.
      add({CornerCaption(cv.corner), what, Number(w.simulated.lo * k, dec) + " … " + Number(w.simulated.hi * k, dec),
           Number(w.allowed.lo * k, dec) + " … " + Number(w.allowed.hi * k, dec), Number(w.marginLow() * k, dec),
           Number(w.marginHigh() * k, dec), w.pass() ? "годен" : "не годен"},
          w.pass());
    }
  }
  // Present only in some verdicts. The check has a lower bound alone, so the allowed value is
  // written with ">" and the upper margin stays blank.
  if (verdict_->strike) {
    const StrikeVerdict& s = *verdict_->strike;
    add({"Uвх.мин, Iн.макс", "Напряжение на лампе до разряда, В", Number(s.U, 1), "> " + Number(s.Uign, 1),
         Number(s.margin(), 1), "", s.pass() ? "разряд возникнет" : "разряд не возникнет"},
        s.pass());
  }
  status_->setText(verdict_->pass() ? "Моделирование в ngspice подтверждает расчёт."
                                    : "Моделирование в ngspice выявило выход за пределы расчёта "
                                      "(см. строки «не годен»).");
}

void TSimulation_window::Plot(const SimulationData& data) {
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
  // Each pair holds the name of the current's vector in the sweep data and the label for the
  // legend. A tube is looked at first; without one, exactly two zeners give two entries and any
  // other number gives VD1 alone.
  const std::vector<std::pair<std::string, std::string>> elements =
      design_.tube                 ? std::vector<std::pair<std::string, std::string>>{{"i1", "VL1"}}
      : design_.zeners.size() == 2 ? std::vector<std::pair<std::string, std::string>>{{"i1", "VD1"}, {"i2", "VD2"}}
                                   : std::vector<std::pair<std::string, std::string>>{{"i1", "VD1"}};
  auto attach = [&](QXYSeries* s) {
    // The series must belong to the chart before it can be attached to the chart's axes.
    chart->addSeries(s);
    s->attachAxis(x);
    s->attachAxis(y);
  };
  double lo = design_.UinMin, hi = design_.UinMax;
  // The limits start inverted and far outside real currents, so the first value tracked sets both:
  // after 5 and then 12 they are 5 and 12.
  double ylo = 1e300, yhi = -1e300;
  auto track = [&](double v) {
    ylo = std::min(ylo, v);
    yhi = std::max(yhi, v);
  };
  for (const auto& [vec, name] : elements) {
    for (const SweepData& sd : data.sweeps) {
      // Keeps just the supply sweeps at the nominal corner and the two load extremes. Two elements
      // with both sweeps present give four series.
      if (sd.sweep.corner != Corner::Nominal ||
          (sd.sweep.kind != SweepKind::InputAtLoadMin && sd.sweep.kind != SweepKind::InputAtLoadMax))
        continue;
      auto* s = new QScatterSeries;
      s->setMarkerSize(6);
      s->setName(Q(name) + (sd.sweep.kind == SweepKind::InputAtLoadMin ? ", Iн.мин" : ", Iн.макс"));
      const auto& u = sd.at("uin");
      const auto& i = sd.at(vec);
      // Voltage and current are read in step, so the current vector must be at least as long as
      // the voltage one.
      for (std::size_t k = 0; k < u.size(); ++k) {
        s->append(u[k], i[k] * 1000);
        track(i[k] * 1000);
      }
      attach(s);
    }
  }
  // Draws a limit, given in amperes, as a level dashed line of two points across the supply range.
  // It is tracked like the points, so a limit that no point comes near still lies within the
  // vertical axis.
  auto window = [&](double I, const QString& name) {
    auto* l = new QLineSeries;
    l->setName(name);
    l->append(lo, I * 1000);
    l->append(hi, I * 1000);
    track(I * 1000);
    QPen pen(Qt::DashLine);
    pen.setColor(QColor(190, 0, 0));
    l->setPen(pen);
    attach(l);
  };
  if (design_.tube) {
    window(design_.tube->Imin, "Iст.мин");
    window(design_.tube->Imax, "Iст.макс");
  } else {
    // Without a tube the design must hold at least one zener, as back() on an empty vector is
    // undefined.
    window(design_.zeners.back().Imin, "Iст.мин");
    window(design_.zeners.back().Imax, "Iст.макс");
  }
  // For currents from 10 to 60 mA the margin is 0.08 * 50 = 4, so the axis runs from 6 to 64. The
  // added 1e-9 keeps the range from having zero width when all values are equal.
  const double pad = 0.08 * (yhi - ylo) + 1e-9;
  // A supply range of 200 to 250 V gets 1 V on each side, which keeps the end points off the
  // plot's edge.
  const double xpad = 0.02 * (hi - lo) + 1e-9;
  x->setRange(lo - xpad, hi + xpad);
  y->setRange(ylo - pad, yhi + pad);
  chart->legend()->setAlignment(Qt::AlignRight);
  // From here on the view owns the chart, along with its axes and series.
  chart_->setChart(chart);
}
