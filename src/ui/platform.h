// The few services of the desktop that the windows need: message boxes, the
// file dialogs, modal dialogs of the program's own and the shell. Tests substitute a recording fake, so no modal
// dialog ever blocks a test.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

class QDialog;
class QWidget;

class Platform {
 public:
  virtual ~Platform() = default;

  // Simple modal box: text, caption, one OK button, no icon.
  virtual void ShowMessage(QWidget* parent, const QString& caption, const QString& text) = 0;

  // Question box with Yes and No, question icon, Yes the default; true = Yes.
  virtual bool AskYesNo(QWidget* parent, const QString& caption, const QString& text) = 0;

  struct SaveRequest {
    QString title;
    QString proposedName;
    QString defaultSuffix;
    QStringList filters;
  };
  // The chosen full path, or an empty string when the user cancels.
  virtual QString AskSaveFileName(QWidget* parent, const SaveRequest& request) = 0;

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
};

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
  QString AskSaveFileName(QWidget* parent, const SaveRequest& request) override;
  QString AskOpenFileName(QWidget* parent, const OpenRequest& request) override;
  bool RunDialog(QDialog& dialog) override;
  bool OpenUrl(const QUrl& url) override;
  bool OfferAddressCopy(QWidget* parent, const QString& caption, const QString& text,
                        const QString& address) override;
};
