// Start-up: the application title, Qt's own Russian texts, the main window
// and the event loop.
#include <QApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QStyleFactory>
#include <QTranslator>

#include <exception>

#include "Unit_Base_window.h"
#include "form.h"
#include "menu_bar_style.h"
#include "numbers/messages.h"
#include "platform.h"
#include "quit_when_shown.h"
#include "velmora/config.h"

int main(int argc, char* argv[]) {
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
