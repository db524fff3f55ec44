// The settings file looked at before QSettings opens it (see settings_file_guard.h).
#include "shared/settings_file_guard.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "numbers/messages.h"
#include "report/report_file.h"

SettingsFileGuard::SettingsFileGuard() {
  // Where QSettings keeps the user's INI settings of this organisation and program.
  const QString path =
      QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Velmora/velmora.ini";
  const velmora::LoadResult read = velmora::ReadRegularFile(QFile::encodeName(path).toStdString()).result;
  if (read != velmora::LoadResult::NotRegular && read != velmora::LoadResult::TooLarge) return;
  elsewhere_ = new QTemporaryDir;
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, elsewhere_->path());
  const std::string text = velmora::FillMessage(
      velmora::msg::SETTINGS_NOT_READ,
      {{"file", path.toStdString()}, {"reason", velmora::ReadRefusalText(read)}});
  refusal_ = QString::fromStdString(text);
}

SettingsFileGuard::~SettingsFileGuard() { delete elsewhere_; }
