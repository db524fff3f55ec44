// Qt implementations of the desktop services.
#include "platform.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>

#include "window_settings.h"

// Wraps Qt's modal boxes and file dialogs as calls that block until the user answers and return a
// plain value. Both file dialogs take the same path: they start in the folder stored under their
// title, run, and store the folder of the accepted file for next time. The title is the settings
// key, so two dialogs with the same title share a folder and a retitled one starts afresh.
QString RememberedDialogFolder(const QString& dialog) {
  const QString folder = ProgramSettings()->value("folders/" + dialog).toString();
  if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // The standard location can be named without existing on disk, so it is checked too before the
  // home folder is used.
  return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void RememberDialogFolder(const QString& dialog, const QString& folder) {
  ProgramSettings()->setValue("folders/" + dialog, folder);
}

namespace {

// Runs a file dialog (started in RememberedDialogFolder) and remembers the
// folder it ends in.
QString RunFileDialog(QFileDialog& dialog, const QString& key) {
  // Cancelling returns before anything is stored, so the folder remembered earlier stays.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  const QString chosen = dialog.selectedFiles().first();
  // The file name is dropped: for /a/b/c.csv the folder kept is /a/b.
  RememberDialogFolder(key, QFileInfo(chosen).absolutePath());
  return chosen;
}

}  // namespace

void QtPlatform::ShowMessage(QWidget* parent, const QString& caption, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, parent);
  box.exec();
}

bool QtPlatform::AskYesNo(QWidget* parent, const QString& caption, const QString& text) {
  QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, parent);
  box.setDefaultButton(QMessageBox::Yes);
  // Closing the box or pressing Escape counts as No, while Enter takes the default, Yes.
  return box.exec() == QMessageBox::Yes;
}

QString QtPlatform::AskSaveFileName(QWidget* parent, const SaveRequest& request) {
  QFileDialog dialog(parent, request.title, RememberedDialogFolder(request.title));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // AnyFile accepts a name that does not exist yet, which a save needs.
  dialog.setFileMode(QFileDialog::AnyFile);
  // The report command asks about overwriting itself.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  dialog.setNameFilters(request.filters);
  // Completes a name typed without an extension: "list" with the suffix "csv" comes back as
  // "list.csv".
  dialog.setDefaultSuffix(request.defaultSuffix);
  dialog.selectFile(request.proposedName);
  return RunFileDialog(dialog, request.title);
}

QString QtPlatform::AskOpenFileName(QWidget* parent, const OpenRequest& request) {
  QFileDialog dialog(parent, request.title, RememberedDialogFolder(request.title));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(request.filters);
  return RunFileDialog(dialog, request.title);
}

bool QtPlatform::RunDialog(QDialog& dialog) { return dialog.exec() == QDialog::Accepted; }

bool QtPlatform::OpenUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }

bool QtPlatform::OfferAddressCopy(QWidget* parent, const QString& caption, const QString& text,
                                  const QString& address) {
  QMessageBox box(QMessageBox::Information, caption, text + QStringLiteral("\n\n") + address, QMessageBox::NoButton,
                  parent);
  // Lets the user select the address and copy it by hand as well.
  box.setTextInteractionFlags(Qt::TextSelectableByMouse);
  QPushButton* copy = box.addButton(QStringLiteral("Копировать адрес"), QMessageBox::AcceptRole);
  box.addButton(QStringLiteral("Закрыть"), QMessageBox::RejectRole);
  box.setDefaultButton(copy);
  box.exec();
  // The buttons are custom ones, so the clicked button is compared instead of the result of
  // exec(). Escape picks the reject button and gives false. The clipboard is not touched here: the
  // caller acts on the answer.
  return box.clickedButton() == copy;
}
