// Qt implementations of the desktop services.
#include "shared/platform.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

#include "numbers/messages.h"
#include "report/report_file.h"
#include "shared/window_settings.h"

// Folders are stored per dialog under "folders/" plus its key. A stored folder that no longer
// exists is passed over for Documents, then for the home folder. Only existence is checked, which
// is enough for opening files; SaveStartFolder adds the check for writing.
QString RememberedDialogFolder(const QString& dialog) {
  const QString folder = ProgramSettings()->value("folders/" + dialog).toString();
  if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void RememberDialogFolder(const QString& dialog, const QString& folder) {
  ProgramSettings()->setValue("folders/" + dialog, folder);
}

// Suffixes come out without the dot and in the filter's order: "*.png *.jpg" gives png, jpg, while
// "*.*" gives an empty list. FileForFilter appends the first one, so the order inside a filter
// matters.
QStringList FilterSuffixes(const QString& filter) {
  static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
  QStringList suffixes;
  for (auto it = pattern.globalMatch(filter); it.hasNext();) suffixes << it.next().captured(1);
  return suffixes;
}

namespace {

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

bool IsWritableFolder(const QString& path) {
  const QFileInfo info(path);
  return !path.isEmpty() && info.isDir() && info.isWritable();
}

// Settles the path and the filter together, so that they agree on the format. A typed extension
// wins over the filter selected in the dialog: "plan.svg" saved under a PNG filter returns the SVG
// filter. An extension that none of the filters lists is left as typed, with the selected filter.
Platform::SaveChoice FileForFilter(const Platform::SaveChoice& answer, const QStringList& filters,
                                   const QString& defaultSuffix) {
  const QString suffix = QFileInfo(answer.path).suffix();
  if (!suffix.isEmpty())
    for (const QString& f : filters)
      if (FilterSuffixes(f).contains(suffix, Qt::CaseInsensitive)) return {answer.path, f};
  // Without a filter from the dialog the first offered one counts; value(0) gives an empty string
  // if the list is empty.
  const QString chosen = answer.filter.isEmpty() ? filters.value(0) : answer.filter;
  // An existing file picked in the dialog keeps its name, extension or not.
  if (!suffix.isEmpty() || QFileInfo::exists(answer.path)) return {answer.path, chosen};
  // "plot" under "*.png" becomes "plot.png". A filter that names no suffix, such as "*.*", falls
  // back to defaultSuffix, and if that is empty too the path stays as it is.
  const QString added = FilterSuffixes(chosen).value(0, defaultSuffix);
  return {added.isEmpty() ? answer.path : answer.path + "." + added, chosen};
}

}  // namespace

QString Platform::SaveStartFolder(const QString& dialog) const {
  // This folder is shared by all save dialogs of the object, so after one save the next dialog
  // opens in the same place, whatever its title.
  if (IsWritableFolder(lastSaveFolder_)) return lastSaveFolder_;
  // The folder this dialog ended in at an earlier run.
  const QString remembered = RememberedDialogFolder(dialog);
  // The remembered folder may itself be the fallback to Documents or home, and it is taken only if
  // it can be written to.
  if (IsWritableFolder(remembered)) return remembered;
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (IsWritableFolder(documents)) return documents;
  return QDir::homePath();
}

// The common path of both save methods: ask, settle the extension, then remember the folder. A
// cancelled dialog returns an empty choice and leaves the remembered folders untouched.
Platform::SaveChoice Platform::AskSaveTarget(QWidget* parent, const SaveRequest& request) {
  const SaveChoice answer = AskSaveFile(parent, request, SaveStartFolder(request.title));
  if (answer.path.isEmpty()) return {};
  SaveChoice target = FileForFilter(answer, request.filters, request.defaultSuffix);
  // Made absolute before the folder is taken from it, so the stored folder does not depend on the
  // current directory.
  target.path = QFileInfo(target.path).absoluteFilePath();
  lastSaveFolder_ = QFileInfo(target.path).absolutePath();
  // The request's title is the settings key, so a dialog whose title changes starts without its
  // remembered folder.
  RememberDialogFolder(request.title, lastSaveFolder_);
  return target;
}

// Does not ask about replacing an existing file; that is left to the caller, unlike in
// ChooseSaveFile.
QString Platform::AskSaveFileName(QWidget* parent, const SaveRequest& request) {
  return AskSaveTarget(parent, request).path;
}

// The overwrite question concerns the final path: for "plot" completed to "plot.png" it is
// "plot.png" that is looked up. Cancelling the dialog and answering No both give an empty path,
// but after No the folder has already been remembered.
Platform::SaveChoice Platform::ChooseSaveFile(QWidget* parent, const SaveRequest& request) {
  const SaveChoice target = AskSaveTarget(parent, request);
  if (target.path.isEmpty() ||
      (QFileInfo::exists(target.path) &&
       !AskYesNo(parent, Q(velmora::kAttentionCaption),
                 Q(velmora::OverwriteQuestion(QDir::toNativeSeparators(target.path).toStdString())))))
    return {};
  return target;
}

// Returns true without a message when the file is written; otherwise shows one message and returns
// false. The caller words only the general failure, through failedId.
bool WriteFileOrSay(Platform& platform, QWidget* parent, const QString& path, const QByteArray& bytes,
                    velmora::MessageId failedId) {
  // Has no initial value: each case that does not return must set it before the message is shown,
  // and so must any case added for a new SaveResult.
  velmora::MessageId id;
  switch (velmora::WriteFileReplacing(QFile::encodeName(path).toStdString(), bytes.toStdString())) {
    case velmora::SaveResult::Ok: return true;
    case velmora::SaveResult::CannotCreate: id = velmora::msg::SAVE_CANNOT_CREATE; break;
    case velmora::SaveResult::CannotWrite: id = velmora::msg::SAVE_CANNOT_WRITE; break;
    case velmora::SaveResult::Failed: id = failedId; break;
  }
  platform.ShowMessage(parent, Q(velmora::kApplicationTitle), Q(velmora::MessageText(id)));
  return false;
}

namespace {

// Runs a file dialog (started in RememberedDialogFolder) and remembers the
// folder it ends in.
QString RunFileDialog(QFileDialog& dialog, const QString& key) {
  // Cancelling leaves the folder remembered earlier in place. The key must be the one the dialog's
  // start folder was read with, or the next run will not find it.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  const QString chosen = dialog.selectedFiles().first();
  RememberDialogFolder(key, QFileInfo(chosen).absolutePath());
  return chosen;
}

}  // namespace

void QtPlatform::ShowMessage(QWidget* parent, const QString& caption, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, parent);
  box.exec();
}

// Enter answers Yes, the default button. Escape or closing the box counts as No, so the result is
// true only for an explicit Yes.
bool QtPlatform::AskYesNo(QWidget* parent, const QString& caption, const QString& text) {
  QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, parent);
  box.setDefaultButton(QMessageBox::Yes);
  return box.exec() == QMessageBox::Yes;
}

Platform::SaveAnswer QtPlatform::AskSaveChanges(QWidget* parent, const QString& caption, const QString& text) {
  QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                  parent);
  // The button texts are the program's own, whatever translation Qt found.
  box.button(QMessageBox::Save)->setText(QStringLiteral("Сохранить"));
  box.button(QMessageBox::Discard)->setText(QStringLiteral("Не сохранять"));
  box.button(QMessageBox::Cancel)->setText(QStringLiteral("Отмена"));
  box.setDefaultButton(QMessageBox::Save);
  // Escape and the window's close button thus end in Cancel, which the default branch below
  // returns.
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Save: return SaveAnswer::Save;
    case QMessageBox::Discard: return SaveAnswer::Discard;
    default: return SaveAnswer::Cancel;
  }
}

// Returns the name as the user left it, with no extension added; AskSaveTarget completes it.
Platform::SaveChoice QtPlatform::AskSaveFile(QWidget* parent, const SaveRequest& request,
                                             const QString& startFolder) {
  QFileDialog dialog(parent, request.title);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // Every command asks about overwriting itself, once the extension is known.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  dialog.setNameFilters(request.filters);
  // No default suffix here: it would name an SVG "….png". The extension
  // follows the filter in ChooseSaveFile.
  dialog.setDirectory(startFolder);
  dialog.selectFile(request.proposedName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  // The selected filter goes back with the path because FileForFilter takes the missing extension
  // from it.
  return {dialog.selectedFiles().first(), dialog.selectedNameFilter()};
}

// The title serves as the window's caption and as the key for both reading and storing the folder.
QString QtPlatform::AskOpenFileName(QWidget* parent, const OpenRequest& request) {
  QFileDialog dialog(parent, request.title, RememberedDialogFolder(request.title));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(request.filters);
  return RunFileDialog(dialog, request.title);
}

bool QtPlatform::RunDialog(QDialog& dialog) { return dialog.exec() == QDialog::Accepted; }

bool QtPlatform::OpenUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }

// Only reports whether the copy button was pressed; putting the address on the clipboard is up to
// the caller.
bool QtPlatform::OfferAddressCopy(QWidget* parent, const QString& caption, const QString& text,
                                  const QString& address) {
  QMessageBox box(QMessageBox::Information, caption, text + QStringLiteral("\n\n") + address, QMessageBox::NoButton,
                  parent);
  // Lets the user also select the address in the text and copy it by hand.
  box.setTextInteractionFlags(Qt::TextSelectableByMouse);
  QPushButton* copy = box.addButton(QStringLiteral("Копировать адрес"), QMessageBox::AcceptRole);
  box.addButton(QStringLiteral("Закрыть"), QMessageBox::RejectRole);
  box.setDefaultButton(copy);
  box.exec();
  // With buttons added by text, the value of exec() does not identify the choice, so the clicked
  // button itself is compared.
  return box.clickedButton() == copy;
}
