// Pieces the design check and the synthesis windows share: the banner that
// says the main window's data have changed, the box for the resistors' power
// margin, and the read-only tables of verdicts as tall as their contents.
#pragma once

#include <optional>

#include <QString>

class QComboBox;
class QDoubleSpinBox;
class QHBoxLayout;
class QLabel;
class QPalette;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

// Hidden until the data it speaks of change; each window gives it its colours.
QLabel* NewStaleBanner(const QString& text, QWidget* parent);

// The window's layout: the banner across the top, the body under it taking
// the rest; the body's columns go into the layout returned.
QHBoxLayout* LayOutUnderBanner(QWidget* window, QLabel* banner, QWidget* body);

// The standard series, the default one chosen.
void FillSeriesBox(QComboBox* box);

// The margin of the resistors' power ratings, in half steps, from the default.
void SetUpDeratingBox(QDoubleSpinBox* box);

// A table the user reads but does not edit or select in, without scroll bars
// (the window scrolls); the last column takes the rest of the width.
QTableWidget* NewReadOnlyTable(QWidget* parent);

// A row coloured by its verdict; a row without one keeps the table's colours.
void ColourByVerdict(QTableWidgetItem* item, const QPalette& palette, std::optional<bool> pass);

// Shows every row: the table is as tall as its contents.
void FitHeight(QTableWidget* table);
