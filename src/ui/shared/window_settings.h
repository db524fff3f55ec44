// What the windows keep between runs and share as desktop citizens: the
// settings file, each window's size and place fitted to the screen, the keys
// every secondary window answers (Esc, F1) and the colours of verdict rows.
#pragma once

#include <QColor>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class QPalette;
class QSettings;
class QWidget;

// The program's settings in the user's configuration folder
// (~/.config/Velmora/velmora.ini on Linux).
std::unique_ptr<QSettings> ProgramSettings();

// The user's own parts (CSV) in the program's data folder, created on the
// first save.
QString UserPartsFile();

// Keys of the design choices kept between runs: the design check's series,
// tolerance and power margin, and the synthesis window's objective.
inline const QString kSeriesKey = QStringLiteral("designCheck/series");
inline const QString kToleranceKey = QStringLiteral("designCheck/tolerance");
inline const QString kDeratingKey = QStringLiteral("designCheck/derating");
inline const QString kObjectiveKey = QStringLiteral("synthesis/objective");

// The size a window of `preferred` size may take on the screen it will open
// on: its available area less the frame the window manager adds.
QSize FitOnScreen(const QWidget* window, QSize preferred);

// Gives `window` its size and place of the last run (or `preferred` the first
// time), never more than its screen shows, and writes them back whenever the
// window moves, resizes or closes.
void KeepGeometry(QWidget* window, const QString& key, QSize preferred);

// Moves `window` (its frame) wholly into its screen's free area along each
// axis where it fits; a window that lies within it stays where it is.
void KeepOnScreen(QWidget* window);

// Esc closes a secondary window (an open drop-down list first); F1 in it opens `helpPage` of the help.
void InstallWindowKeys(QWidget* window, const QString& helpPage);
// The main window opens help pages (the help window is its child); the
// secondary windows reach it through this.
void SetHelpPageOpener(std::function<void(const QString& page)> opener);
void OpenHelpPage(const QString& page);

// WCAG 2 contrast ratio of two opaque colours, 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);

// `a` mixed with `t` of `b` (0: a, 1: b), opaque.
QColor BlendColours(const QColor& a, const QColor& b, double t);

// A pass or fail row in the palette's own colours: the base tinted green or
// red, with the palette's text, at least 4.5:1 apart in light and dark themes.
struct RowColours {
  QColor background;
  QColor text;
};
RowColours VerdictColours(const QPalette& palette, bool pass);
// A miss inside the model's own uncertainty gets a tint of its own.
enum class RowVerdict { Pass, Borderline, Fail };
RowColours VerdictColours(const QPalette& palette, RowVerdict verdict);
