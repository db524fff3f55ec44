// Pieces the design check and the synthesis windows share: the banner that
// says the main window's data have changed, the box for the resistors' power
// margin, and the read-only tables of verdicts as tall as their contents.
#pragma once

#include <optional>

#include <QString>

#include "numbers/text_table.h"

class QComboBox;
class QDoubleSpinBox;
class QHBoxLayout;
class QLabel;
class QPalette;
class QScrollArea;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

// Hidden until the data it speaks of change; each window gives it its colours.
QLabel* NewStaleBanner(const QString& text, QWidget* parent);

// The window's layout: the banner across the top, the body under it taking
// the rest; the body's columns go into the layout returned.
QHBoxLayout* LayOutUnderBanner(QWidget* window, QLabel* banner, QWidget* body);

// `content` in a column that scrolls up and down only: its texts wrap to the
// column's width (a table scrolls sideways itself), and the column is never
// narrower than the content's least width.
QScrollArea* NewColumnScroll(QWidget* content, QWidget* parent);

// The standard series, the default one chosen.
void FillSeriesBox(QComboBox* box);

// The margin of the resistors' power ratings, in half steps, from the default.
void SetUpDeratingBox(QDoubleSpinBox* box);

// A table the user reads but does not edit or select in, laid out from its
// font: each column as wide as its header and its cells (a long text wraps
// at forty characters, down to thirty to fit the table's width), the last
// one taking any width to spare, every row shown (the window scrolls up and
// down) and a horizontal scroll bar only when the columns are wider than the
// table still. It lays itself out again whenever its width changes; call
// FitToContents after filling it.
QTableWidget* NewReadOnlyTable(QWidget* parent);

// A row coloured by its verdict; a row without one keeps the table's colours.
void ColourByVerdict(QTableWidgetItem* item, const QPalette& palette, std::optional<bool> pass);

// Lays out a table made by NewReadOnlyTable for what it now holds.
void FitToContents(QTableWidget* table);

// Fills a table made by NewReadOnlyTable with the core's rows: its header,
// its cells, each row coloured by its verdict; then lays it out.
void FillTable(QTableWidget* table, const velmora::TextTable& rows);
