// A platform that records what the window asks of the desktop and answers
// from a script, so handlers run without modal dialogs.
#pragma once

#include <QList>
#include <QUrl>

#include "platform.h"

struct FakePlatform : Platform {
  struct Message {
    QString caption, text;
  };
  QList<Message> messages;
  QList<Message> questions;
  QList<SaveRequest> saveRequests;
  QList<QUrl> opened;

  bool answerYes = true;
  QString saveName;  // empty: the dialog is cancelled

  void ShowMessage(QWidget*, const QString& caption, const QString& text) override {
    messages.append({caption, text});
  }
  bool AskYesNo(QWidget*, const QString& caption, const QString& text) override {
    questions.append({caption, text});
    return answerYes;
  }
  QString AskSaveFileName(QWidget*, const SaveRequest& request) override {
    saveRequests.append(request);
    return saveName;
  }
  void OpenUrl(const QUrl& url) override { opened.append(url); }
};
