// The ranking of library parts (see part_ranking_panel.h).
#include "synthesis/part_ranking_panel.h"

#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QKeySequence>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

#include "parts/store.h"
#include "shared/design_controls.h"
#include "shared/window_settings.h"

namespace d = velmora::design;

namespace {
// Ranks library parts for a model and request and passes the parts of a chosen row on. The panel
// holds no model of its own: the pick button calls onPick, whose owner is expected to call Rank
// with its data. Rank keeps the result in ranking_ and fills the table from it, and
// Apply_partClick goes back from the table row to ranking_.best by index, so the two must change
// together and the table must keep the ranking's order.
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

PartRankingPanel::PartRankingPanel(QWidget* parent) : QWidget(parent) {
  setObjectName("Part_ranking");
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  auto* buttons = new QHBoxLayout;
  pick_ = new QPushButton("Подобрать стабилитрон", this);
  pick_->setObjectName("Pick_a_zener");
  pick_->setShortcut(QKeySequence("Ctrl+L"));
  pick_->setToolTip("Перебрать элементы справочника (и свои) для этих данных и показать лучшие с их проектами "
                    "(Ctrl+L)");
  apply_ = new QPushButton("Применить", this);
  apply_->setObjectName("Apply_part");
  apply_->setToolTip("Перенести выбранный элемент в исходные данные и подобрать проект с ним");
  apply_->setEnabled(false);
  buttons->addWidget(pick_);
  buttons->addWidget(apply_);
  buttons->addStretch(1);
  v->addLayout(buttons);
  headline_ = new QLabel(this);
  headline_->setObjectName("Ranking_headline");
  headline_->setWordWrap(true);
  headline_->hide();
  v->addWidget(headline_);
  table_ = NewReadOnlyTable(this);
  table_->setObjectName("Ranking");
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->hide();
  v->addWidget(table_);
  connect(pick_, &QPushButton::clicked, this, [this] { Pick_a_zenerClick(); });
  connect(apply_, &QPushButton::clicked, this, [this] { Apply_partClick(); });
  connect(table_, &QTableWidget::cellDoubleClicked, this, [this] { Apply_partClick(); });
  // The button follows the selection, so selecting a row in code, as Rank does, enables it too.
  connect(table_, &QTableWidget::itemSelectionChanged, this,
          [this] { apply_->setEnabled(!table_->selectedItems().isEmpty()); });
}

// Both sources are read anew at each call and nothing is kept. If the built-in table cannot be
// opened, the store is given an empty shipped list rather than failing.
std::vector<velmora::parts::Part> PartRankingPanel::LibraryParts() {
  std::vector<velmora::parts::Part> shipped;
  QFile file(":/parts/zeners.csv");
  if (file.open(QIODevice::ReadOnly)) shipped = velmora::parts::ParseParts(file.readAll().toStdString()).parts;
  return velmora::parts::PartsStore(UserPartsFile().toStdString()).Load(std::move(shipped)).parts;
}

void PartRankingPanel::Pick_a_zenerClick() {
  if (onPick) onPick();
}

void PartRankingPanel::Rank(velmora::CalculationKind kind, const d::ModelSpec& model, const d::SynthesisRequest& request) {
  ranking_ = d::RankParts(kind, model, request, LibraryParts());
  const std::string sep = QLocale().decimalPoint().toStdString();
  headline_->setText(Q(d::RankingHeadline(ranking_)));
  headline_->show();
  const velmora::TextTable t = d::RankingTable(model, ranking_, sep);
  FillTable(table_, t);
  // A row is chosen to be applied.
  for (int r = 0; r < table_->rowCount(); ++r)
    for (int c = 0; c < table_->columnCount(); ++c)
      if (QTableWidgetItem* item = table_->item(r, c)) item->setFlags(item->flags() | Qt::ItemIsSelectable);
  table_->setVisible(!t.rows.empty());
  // The first row is preselected, so the apply button can be pressed right after a ranking.
  if (!t.rows.empty()) table_->selectRow(0);
  // The column scrolls to show what was asked for.
  for (QWidget* p = parentWidget(); p; p = p->parentWidget())
    if (auto* scroll = qobject_cast<QScrollArea*>(p)) {
      // The headline and table may have just appeared; the content takes its new size first, or
      // the scroll would aim at the old layout.
      scroll->widget()->adjustSize();
      scroll->ensureWidgetVisible(table_->isVisible() ? static_cast<QWidget*>(table_) : headline_);
      break;
    }
}

void PartRankingPanel::Clear() {
  ranking_ = {};
  headline_->hide();
  table_->hide();
  table_->setRowCount(0);
  apply_->setEnabled(false);
}

void PartRankingPanel::Apply_partClick() {
  const int row = table_->currentRow();
  // With no current row currentRow() is -1; the upper bound keeps the index within the ranking
  // held now.
  if (row < 0 || row >= static_cast<int>(ranking_.best.size()) || !onApply) return;
  // The callback gets a reference into ranking_, which Rank and Clear replace, so it must copy the
  // parts before doing anything that leads to either.
  onApply(ranking_.best[static_cast<size_t>(row)].parts);
}
