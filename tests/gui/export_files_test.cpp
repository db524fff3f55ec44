// The five exports besides the report (design sheet as PDF and HTML, plot as
// PNG and SVG, netlist) on real files: a named pipe without a reader, a full
// file system over an existing file, and the format the chosen filter names.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "main_window/Unit_Base_window.h"
#include "design_check/design_check_window.h"
#include "child_process.h"
#include "gui_test_main.h"
#include "main_window_fixture.h"
#include "numbers/messages.h"

namespace {

enum class Export { SheetPdf, SheetHtml, PlotPng, PlotSvg, Netlist };

QString Message(const char* id) { return QString::fromStdString(velmora::MessageText(velmora::MessageIdOf(id))); }

// The names in a folder, sorted.
QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray Read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void AddExportRows(const char* extension[5]) {
  const char* names[] = {"sheet pdf", "sheet html", "plot png", "plot svg", "netlist"};
  for (int e = 0; e < 5; ++e) QTest::newRow(names[e]) << e << QString(extension[e]);
}

}  // namespace

class ExportFilesTest : public QObject, MainWindowFixture {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> dir;
  QString mounted;

  DesignCheckWindow* Check() const { return static_cast<DesignCheckWindow*>(w->DesignCheckOnScreen()); }

  void Run(Export e) {
    switch (e) {
      case Export::SheetPdf: Check()->Save_sheet_pdfClick(); break;
      case Export::SheetHtml: Check()->Save_sheet_htmlClick(); break;
      case Export::PlotPng:
      case Export::PlotSvg: Check()->Save_plotClick(); break;
      case Export::Netlist: w->Export_for_SPICEClick(); break;
    }
  }

  // A file system of 64 KiB in `folder`, filled to the brim beside
  // `existing`; false where it cannot be mounted (no root).
  bool FullFileSystem(const QString& folder, const QString& existing) {
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k") != 0) return false;
    mounted = folder;
    std::ofstream(QFile::encodeName(existing).constData(), std::ios::binary) << "old content";
    std::ofstream filler(QFile::encodeName(QDir(folder).filePath("filler")).constData(), std::ios::binary);
    const std::string block(4096, 'f');
    for (int i = 0; i < 64 && filler; ++i) filler << block << std::flush;
    return true;
  }

 private slots:
  void init() {
    StartMainWindow();
    QVERIFY(OpenCheck(velmora::Circuit::OneCascade));
    dir = std::make_unique<QTemporaryDir>();
  }
  void cleanup() {
    w.reset();
    if (!mounted.isEmpty()) ::umount2(QFile::encodeName(mounted).constData(), MNT_DETACH);
    mounted.clear();
    dir.reset();
  }

  // Opening a pipe for writing waits for a reader; an export must not.
  void pipeWithoutReaderDoesNotHang_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("extension");
    const char* ext[] = {"pdf", "html", "png", "svg", "cir"};
    AddExportRows(ext);
  }
  void pipeWithoutReaderDoesNotHang() {
    QFETCH(int, command);
    QFETCH(QString, extension);
    const QString pipe = dir->filePath("pipe." + extension);
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    platform.saveName = pipe;
    const int rc = velmora::test::InChildWithin(20, [&] {
      Run(static_cast<Export>(command));
      return platform.messages.size() == 1 && platform.messages[0].text == Message("SAVE.CANNOT_CREATE") ? 0 : 1;
    });
    QVERIFY2(rc != -1, "the export waited for a reader");
    QCOMPARE(rc, 0);
    QCOMPARE(Entries(dir->path()), QStringList{"pipe." + extension});
  }

  // The file does not fit: the message says so, the old file is as it was
  // and nothing else is left beside it.
  void fullFileSystemKeepsTheOldFile_data() { pipeWithoutReaderDoesNotHang_data(); }
  void fullFileSystemKeepsTheOldFile() {
    QFETCH(int, command);
    QFETCH(QString, extension);
    const QString folder = dir->filePath("small");
    QVERIFY(QDir().mkpath(folder));
    const QString file = QDir(folder).filePath("old." + extension);
    if (!FullFileSystem(folder, file)) QSKIP("cannot mount a small tmpfs here (needs root)");
    platform.saveName = file;
    const qsizetype asked = platform.questions.size();
    Run(static_cast<Export>(command));
    QCOMPARE(platform.questions.size(), asked + 1);  // the overwrite question, answered Yes
    QCOMPARE(platform.messages.size(), 1);
    QCOMPARE(platform.messages[0].text, Message("SAVE.CANNOT_WRITE"));
    QCOMPARE(Read(file), QByteArray("old content"));
    QCOMPARE(Entries(folder), QStringList({"filler", "old." + extension}));
  }

  // A name typed without an extension gets the chosen filter's, and the
  // filter decides what is written; an extension typed names the format.
  void chosenFilterDecidesTheFormat_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filter");  // empty: the first, as the dialog opens
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("svg filter") << int(Export::PlotSvg) << "plot" << "Рисунок SVG (*.svg)" << "plot.svg"
                                << QByteArray("<?xml");
    QTest::newRow("png filter") << int(Export::PlotPng) << "plot" << "" << "plot.png" << QByteArray("\x89PNG");
    QTest::newRow("svg typed, png filter") << int(Export::PlotSvg) << "plot.SVG" << "" << "plot.SVG"
                                           << QByteArray("<?xml");
    QTest::newRow("pdf") << int(Export::SheetPdf) << "sheet" << "" << "sheet.pdf" << QByteArray("%PDF");
    QTest::newRow("html") << int(Export::SheetHtml) << "sheet" << "" << "sheet.html"
                          << QByteArray("<!DOCTYPE html>");
    QTest::newRow("htm typed") << int(Export::SheetHtml) << "sheet.htm" << "" << "sheet.htm"
                               << QByteArray("<!DOCTYPE html>");
    QTest::newRow("netlist, all files") << int(Export::Netlist) << "design" << "Все файлы (*.*)" << "design.cir"
                                        << QByteArray("* Velmora");
    QTest::newRow("netlist, own extension") << int(Export::Netlist) << "design.net" << "Все файлы (*.*)"
                                            << "design.net" << QByteArray("* Velmora");
  }
  void chosenFilterDecidesTheFormat() {
    QFETCH(int, command);
    QFETCH(QString, typed);
    QFETCH(QString, filter);
    QFETCH(QString, written);
    QFETCH(QByteArray, start);
    platform.saveName = dir->filePath(typed);
    platform.saveFilter = filter;
    Run(static_cast<Export>(command));
    QVERIFY(platform.messages.isEmpty());
    QCOMPARE(Entries(dir->path()), QStringList{written});
    QVERIFY(Read(dir->filePath(written)).startsWith(start));
  }

  // The desktop's own dialog: it opens in the start folder, and the filter
  // chosen in it, not a fixed default suffix, gives a bare name its extension.
  void desktopDialogGivesTheChosenFilter() {
    QtPlatform desktop;
    const QString start = desktop.SaveStartFolder();
    QString shownIn;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      shownIn = dialog->directory().absolutePath();
      dialog->selectNameFilter("Рисунок SVG (*.svg)");
      dialog->selectFile(dir->filePath("plot"));
      static_cast<QDialog*>(dialog)->accept();
    });
    const Platform::SaveChoice file = desktop.ChooseSaveFile(
        nullptr, {"Сохранить график", "Velmora график", "png", {"Рисунок PNG (*.png)", "Рисунок SVG (*.svg)"}});
    QCOMPARE(shownIn, start);
    QCOMPARE(file.path, dir->filePath("plot.svg"));
    QCOMPARE(file.filter, QString("Рисунок SVG (*.svg)"));
  }
};

VELMORA_GUI_TEST_MAIN(ExportFilesTest)
#include "export_files_test.moc"
