// The rows of the parts library as table cells, read from the library
// window's list of parts (shipped first) when the view asks for them: a
// hundred thousand rows open without a copy per cell. The cells' texts are
// the core's (parts/library_text.h).
#pragma once

#include <QAbstractTableModel>

#include <string>
#include <vector>

#include "parts/parts.h"

class PartsTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  PartsTableModel(const std::vector<velmora::parts::Part>& parts, const size_t& shipped, QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  // After the list of parts has changed as a whole.
  void Reset();

 private:
  const std::vector<velmora::parts::Part>& parts_;
  const size_t& shipped_;
  std::string separator_;  // decimal separator of the numbers shown
};
