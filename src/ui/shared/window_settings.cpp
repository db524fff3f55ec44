// Settings, window geometry, window keys and verdict colours.
#include "shared/window_settings.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <QPalette>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QStandardPaths>
#include <QWidget>

#include <algorithm>
#include <cmath>

std::unique_ptr<QSettings> ProgramSettings() {
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Velmora"),
                                     QStringLiteral("velmora"));
}

QString UserPartsFile() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/parts.csv");
}

namespace {

// Title bar and borders of a usual window manager; the frame is not known
// before the window is first shown.
constexpr int kFrameWidth = 16, kFrameHeight = 40;

QScreen* ScreenOf(const QWidget* window) {
  if (window && window->screen()) return window->screen();
  return QGuiApplication::primaryScreen();
}

// Writes the window's geometry back as it changes; a window restored to a
// place kept on another screen is moved onto its own when first shown, once
// its layout has given it its real size.
class GeometryKeeper : public QObject {
 public:
  GeometryKeeper(QWidget* window, QString key, bool restored)
      : QObject(window), window_(window), key_(std::move(key)), restored_(restored) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Show && restored_) {
      restored_ = false;
      KeepOnScreen(window_);
    }
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Close:
      case QEvent::Hide:
        if (watched == window_ && window_->isVisible())
          ProgramSettings()->setValue("geometry/" + key_, window_->saveGeometry());
        break;
      default: break;
    }
    return false;
  }

 private:
  QWidget* window_;
  QString key_;
  bool restored_;
};

// The help opener is the main window's; it outlives no main window.
std::function<void(const QString&)>& HelpOpener() {
  static std::function<void(const QString&)> opener;
  return opener;
}

double Luminance(const QColor& c) {
  const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

}  // namespace

QSize FitOnScreen(const QWidget* window, QSize preferred) {
  const QScreen* screen = ScreenOf(window);
  if (!screen) return preferred;
  const QSize room = screen->availableGeometry().size() - QSize(kFrameWidth, kFrameHeight);
  return preferred.boundedTo(room).expandedTo(window ? window->minimumSize() : QSize());
}

void KeepGeometry(QWidget* window, const QString& key, QSize preferred) {
  const QByteArray saved = ProgramSettings()->value("geometry/" + key).toByteArray();
  // restoreGeometry puts a window from a screen now gone back on one present;
  // a place kept on a larger screen is then moved wholly onto this one.
  const bool restored = !saved.isEmpty() && window->restoreGeometry(saved);
  window->resize(FitOnScreen(window, restored ? window->size() : preferred));
  window->installEventFilter(new GeometryKeeper(window, key, restored));
}

void KeepOnScreen(QWidget* window) {
  const QScreen* screen = ScreenOf(window);
  if (!screen) return;
  const QRect room = screen->availableGeometry();
  // The frame is known once the window is on screen; before, the usual one.
  const QRect frame = window->frameGeometry();
  const QSize outer = frame.size() == window->size() ? window->size() + QSize(kFrameWidth, kFrameHeight) : frame.size();
  // Along each axis where it fits: one larger than the screen stays put.
  const auto within = [](int at, int length, int from, int span) {
    return length > span ? at : std::clamp(at, from, from + span - length);
  };
  const int x = within(frame.left(), outer.width(), room.left(), room.width());
  const int y = within(frame.top(), outer.height(), room.top(), room.height());
  if (x != frame.left() || y != frame.top()) window->move(x, y);
}

void InstallWindowKeys(QWidget* window, const QString& helpPage) {
  auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), window);
  // With a drop-down list open, Esc is the list's: it closes only the list.
  QObject::connect(esc, &QShortcut::activated, window, [window] {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      popup->close();
      return;
    }
    window->close();
  });
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), window);
  QObject::connect(f1, &QShortcut::activated, window, [helpPage] { OpenHelpPage(helpPage); });
}

void SetHelpPageOpener(std::function<void(const QString& page)> opener) { HelpOpener() = std::move(opener); }

void OpenHelpPage(const QString& page) {
  if (HelpOpener()) HelpOpener()(page);
}

QColor BlendColours(const QColor& a, const QColor& b, double t) {
  return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                          static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                          static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

RowColours VerdictColours(const QPalette& palette, bool pass) {
  return VerdictColours(palette, pass ? RowVerdict::Pass : RowVerdict::Fail);
}

RowColours VerdictColours(const QPalette& palette, RowVerdict verdict) {
  const QColor base = palette.color(QPalette::Base), text = palette.color(QPalette::Text);
  const QColor hue = verdict == RowVerdict::Pass         ? QColor(40, 170, 60)
                     : verdict == RowVerdict::Borderline ? QColor(230, 160, 0)
                                                         : QColor(220, 50, 40);
  // The strongest tint that keeps the text readable; a palette whose own
  // text and base are too close gets its base back.
  for (double t : {0.25, 0.18, 0.12, 0.06}) {
    const QColor tinted = BlendColours(base, hue, t);
    if (ContrastRatio(tinted, text) >= 4.5) return {tinted, text};
  }
  return {base, text};
}
