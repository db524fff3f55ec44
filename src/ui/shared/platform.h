// The few services of the desktop that the windows need: message boxes, the
// file dialogs, modal dialogs of the program's own and the shell. Tests substitute a recording fake, so no modal
// dialog ever blocks a test.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <string_view>

#include "numbers/messages.h"

class QDialog;
class QWidget;

class Platform {
 public:
  virtual ~Platform() = default;

  // Simple modal box: text, caption, one OK button, no icon.
  virtual void ShowMessage(QWidget* parent, const QString& caption, const QString& text) = 0;

  // Question box with Yes and No, question icon, Yes the default; true = Yes.
  virtual bool AskYesNo(QWidget* parent, const QString& caption, const QString& text) = 0;

  // The question before unsaved changes give way: Save, Don't save, Cancel
  // (the default is Save).
  enum class SaveAnswer { Save, Discard, Cancel };
  virtual SaveAnswer AskSaveChanges(QWidget* parent, const QString& caption, const QString& text) = 0;

  struct SaveRequest {
    QString title;
    QString proposedName;
    QString defaultSuffix;  // added when the chosen filter names no extension
    QStringList filters;    // "Рисунок SVG (*.svg)": the first pattern's extension is the filter's
  };
  // The dialog as the user left it: the name typed (empty when cancelled)
  // and the filter chosen.
  struct SaveChoice {
    QString path;
    QString filter;
  };
  virtual SaveChoice AskSaveFile(QWidget* parent, const SaveRequest& request, const QString& startFolder) = 0;

  // The save dialog as every command uses it: it starts in SaveStartFolder();
  // a typed extension of an offered filter names the format, a new name
  // without one gets the chosen filter's (the default suffix for a filter of
  // all files), and an existing file is replaced only after the user agreed.
  // The path is absolute, `filter` the format to write; empty path: nothing
  // is to be written.
  SaveChoice ChooseSaveFile(QWidget* parent, const SaveRequest& request);
  // The same, without the overwrite question, for commands that ask it themselves.
  QString AskSaveFileName(QWidget* parent, const SaveRequest& request);

  // The one place the start folder of save dialogs is decided: the folder of
  // the last file chosen in this run while the user can still write there,
  // else the folder this dialog (by its title) ended in at an earlier run,
  // else the user's documents, else home. Never the program's own folder or
  // the working folder, which may be write-protected.
  QString SaveStartFolder(const QString& dialog = {}) const;

  struct OpenRequest {
    QString title;
    QStringList filters;
  };
  // The chosen existing file, or an empty string when the user cancels.
  virtual QString AskOpenFileName(QWidget* parent, const OpenRequest& request) = 0;

  // Runs a dialog of the program's own modally; true when it was accepted.
  virtual bool RunDialog(QDialog& dialog) = 0;

  // Opens a document or a web address with its associated program; false
  // when no program could be started (no browser installed, for one).
  virtual bool OpenUrl(const QUrl& url) = 0;

  // Tells that an address could not be opened and shows it, with a button
  // that copies it and one that closes the box; true = copy.
  virtual bool OfferAddressCopy(QWidget* parent, const QString& caption, const QString& text,
                                const QString& address) = 0;

 private:
  SaveChoice AskSaveTarget(QWidget* parent, const SaveRequest& request);

  QString lastSaveFolder_;
};

// The extensions a filter stands for ("html", "htm" for "Страница HTML
// (*.html *.htm)"); none for a filter of all files.
QStringList FilterSuffixes(const QString& filter);

// Writes `bytes` to `path` through the replacing writer (never waits for a
// reader, never leaves a cut file, an existing file survives a failure) and
// says why when it fails, with the message of the table (`failedId` for a
// failure that is neither of creating nor of writing); true when written.
bool WriteFileOrSay(Platform& platform, QWidget* parent, const QString& path, const QByteArray& bytes,
                    velmora::MessageId failedId = velmora::msg::FILE_WRITE_FAIL);

// The folder a file dialog last ended in, kept between runs under the
// dialog's name (its title); the user's Documents folder when there is none
// or it is gone, never the program's own folder.
QString RememberedDialogFolder(const QString& dialog);
void RememberDialogFolder(const QString& dialog, const QString& folder);

// The real desktop: QMessageBox, QFileDialog, QDesktopServices.
class QtPlatform : public Platform {
 public:
  void ShowMessage(QWidget* parent, const QString& caption, const QString& text) override;
  bool AskYesNo(QWidget* parent, const QString& caption, const QString& text) override;
  SaveAnswer AskSaveChanges(QWidget* parent, const QString& caption, const QString& text) override;
  SaveChoice AskSaveFile(QWidget* parent, const SaveRequest& request, const QString& startFolder) override;
  QString AskOpenFileName(QWidget* parent, const OpenRequest& request) override;
  bool RunDialog(QDialog& dialog) override;
  bool OpenUrl(const QUrl& url) override;
  bool OfferAddressCopy(QWidget* parent, const QString& caption, const QString& text,
                        const QString& address) override;
};
