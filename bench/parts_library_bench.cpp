// The parts library window with 100 000 of the user's own parts: opening it
// (reading the file, the model, the sorted view) and filtering it by text and
// by voltage. Reports time and how far opening raised the resident memory at
// its peak above what was resident before (open_MB). Reports only.
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <string>

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include "parts_library/parts_library_dialog.h"
#include "fake_platform.h"
#include "report/report_file.h"

namespace {

using velmora::parts::Part;

constexpr int kRows = 100000;

// A line of /proc/self/status in MB ("VmHWM:": the peak since the last reset).
double StatusMegabytes(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::stod(line.substr(std::strlen(key))) / 1024.0;
  return 0;
}

// Starts a new peak from the memory resident now.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// A user's file of Zener diodes and tubes with the cells a real one has.
const QString& UserFile() {
  static QTemporaryDir dir;
  static const QString file = [] {
    std::vector<Part> parts;
    parts.reserve(kRows);
    for (int k = 0; k < kRows; ++k) {
      Part p;
      p.kind = k % 10 == 0 ? velmora::parts::PartKind::Tube : velmora::parts::PartKind::Zener;
      p.name = "Д" + std::to_string(800 + k % 200) + "-" + std::to_string(k);
      p.series = "Серия " + std::to_string(k % 50);
      p.uNom = 2.0f + static_cast<float>(k % 1000) * 0.15f;
      p.izMin = 1.0f + static_cast<float>(k % 7);
      p.izMax = 40.0f + static_cast<float>(k % 90);
      p.pmax = 0.25f * static_cast<float>(1 + k % 4);
      p.rd = 5.0f + static_cast<float>(k % 30);
      p.tcMin = -0.05f;
      p.tcMax = 0.09f;
      p.package = "DO-35";
      p.source = "справочник, с. " + std::to_string(k % 400);
      p.confidence = "medium";
      parts.push_back(std::move(p));
    }
    const QString name = dir.filePath("parts.csv");
    velmora::WriteFileReplacing(QFile::encodeName(name).toStdString(), velmora::parts::WritePartsCsv(parts));
    return name;
  }();
  return file;
}

void BM_OpenLibrary(benchmark::State& state) {
  FakePlatform platform;
  const QString file = UserFile();
  double added = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ResetPeak();
    const double before = StatusMegabytes("VmRSS:");
    state.ResumeTiming();
    PartsLibraryDialog library(platform, file);
    library.show();
    QCoreApplication::processEvents();
    if (library.Parts().size() < kRows) state.SkipWithError("the file was not read whole");
    added = std::max(added, StatusMegabytes("VmHWM:") - before);
  }
  state.counters["open_MB"] = added;
}
BENCHMARK(BM_OpenLibrary)->Unit(benchmark::kMillisecond)->Iterations(3);

// One filter typed and cleared again: the view follows each change.
void BM_Filter(benchmark::State& state) {
  FakePlatform platform;
  PartsLibraryDialog library(platform, UserFile());
  library.show();
  QCoreApplication::processEvents();
  auto* field = library.findChild<QLineEdit*>(state.range(0) == 0 ? "Filter_text" : "Filter_u_from");
  const QString value = state.range(0) == 0 ? QString::fromUtf8("д812") : QStringLiteral("100");
  size_t shown = 0;
  for (auto _ : state) {
    field->setText(value);
    QCoreApplication::processEvents();
    shown = library.ShownParts().size();
    field->clear();
    QCoreApplication::processEvents();
  }
  state.counters["shown"] = static_cast<double>(shown);
}
BENCHMARK(BM_Filter)->Arg(0)->Arg(1)->ArgName("text0_voltage1")->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
