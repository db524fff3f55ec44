// The preview of an import (see import_preview_dialog.h).
#include "parts_library/import_preview_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Turns a preview that was already worked out into a dialog: two lines of text, a read-only table
// of the rows and a pair of buttons. The constructor copies every text into widgets, so the dialog
// keeps no link to the preview afterwards. Nothing is stored here: the caller learns the user's
// choice from the dialog's result and does the storing itself.
QString Q(const std::string& s) { return QString::fromStdString(s); }

constexpr QSize kSize(640, 400);

}  // namespace

ImportPreviewDialog::ImportPreviewDialog(const velmora::parts::ImportPreview& preview, QWidget* parent)
    : QDialog(parent) {
  setObjectName("Import_preview");
  setWindowTitle("Импорт компонентов");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  auto* root = new QVBoxLayout(this);
  auto* format = new QLabel(Q(preview.format));
  format->setObjectName("Import_format");
  root->addWidget(format);
  auto* count = new QLabel(Q(preview.summary));
  count->setObjectName("Import_summary");
  root->addWidget(count);

  const velmora::TextTable& t = preview.rows;
  auto* rows = new QTableWidget(static_cast<int>(t.rows.size()), static_cast<int>(t.header.size()));
  rows->setObjectName("Import_rows");
  QStringList header;
  for (const std::string& h : t.header) header << Q(h);
  rows->setHorizontalHeaderLabels(header);
  rows->setEditTriggers(QAbstractItemView::NoEditTriggers);
  rows->verticalHeader()->hide();
  // The inner loop runs over the row's own cells, so a row with fewer cells than the header leaves
  // its last columns without items, and they show empty.
  for (size_t r = 0; r < t.rows.size(); ++r)
    for (size_t c = 0; c < t.rows[r].cells.size(); ++c)
      rows->setItem(static_cast<int>(r), static_cast<int>(c), new QTableWidgetItem(Q(t.rows[r].cells[c])));
  rows->resizeColumnsToContents();
  rows->horizontalHeader()->setStretchLastSection(true);
  root->addWidget(rows, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* accept = new QPushButton("Импортировать");
  accept->setObjectName("Import_accept");
  accept->setDefault(true);
  auto* cancel = new QPushButton("Отмена");
  cancel->setObjectName("Import_cancel");
  // The two buttons differ only in the result code they end the dialog with.
  connect(accept, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(accept);
  buttons->addWidget(cancel);
  root->addLayout(buttons);
  resize(kSize);
}
