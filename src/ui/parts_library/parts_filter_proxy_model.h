// The parts library window's filter applied to the rows, and the sorting:
// numbers by value with unknown ones last, texts without regard to case.
#pragma once

#include <QSortFilterProxyModel>

#include <vector>

#include "parts/parts.h"

class PartsFilterProxyModel : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  PartsFilterProxyModel(const std::vector<velmora::parts::Part>& parts, QObject* parent = nullptr);
  void SetFilter(const velmora::parts::PartFilter& filter);
  // Index of the part in the list at a row of this model.
  size_t PartAt(int row) const { return static_cast<size_t>(mapToSource(index(row, 0)).row()); }

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

 private:
  const std::vector<velmora::parts::Part>& parts_;
  velmora::parts::PartFilter filter_;
  // The values of the numeric column sorted by, side by side: a hundred
  // thousand rows sort without reading each part again and again.
  mutable std::vector<float> keys_;
  mutable int keyColumn_ = -1;
};
