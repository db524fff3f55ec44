// Start-up: the command line, then the application title, Qt's own Russian
// texts, the main window and the event loop. --help, --version and --batch
// need no display: they are served before any window exists.
#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QStyleFactory>
#include <QTranslator>

#include <exception>
#include <iostream>
#include <optional>

#include "main_window/Unit_Base_window.h"
#include "files/batch.h"
#include "main_window/form.h"
#include "main_window/menu_bar_style.h"
#include "numbers/messages.h"
#include "shared/platform.h"
#include "quit_when_shown.h"
#include "velmora/config.h"

namespace {

QString Text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

struct CommandLine {
  std::optional<int> exitCode;  // set when the command is done without a window
  QString designFile;           // the optional file argument, for the window
};

// Parses the command line in a core application of its own, which is gone
// before the window's application starts.
CommandLine ServeCommandLine(int argc, char* argv[]) {
  QCoreApplication core(argc, argv);
  QCoreApplication::setApplicationName(Text(velmora::kApplicationTitle));
  QCoreApplication::setApplicationVersion(Text(velmora::config::kVersion));
  QCommandLineParser parser;
  parser.setApplicationDescription("Расчёт параметрических стабилизаторов напряжения.");
  parser.addHelpOption();
  parser.addVersionOption();
  const QCommandLineOption batch("batch", "Выполнить задание из файла JSON без окна.", "IN.json");
  const QCommandLineOption out("out", "Записать ответ в файл JSON (иначе в стандартный вывод).", "OUT.json");
  const QCommandLineOption simulate("simulate", "Промоделировать подобранный проект в ngspice во всех углах.");
  parser.addOption(batch);
  parser.addOption(out);
  parser.addOption(simulate);
  parser.addPositionalArgument("FILE", "Открыть файл проекта (*.velmora).", "[FILE]");
  parser.process(core);  // --help and --version print and end the program here
  CommandLine c;
  if (!parser.positionalArguments().isEmpty()) c.designFile = parser.positionalArguments().first();
  if (parser.isSet(batch)) {
    std::optional<std::string> outPath;
    if (parser.isSet(out)) outPath = parser.value(out).toLocal8Bit().toStdString();
    c.exitCode = velmora::files::RunBatch(parser.value(batch).toLocal8Bit().toStdString(), outPath,
                                          parser.isSet(simulate), std::cout, std::cerr);
  }
  return c;
}

}  // namespace

int main(int argc, char* argv[]) {
  const CommandLine command = ServeCommandLine(argc, argv);
  if (command.exitCode) return *command.exitCode;
  QApplication app(argc, argv);
  try {
    // The application title names the program on the taskbar (WM_CLASS) and
    // captions the message boxes. It is not set as Qt's display name, which
    // would be appended to the main window's caption.
    app.setApplicationName(QString::fromUtf8(velmora::kApplicationTitle.data(),
                                             static_cast<qsizetype>(velmora::kApplicationTitle.size())));
    app.setApplicationVersion(QString::fromUtf8(velmora::config::kVersion.data(),
                                                static_cast<qsizetype>(velmora::config::kVersion.size())));
    app.setStyle(new MenuBarGlyphStyle(QStyleFactory::create("Fusion")));

    app.setFont(WindowFont());

    // Standard buttons and dialogs speak Russian.
    QTranslator qtRussian;
    if (qtRussian.load(QLocale(QLocale::Russian), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
      app.installTranslator(&qtRussian);

    QtPlatform platform;
    TBase_window window(platform);
    // The main window is a form laid out for this font; a desktop that
    // hands every program its own font after start (qt6ct does) does not
    // reach it, while the other windows, laid out by Qt, follow the desktop.
    window.setFont(WindowFont());
    window.show();
    // A file that cannot be opened says so over the window, which stays empty.
    if (!command.designFile.isEmpty()) window.OpenDesignFile(command.designFile);
    velmora::QuitWhenShownIfAsked(window);
    return app.exec();
  } catch (const std::exception& e) {
    // Anything that escapes is shown, and the program reports the failure.
    QMessageBox::critical(nullptr, app.applicationName(), QString::fromLocal8Bit(e.what()));
  } catch (...) {
    QMessageBox::critical(nullptr, app.applicationName(), QString());
  }
  return 1;
}
