// The parts library's rows as table cells (see parts_table_model.h).
#include "parts_library/parts_table_model.h"

#include <QLocale>

#include "parts/library_text.h"

using velmora::parts::LibraryColumns;
using velmora::parts::Part;

namespace {

// Serves a table view straight from a list of parts and a shipped count, both held by reference,
// so both must outlive the model. Nothing is stored per cell: each text is made when the view asks
// for it, with the decimal separator that Reset keeps. A change of the list is not noticed by
// itself, so Reset has to follow it before the view relies on the new rows.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

PartsTableModel::PartsTableModel(const std::vector<Part>& parts, const size_t& shipped, QObject* parent)
    : QAbstractTableModel(parent), parts_(parts), shipped_(shipped) {
  Reset();
}

void PartsTableModel::Reset() {
  beginResetModel();
  // Read inside the reset, so the cells fetched after endResetModel already use the current
  // separator.
  separator_ = QLocale().decimalPoint().toStdString();
  endResetModel();
}

int PartsTableModel::rowCount(const QModelIndex& parent) const {
  // A flat table: only the invalid root index has rows, a cell has no children.
  return parent.isValid() ? 0 : static_cast<int>(parts_.size());
}

int PartsTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(LibraryColumns().size());
}

QVariant PartsTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || static_cast<size_t>(index.row()) >= parts_.size()) return {};
  const size_t row = static_cast<size_t>(index.row());
  const size_t column = static_cast<size_t>(index.column());
  const Part& p = parts_[row];
  switch (role) {
    case Qt::DisplayRole:
      // Shipped rows come first, so the row number alone tells them apart: with shipped_ at 3,
      // rows 0 to 2 pass true and row 3 passes false.
      return Q(velmora::parts::LibraryCell(p, column, row < shipped_, separator_));
    case Qt::TextAlignmentRole:
      return LibraryColumns()[column].number ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    case Qt::ToolTipRole:
      return column == velmora::parts::kSourceColumn ? QVariant(Q(p.source)) : QVariant();
  }
  return {};
}

QVariant PartsTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      static_cast<size_t>(section) >= LibraryColumns().size())
    return {};
  return Q(LibraryColumns()[static_cast<size_t>(section)].title);
}
