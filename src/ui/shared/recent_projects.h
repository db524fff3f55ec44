// The list of design files last opened or saved, kept between runs.
#pragma once

#include <QString>
#include <QStringList>

inline constexpr int kRecentProjectCount = 5;

// Newest first, at most kRecentProjectCount absolute paths.
QStringList RecentProjects();
// Puts `path` first (once).
void RememberProject(const QString& path);
// Takes a file that could not be opened off the list.
void ForgetProject(const QString& path);
