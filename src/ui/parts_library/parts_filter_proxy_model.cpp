// The parts library's filter and sorting (see parts_filter_proxy_model.h).
#include "parts_library/parts_filter_proxy_model.h"

#include <limits>

#include "parts/library_text.h"

using velmora::parts::Part;

// Filters and sorts the table's rows by looking into the shared list of parts, so row r of the
// source model must stand for parts[r]. SetFilter tests the rows again, and a sort by a numeric
// column compares values gathered in keys_. A model reset marks those keys as stale, so the next
// sort reads the new list.
PartsFilterProxyModel::PartsFilterProxyModel(const std::vector<Part>& parts, QObject* parent)
    : QSortFilterProxyModel(parent), parts_(parts) {
  connect(this, &QAbstractItemModel::modelAboutToBeReset, this, [this] { keyColumn_ = -1; });
}

void PartsFilterProxyModel::SetFilter(const velmora::parts::PartFilter& filter) {
  if (filter == filter_) return;  // a reset of the rows has filtered and sorted them already
  filter_ = filter;
  invalidateFilter();
}

bool PartsFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
  // A row past the end of the list is left out before the list is read.
  return static_cast<size_t>(sourceRow) < parts_.size() &&
         velmora::parts::Matches(parts_[static_cast<size_t>(sourceRow)], filter_);
}

bool PartsFilterProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
  const auto number = velmora::parts::LibraryColumns()[static_cast<size_t>(left.column())].number;
  if (number) {
    // The first comparison on a new column, or after the list has changed its length, gathers the
    // keys again.
    if (keyColumn_ != left.column() || keys_.size() != parts_.size()) {
      // Unknown values sort after every known one.
      keys_.resize(parts_.size());
      for (size_t i = 0; i < parts_.size(); ++i) keys_[i] = (parts_[i].*number).value_or(std::numeric_limits<float>::infinity());
      keyColumn_ = left.column();
    }
    return keys_[static_cast<size_t>(left.row())] < keys_[static_cast<size_t>(right.row())];
  }
  return QString::compare(left.data().toString(), right.data().toString(), Qt::CaseInsensitive) < 0;
}
