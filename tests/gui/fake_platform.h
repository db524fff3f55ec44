// A platform that records what the window asks of the desktop and answers
// from a script, so handlers run without modal dialogs.
#pragma once

#include <functional>
#include <stdexcept>

#include <QDialog>
#include <QList>
#include <QUrl>

#include "shared/platform.h"

struct FakePlatform : Platform {
  struct Message {
    QString caption, text;
  };
  QList<Message> messages;
  QList<Message> questions;
  QList<SaveRequest> saveRequests;
  QList<QString> saveFolders;  // the folder each save dialog starts in
  QList<QUrl> opened;
  struct AddressOffer {
    QString caption, text, address;
  };
  QList<AddressOffer> addressOffers;

  // The questions before unsaved changes give way, and their answer.
  QList<Message> saveQuestions;
  SaveAnswer saveAnswer = SaveAnswer::Discard;
  bool answerYes = true;
  bool questionThrows = false;  // a command fails midway: AskYesNo throws
  QString saveName;  // empty: the dialog is cancelled
  QString saveFilter;  // the filter chosen; empty: the first one, as the dialog opens
  bool openSucceeds = true;  // false: no program to open addresses with
  bool answerCopy = true;
  QList<OpenRequest> openRequests;
  QList<QString> dialogs;  // object names of the dialogs run
  QString openName;  // empty: the dialog is cancelled
  // Fills in a dialog of the program's own and says whether it is accepted;
  // unset: the dialog is cancelled.
  std::function<bool(QDialog&)> dialogScript;

  void ShowMessage(QWidget*, const QString& caption, const QString& text) override {
    messages.append({caption, text});
  }
  bool AskYesNo(QWidget*, const QString& caption, const QString& text) override {
    questions.append({caption, text});
    if (questionThrows) throw std::runtime_error("question failed");
    return answerYes;
  }
  SaveAnswer AskSaveChanges(QWidget*, const QString& caption, const QString& text) override {
    saveQuestions.append({caption, text});
    return saveAnswer;
  }
  SaveChoice AskSaveFile(QWidget*, const SaveRequest& request, const QString& startFolder) override {
    saveRequests.append(request);
    saveFolders.append(startFolder);
    return {saveName, saveFilter.isEmpty() ? request.filters.value(0) : saveFilter};
  }
  QString AskOpenFileName(QWidget*, const OpenRequest& request) override {
    openRequests.append(request);
    return openName;
  }
  bool RunDialog(QDialog& dialog) override {
    dialogs.append(dialog.objectName());
    return dialogScript && dialogScript(dialog);
  }
  bool OpenUrl(const QUrl& url) override {
    opened.append(url);
    return openSucceeds;
  }
  bool OfferAddressCopy(QWidget*, const QString& caption, const QString& text, const QString& address) override {
    addressOffers.append({caption, text, address});
    return answerCopy;
  }
};
