// Pieces of the design windows (see design_controls.h).
#include "shared/design_controls.h"

#include <algorithm>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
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

QScrollArea* NewColumnScroll(QWidget* content, QWidget* parent) {
  auto* scroll = new QScrollArea(parent);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidget(content);
  scroll->setMinimumWidth(content->minimumSizeHint().width() + scroll->verticalScrollBar()->sizeHint().width());
  return scroll;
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

namespace {

// The widest a column of long texts grows before its texts wrap, in average
// characters of the table's font.
constexpr int kWrapColumnChars = 40;

// Lays its table out again when the table's width changes.
class TableFitter : public QObject {
 public:
  explicit TableFitter(QTableWidget* table) : QObject(table), table_(table) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == table_ && event->type() == QEvent::Resize &&
        static_cast<QResizeEvent*>(event)->oldSize().width() != table_->width())
      FitToContents(table_);
    return false;
  }

 private:
  QTableWidget* table_;
};

}  // namespace

QTableWidget* NewReadOnlyTable(QWidget* parent) {
  auto* t = new QTableWidget(parent);
  t->verticalHeader()->hide();
  t->setWordWrap(true);
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->setSelectionMode(QAbstractItemView::NoSelection);
  t->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  t->horizontalHeader()->setStretchLastSection(false);
  t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  t->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  t->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  t->installEventFilter(new TableFitter(t));
  return t;
}

void FitToContents(QTableWidget* t) {
  QHeaderView* header = t->horizontalHeader();
  const int widest = t->fontMetrics().averageCharWidth() * kWrapColumnChars;
  int total = 0;
  for (int c = 0; c < t->columnCount(); ++c) {
    const int content = static_cast<const QAbstractItemView*>(t)->sizeHintForColumn(c);
    const int width = std::max(header->sectionSizeHint(c), std::min(content, widest));
    header->resizeSection(c, width);
    total += width;
  }
  // The room left over goes to the last column, whose texts then wrap less.
  const int room = t->width() - 2 * t->frameWidth();
  const int last = t->columnCount() - 1;
  if (last >= 0 && total < room) header->resizeSection(last, header->sectionSize(last) + room - total);
  t->resizeRowsToContents();
  int h = header->height() + 2 * t->frameWidth();
  for (int r = 0; r < t->rowCount(); ++r) h += t->rowHeight(r);
  if (total > room) h += t->horizontalScrollBar()->sizeHint().height();
  t->setFixedHeight(h);
}

void ColourByVerdict(QTableWidgetItem* item, const QPalette& palette, std::optional<bool> pass) {
  if (!pass) return;
  const RowColours colours = VerdictColours(palette, *pass);
  item->setBackground(colours.background);
  item->setForeground(colours.text);
}

