// How an imported file was read and the first rows it adds, shown before
// anything is stored; the texts and rows are the core's (parts/library_text.h).
#pragma once

#include <QDialog>

#include "parts/library_text.h"

class ImportPreviewDialog : public QDialog {
  Q_OBJECT

 public:
  ImportPreviewDialog(const velmora::parts::ImportPreview& preview, QWidget* parent);
};
