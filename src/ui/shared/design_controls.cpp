// Pieces of the design windows (see design_controls.h).
#include "shared/design_controls.h"

#include <algorithm>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "design/series.h"
#include "shared/window_settings.h"

QLabel* NewStaleBanner(const QString& text, QWidget* parent) {
  auto* banner = new QLabel(text, parent);
  banner->setObjectName("Banner");
  banner->setWordWrap(true);
  banner->hide();
  return banner;
}

QHBoxLayout* LayOutUnderBanner(QWidget* window, QLabel* banner, QWidget* body) {
  auto* outer = new QVBoxLayout(window);
  outer->addWidget(banner);
  outer->addWidget(body, 1);
  auto* columns = new QHBoxLayout(body);
  columns->setContentsMargins(0, 0, 0, 0);
  return columns;
}

namespace d = velmora::design;

void FillSeriesBox(QComboBox* box) {
  for (d::Series s : d::kAllSeries) {
    const std::string_view name = d::SeriesName(s);
    box->addItem(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
  }
  const auto chosen = std::find(d::kAllSeries.begin(), d::kAllSeries.end(), d::kDefaultSeries);
  box->setCurrentIndex(static_cast<int>(chosen - d::kAllSeries.begin()));
}

void SetUpDeratingBox(QDoubleSpinBox* box) {
  box->setRange(d::kMinDerating, d::kMaxDerating);
  box->setSingleStep(0.5);
  box->setDecimals(1);
  box->setValue(d::kDefaultDerating);
}

QTableWidget* NewReadOnlyTable(QWidget* parent) {
  auto* t = new QTableWidget(parent);
  t->verticalHeader()->hide();
  t->setWordWrap(true);
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->setSelectionMode(QAbstractItemView::NoSelection);
  t->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  t->horizontalHeader()->setStretchLastSection(true);
  t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  return t;
}

void ColourByVerdict(QTableWidgetItem* item, const QPalette& palette, std::optional<bool> pass) {
  if (!pass) return;
  const RowColours colours = VerdictColours(palette, *pass);
  item->setBackground(colours.background);
  item->setForeground(colours.text);
}

void FitHeight(QTableWidget* t) {
  t->resizeRowsToContents();
  int h = t->horizontalHeader()->height() + 2 * t->frameWidth();
  for (int r = 0; r < t->rowCount(); ++r) h += t->rowHeight(r);
  t->setFixedHeight(h);
}
