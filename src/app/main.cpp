// Start-up. Commands that need no display (--help, --version, --batch) are
// told by a look at the arguments and served in a core application, before
// any window system is asked for; Qt's own window options (-style,
// -platform, -reverse, ...) mean nothing there and are set aside. Everything
// else goes to QApplication first, which takes those options out of the
// arguments itself. Either way Qt's Russian texts are loaded before the
// parser reads what is left, so its help and its complaints speak Russian;
// the title, the main window and the event loop follow.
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
#include <vector>

#include "main_window/Unit_Base_window.h"
#include "batch.h"
#include "main_window/form.h"
#include "main_window/menu_bar_style.h"
#include "numbers/messages.h"
#include "shared/platform.h"
#include "shared/settings_file_guard.h"
#include "quit_when_shown.h"
#include "velmora/config.h"

namespace {

QString Text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The help's description: what the program does and the keys of its window.
constexpr std::string_view kDescription =
    "Расчёт параметрических стабилизаторов напряжения.\n"
    "\n"
    "Клавиши главного окна:\n"
    "  Ctrl+A...Ctrl+F     шесть расчётов (с пунктом «Стандартные клавиши правки\n"
    "                      в полях ввода» меню «Опции» — Ctrl+1...Ctrl+6, а Del,\n"
    "                      Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+X, Ctrl+Z правят поле)\n"
    "  Del                 очистка данных (Shift+Del со стандартными клавишами)\n"
    "  Ctrl+R              проверка проекта\n"
    "  Ctrl+G              подбор проекта\n"
    "  Ctrl+M              моделирование в SPICE\n"
    "  Ctrl+O              открыть проект\n"
    "  Ctrl+Shift+S        сохранить проект (в его файл)\n"
    "  Ctrl+Alt+S          сохранить проект как...\n"
    "  Ctrl+S              сохранить отчёт (исходные данные и результаты)\n"
    "  Ctrl+Shift+C        копировать исходные данные и результаты\n"
    "  Ctrl+L              библиотека компонентов\n"
    "  F4, F5, F6          примеры\n"
    "  F1, Ctrl+F1         справка, о программе\n"
    "  Ctrl+Q              выход (несохранённый проект — с вопросом)";

// Qt's options of the window system, with and without a value: in a run
// without a window they are accepted and set aside, as QApplication takes
// them out of a run with one.
constexpr std::string_view kQtValueOptions[] = {"style", "stylesheet", "platform", "platformpluginpath",
                                                "platformtheme", "plugin", "qwindowgeometry", "geometry",
                                                "qwindowicon", "icon", "qwindowtitle", "title", "session",
                                                "display", "name"};
constexpr std::string_view kQtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// Whether argv[i] is one of Qt's options; `takesNext` when its value is the
// next argument.
bool IsQtOption(std::string_view a, bool& takesNext) {
  takesNext = false;
  if (!a.starts_with('-')) return false;
  a.remove_prefix(a.starts_with("--") ? 2 : 1);
  const size_t eq = a.find('=');
  const std::string_view name = a.substr(0, eq);
  for (std::string_view o : kQtFlagOptions)
    if (name == o && eq == std::string_view::npos) return true;
  for (std::string_view o : kQtValueOptions)
    if (name == o) {
      takesNext = eq == std::string_view::npos;
      return true;
    }
  return false;
}

// The arguments without Qt's window options, up to a "--" after which file
// names follow.
std::vector<char*> WithoutQtOptions(int argc, char* argv[]) {
  std::vector<char*> kept{argv[0]};
  bool files = false;
  for (int i = 1; i < argc; ++i) {
    bool takesNext = false;
    if (!files && IsQtOption(argv[i], takesNext)) {
      if (takesNext) ++i;
      continue;
    }
    if (std::string_view(argv[i]) == "--") files = true;
    kept.push_back(argv[i]);
  }
  kept.push_back(nullptr);
  return kept;
}

// Qt's own texts (the parser's help and complaints, standard buttons and
// dialogs) in Russian, from Qt's translations when they are installed.
void SpeakRussian(QCoreApplication& app, QTranslator& qtRussian) {
  if (qtRussian.load(QLocale(QLocale::Russian), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    app.installTranslator(&qtRussian);
}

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
  parser.setApplicationDescription(Text(kDescription));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addOption(o.batch);
  parser.addOption(o.out);
  parser.addOption(o.simulate);
  parser.addPositionalArgument("ФАЙЛ", "Открыть файл проекта (*.velmora).", "[ФАЙЛ]");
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
  std::vector<char*> args = WithoutQtOptions(argc, argv);
  int count = static_cast<int>(args.size()) - 1;
  QCoreApplication core(count, args.data());
  QTranslator qtRussian;
  SpeakRussian(core, qtRussian);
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
  QTranslator qtRussian;
  SpeakRussian(app, qtRussian);
  QCommandLineParser parser;
  const Options o;
  Describe(parser, o);
  parser.process(app);
  const QString designFile = parser.positionalArguments().value(0);
  try {
    // Fusion unless the user chose a style; either way with the menu bar's glyphs.
    app.setStyle(new MenuBarGlyphStyle(QStyleFactory::create(styleChosen ? app.style()->name() : "Fusion")));

    app.setFont(WindowFont());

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
