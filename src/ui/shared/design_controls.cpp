// Pieces of the design windows (see design_controls.h).
#include "shared/design_controls.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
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

// A column of long texts is at most this wide, in average characters of the
// table's font, before its texts wrap; narrower, down to the least, when the
// columns then fit the table's width.
constexpr int kWrapColumnChars = 40;
constexpr int kLeastWrapColumnChars = 30;
// Narrower columns are taken only while no row grows taller than this, in lines.
constexpr int kMostRowLines = 8;

// The lines the tallest row takes with its columns `widths` wide.
int TallestRowLines(const QTableWidget* t, const std::vector<int>& widths) {
  const QFontMetrics fm(t->font());
  const int margins = 2 * (t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1);
  int most = 0;
  for (int r = 0; r < t->rowCount(); ++r)
    for (int c = 0; c < t->columnCount(); ++c)
      if (const QTableWidgetItem* item = t->item(r, c)) {
        const QRect text = fm.boundingRect(QRect(0, 0, widths[c] - margins, 1 << 20), Qt::TextWordWrap, item->text());
        most = std::max(most, text.height() / fm.lineSpacing());
      }
  return most;
}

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
  const int room = t->width() - 2 * t->frameWidth();
  const int averageChar = t->fontMetrics().averageCharWidth();
  std::vector<int> natural, least;
  for (int c = 0; c < t->columnCount(); ++c) {
    natural.push_back(static_cast<const QAbstractItemView*>(t)->sizeHintForColumn(c));
    least.push_back(header->sectionSizeHint(c));
  }
  // Each column as wide as its contents up to `widest`, never narrower than its header.
  const auto widths = [&](int widest) {
    std::vector<int> w;
    for (size_t c = 0; c < natural.size(); ++c) w.push_back(std::max(least[c], std::min(natural[c], widest)));
    return w;
  };
  const auto sum = [](const std::vector<int>& w) { return std::accumulate(w.begin(), w.end(), 0); };
  // Narrower long columns rather than a scroll bar, down to the least and
  // while no row grows too tall; a table too wide even then scrolls.
  int widest = kWrapColumnChars * averageChar;
  while (sum(widths(widest)) > room && widest > kLeastWrapColumnChars * averageChar) widest -= averageChar;
  if (sum(widths(widest)) > room || TallestRowLines(t, widths(widest)) > kMostRowLines)
    widest = kWrapColumnChars * averageChar;
  const std::vector<int> w = widths(widest);
  for (int c = 0; c < t->columnCount(); ++c) header->resizeSection(c, w[c]);
  const int total = sum(w);
  // The room left over goes to the last column, whose texts then wrap less.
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

void FillTable(QTableWidget* t, const velmora::TextTable& rows) {
  QStringList header;
  for (const std::string& h : rows.header) header << QString::fromStdString(h);
  t->setColumnCount(static_cast<int>(header.size()));
  t->setHorizontalHeaderLabels(header);
  t->setRowCount(static_cast<int>(rows.rows.size()));
  for (int r = 0; r < t->rowCount(); ++r) {
    const velmora::TextRow& row = rows.rows[static_cast<size_t>(r)];
    for (int c = 0; c < static_cast<int>(row.cells.size()); ++c) {
      auto* item = new QTableWidgetItem(QString::fromStdString(row.cells[static_cast<size_t>(c)]));
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      ColourByVerdict(item, t->palette(), row.pass);
      t->setItem(r, c, item);
    }
  }
  FitToContents(t);
}

