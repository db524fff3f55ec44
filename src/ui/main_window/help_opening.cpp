// The help file found and shown (see help_opening.h).
#include "main_window/help_opening.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "help/help_window.h"
#include "numbers/messages.h"
#include "shared/platform.h"
#include "velmora/config.h"

namespace {

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Beside the executable first (the build tree, a folder carried around), then
// the installed data folder; by full path, whatever the working folder. Empty
// when neither has the file.
QString FindHelpFile() {
  const QDir programDir(QCoreApplication::applicationDirPath());
  const QString name = Q(velmora::config::kHelpFileName);
  for (const QString& folder : {programDir.path(), programDir.filePath(Q(velmora::config::kDataDirFromProgram))}) {
    const QString path = QDir::cleanPath(QDir(folder).absoluteFilePath(name));
    if (QFileInfo(path).isFile()) return path;
  }
  return {};
}

}  // namespace

void ShowHelp(Platform& platform, QWidget& parent, QPointer<HelpWindow>& help, const QString& page) {
  const auto say = [&](velmora::MessageId id) {
    platform.ShowMessage(&parent, Q(velmora::kApplicationTitle), Q(velmora::MessageText(id)));
  };
  // By full path: the working folder stays as it was, so save dialogs are
  // not led into the program's own folder.
  const QString path = FindHelpFile();
  if (path.isEmpty()) {
    say(velmora::msg::HELP_NOT_FOUND);
    return;
  }
  if (!help) {
    auto archive = ChmArchive::Open(path);
    if (!archive) {
      say(velmora::msg::HELP_UNREADABLE);
      return;
    }
    help = new HelpWindow(platform, std::move(archive), &parent);
  }
  if (!page.isEmpty()) help->ShowPage(page);
  help->show();
  help->raise();
  help->activateWindow();
}
