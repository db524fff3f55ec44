// Start-up: the application title, Qt's own Russian texts, the main window
// and the event loop.
#include <QApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QStyleFactory>
#include <QTranslator>

#include <exception>

#include "Unit_Base_window.h"
#include "numbers/messages.h"
#include "platform.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  try {
    // The application title names the program on the taskbar (WM_CLASS) and
    // captions the message boxes. It is not set as Qt's display name, which
    // would be appended to the main window's caption.
    app.setApplicationName(QString::fromUtf8(velmora::kApplicationTitle.data(),
                                             static_cast<qsizetype>(velmora::kApplicationTitle.size())));
    app.setApplicationVersion("4.0.0.0");
    app.setStyle(QStyleFactory::create("Fusion"));

    QFont font;
    font.setFamilies({"MS Sans Serif", "Liberation Sans", "DejaVu Sans"});
    font.setPixelSize(11);
    app.setFont(font);

    // Standard buttons and dialogs speak Russian.
    QTranslator qtRussian;
    if (qtRussian.load(QLocale(QLocale::Russian), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
      app.installTranslator(&qtRussian);

    QtPlatform platform;
    TBase_window window(platform);
    window.show();
    return app.exec();
  } catch (const std::exception& e) {
    // Anything that escapes is shown, and the program reports the failure.
    QMessageBox::critical(nullptr, app.applicationName(), QString::fromLocal8Bit(e.what()));
  } catch (...) {
    QMessageBox::critical(nullptr, app.applicationName(), QString());
  }
  return 1;
}
