// The settings file is read by QSettings, which would wait for ever on a
// named pipe put in its place and read a device until memory runs out. It
// is looked at first with the program's own reader; one that is no regular
// file of sane size is left alone: this run keeps its settings in a
// temporary folder instead, and the user is told why.
#pragma once

#include <QString>

class QTemporaryDir;

class SettingsFileGuard {
 public:
  // Call before any QSettings is made.
  SettingsFileGuard();
  ~SettingsFileGuard();
  SettingsFileGuard(const SettingsFileGuard&) = delete;
  SettingsFileGuard& operator=(const SettingsFileGuard&) = delete;

  // Why the settings file is not used, for the user; empty when it is.
  const QString& Refusal() const { return refusal_; }

 private:
  QTemporaryDir* elsewhere_ = nullptr;
  QString refusal_;
};
