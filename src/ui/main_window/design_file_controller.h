// The design files of the main window: which file the design on screen came
// from, whether it still is what that file holds, the open, save and
// recent-file commands, and the question before unsaved work gives way. The
// window hands over the design it shows and a way to show one read.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <string>

#include "files/job.h"

class QMainWindow;
class QMenu;
class Platform;

class DesignFileController : public QObject {
 public:
  // `onScreen` is the design as its file would store it; `show` puts a design
  // read from a file on screen; `recent` is the menu of recent files.
  DesignFileController(Platform& platform, QMainWindow& window, std::function<velmora::files::BatchJob()> onScreen,
                       std::function<void(const velmora::files::BatchJob&)> show, QMenu& recent);

  // The file the design was last opened from or saved to; empty for a new one.
  const QString& Path() const { return path_; }
  // Whether the design on screen differs from its file (for a new design:
  // from the empty form the window started with).
  bool Modified() const;
  // Reads the design on screen again: the title's mark follows it. The
  // window calls it after every change of what the file stores.
  void Refresh();

  // Ctrl+O: asks about unsaved work, then for the file.
  void Open();
  // Opens `path` in place of the design on screen, once unsaved work is
  // saved or given up; false when it was not opened (cancelled, or the file
  // cannot be read: its message is shown and the screen stays).
  bool OpenFile(const QString& path);
  // Writes to the design's own file; a new design asks for a name. True when written.
  bool Save();
  // Asks for a name and writes there. True when written.
  bool SaveAs();
  // Whether the design on screen may give way: true when nothing is unsaved,
  // when the user saved it (and the save succeeded) or chose not to save.
  bool MaySetAside();

 private:
  // Reads `path` and shows it; `ask`: first about unsaved work on screen.
  bool Load(const QString& path, bool ask);
  bool WriteTo(const QString& path);
  void TakeAsSaved(const QString& path);
  void RefreshRecentMenu();
  std::string TextOnScreen() const;
  std::string Name() const;  // the design's name in the title and the question

  Platform& platform_;
  QMainWindow& window_;
  std::function<velmora::files::BatchJob()> onScreen_;
  std::function<void(const velmora::files::BatchJob&)> show_;
  QMenu& recent_;
  QString path_;
  // The design file's text of the design as it was opened or saved.
  std::string savedText_;
};
