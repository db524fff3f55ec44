// For the start-up benchmark only: with the environment variable
// VELMORA_QUIT_WHEN_SHOWN set (to anything), the program ends as soon as its
// main window has been mapped and painted once, so that a script can measure
// the whole start-up of the process. Without it nothing changes.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace velmora {

class QuitWhenExposed : public QObject {
 public:
  using QObject::QObject;

 protected:
  // Seen before the window handles the event, so the loop ends only after the
  // window has painted this first exposure.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) QCoreApplication::exit(0);
    return false;
  }
};

// Call after show(), which makes the native window.
inline void QuitWhenShownIfAsked(QWidget& window) {
  if (qEnvironmentVariableIsSet("VELMORA_QUIT_WHEN_SHOWN") && window.windowHandle())
    window.windowHandle()->installEventFilter(new QuitWhenExposed(window.windowHandle()));
}

}  // namespace velmora
