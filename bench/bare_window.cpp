// The yardstick of the start-up benchmark: an empty Qt main window of the
// program's size, started and ended the same way (see quit_when_shown.h).
#include <QApplication>
#include <QMainWindow>

#include "quit_when_shown.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QMainWindow window;
  // The program's main window as shown: client area, menu bar and status bar.
  window.setFixedSize(665, 477);
  window.show();
  velmora::QuitWhenShownIfAsked(window);
  return app.exec();
}
