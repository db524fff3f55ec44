// Start-up. Commands that need no display (--help, --version, --batch) are
// told by a look at the arguments and served in a core application, before
// any window system is asked for. Everything else goes to QApplication
// first, which takes Qt's own options (-style, -platform, -reverse, ...) out
// of the arguments; the same parser then reads what is left, and the title,
// Qt's Russian texts, the main window and the event loop follow.
#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QTranslator>

#include <exception>
#include <iostream>
#include <new>
#include <optional>
#include <string_view>

#include "main_window/Unit_Base_window.h"
#include "files/batch.h"
#include "main_window/form.h"
#include "main_window/menu_bar_style.h"
#include "numbers/messages.h"
#include "shared/platform.h"
#include "shared/settings_file_guard.h"
#include "quit_when_shown.h"
#include "velmora/config.h"

namespace {

QString Text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The program's options, the same for both ways of starting.
struct Options {
  QCommandLineOption batch{"batch", "Выполнить задание из файла JSON без окна.", "IN.json"};
  QCommandLineOption out{"out", "Записать ответ в файл JSON (иначе в стандартный вывод).", "OUT.json"};
  QCommandLineOption simulate{"simulate", "Промоделировать подобранный проект в ngspice во всех углах."};
};

// The application title names the program on the taskbar (WM_CLASS) and
// captions the message boxes. It is not set as Qt's display name, which
// would be appended to the main window's caption.
void Describe(QCommandLineParser& parser, const Options& o) {
  QCoreApplication::setApplicationName(Text(velmora::kApplicationTitle));
  QCoreApplication::setApplicationVersion(Text(velmora::config::kVersion));
  parser.setApplicationDescription("Расчёт параметрических стабилизаторов напряжения.");
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addOption(o.batch);
  parser.addOption(o.out);
  parser.addOption(o.simulate);
  parser.addPositionalArgument("FILE", "Открыть файл проекта (*.velmora).", "[FILE]");
}

// Whether the command line asks for something served without a display.
bool WithoutDisplay(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--") break;  // file names follow
    if (a == "--batch" || a.starts_with("--batch=") || a == "--help" || a == "--help-all" || a == "-h" ||
        a == "-?" || a == "--version" || a == "-v")
      return true;
  }
  return false;
}

// Qt's -style option, or its variable, names the style to use.
bool StyleChosen(int argc, char* argv[]) {
  if (!qEnvironmentVariableIsEmpty("QT_STYLE_OVERRIDE")) return true;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--") break;
    if (a == "-style" || a == "--style" || a.starts_with("-style=") || a.starts_with("--style=")) return true;
  }
  return false;
}

// --help and --version print and end the program inside process().
int ServeWithoutDisplay(int argc, char* argv[]) {
  QCoreApplication core(argc, argv);
  QCommandLineParser parser;
  const Options o;
  Describe(parser, o);
  parser.process(core);
  std::optional<std::string> outPath;
  if (parser.isSet(o.out)) outPath = parser.value(o.out).toLocal8Bit().toStdString();
  try {
    return velmora::files::RunBatch(parser.value(o.batch).toLocal8Bit().toStdString(), outPath,
                                    parser.isSet(o.simulate), std::cout, std::cerr);
  } catch (const std::bad_alloc&) {
    std::cerr << velmora::MessageText(velmora::msg::OUT_OF_MEMORY) << "\n";
    return 1;
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  if (WithoutDisplay(argc, argv)) return ServeWithoutDisplay(argc, argv);
  const bool styleChosen = StyleChosen(argc, argv);
  QApplication app(argc, argv);
  QCommandLineParser parser;
  const Options o;
  Describe(parser, o);
  parser.process(app);
  const QString designFile = parser.positionalArguments().value(0);
  try {
    // Fusion unless the user chose a style; either way with the menu bar's glyphs.
    app.setStyle(new MenuBarGlyphStyle(QStyleFactory::create(styleChosen ? app.style()->name() : "Fusion")));

    app.setFont(WindowFont());

    // Standard buttons and dialogs speak Russian.
    QTranslator qtRussian;
    if (qtRussian.load(QLocale(QLocale::Russian), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
      app.installTranslator(&qtRussian);

    const SettingsFileGuard settingsFile;
    QtPlatform platform;
    TBase_window window(platform);
    // The main window is a form laid out for this font; a desktop that
    // hands every program its own font after start (qt6ct does) does not
    // reach it, while the other windows, laid out by Qt, follow the desktop.
    window.setFont(WindowFont());
    window.show();
    // A file that cannot be opened says so over the window, which stays empty.
    if (!designFile.isEmpty()) window.OpenDesignFile(designFile);
    if (!settingsFile.Refusal().isEmpty())
      QTimer::singleShot(0, &window, [&] { platform.ShowMessage(&window, app.applicationName(), settingsFile.Refusal()); });
    velmora::QuitWhenShownIfAsked(window);
    return app.exec();
  } catch (const std::bad_alloc&) {
    QMessageBox::critical(nullptr, app.applicationName(), Text(velmora::MessageText(velmora::msg::OUT_OF_MEMORY)));
  } catch (const std::exception& e) {
    // Anything that escapes is shown, and the program reports the failure.
    QMessageBox::critical(nullptr, app.applicationName(), QString::fromLocal8Bit(e.what()));
  } catch (...) {
    QMessageBox::critical(nullptr, app.applicationName(), QString());
  }
  return 1;
}
