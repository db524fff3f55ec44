// The recent design files in the program's settings (see recent_projects.h).
#include "shared/recent_projects.h"

#include <QFileInfo>
#include <QSettings>

#include "shared/settings_keys.h"
#include "shared/window_settings.h"

namespace {

// Drops entries from the tail, so callers must pass the list newest first.
void Store(QStringList paths) {
  while (paths.size() > kRecentProjectCount) paths.removeLast();
  ProgramSettings()->setValue(settings::kRecentProjects, paths);
}

}  // namespace

QStringList RecentProjects() {
  QStringList paths = ProgramSettings()->value(settings::kRecentProjects).toStringList();
  // Blank entries go before the cut, so they take none of the places.
  paths.removeAll(QString());
  return paths.mid(0, kRecentProjectCount);
}

void RememberProject(const QString& path) {
  const QString full = QFileInfo(path).absoluteFilePath();
  QStringList paths = RecentProjects();
  // Removing before prepending keeps a path unique: with A B C stored, remembering C gives C A B.
  paths.removeAll(full);
  paths.prepend(full);
  Store(paths);
}

void ForgetProject(const QString& path) {
  QStringList paths = RecentProjects();
  // Entries match as text, hence the same absolute form as in RememberProject.
  paths.removeAll(QFileInfo(path).absoluteFilePath());
  Store(paths);
}
