// The design files of the main window (see design_file_controller.h).
#include "main_window/design_file_controller.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>

#include <utility>

#include "files/design_file.h"
#include "numbers/messages.h"
#include "shared/platform.h"
#include "shared/recent_projects.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

const QString kProjectFilter = QStringLiteral("Проект Velmora (*.velmora)");

}  // namespace

// onScreen is called before this constructor returns, so whatever it reads must exist by then.
// Platform, window and menu are kept as references and must outlive their use here.
DesignFileController::DesignFileController(Platform& platform, QMainWindow& window,
                                           std::function<velmora::files::BatchJob()> onScreen,
                                           std::function<void(const velmora::files::BatchJob&)> show, QMenu& recent)
    : QObject(&window),
      platform_(platform),
      window_(window),
      onScreen_(std::move(onScreen)),
      show_(std::move(show)),
      recent_(recent) {
  // A new design is unchanged while it is the empty form the window starts with.
  savedText_ = TextOnScreen();
  // Needs savedText_ set just above, since the modified mark comes from comparing with it.
  Refresh();
  RefreshRecentMenu();
}

std::string DesignFileController::TextOnScreen() const { return velmora::files::JobText(onScreen_()); }

// Compares whole texts instead of keeping a flag, so a value changed from 5 to 6 and back to 5
// counts as unmodified again.
bool DesignFileController::Modified() const { return TextOnScreen() != savedText_; }

std::string DesignFileController::Name() const {
  return velmora::files::DesignName(path_.isEmpty() ? std::string() : QFileInfo(path_).fileName().toStdString());
}

void DesignFileController::Refresh() {
  // Qt shows [*] in a title as an asterisk only while the window is marked modified, which the
  // next call decides.
  window_.setWindowTitle(Q(velmora::files::DesignWindowTitle(Name(), "[*]")));
  window_.setWindowModified(Modified());
}

void DesignFileController::Open() {
  // The question comes before the file dialog, so Load is told not to ask a second time.
  if (!MaySetAside()) return;
  const QString path = platform_.AskOpenFileName(&window_, {"Открыть проект", {kProjectFilter, "Все файлы (*)"}});
  if (!path.isEmpty()) Load(path, false);
}

// The file is read first: one that cannot be opened says so and asks
// nothing, and the design on screen stays whatever the answer would be.
bool DesignFileController::OpenFile(const QString& path) { return Load(path, true); }

bool DesignFileController::Load(const QString& path, bool ask) {
  const velmora::files::DesignFileRead read = velmora::files::ReadDesignFileAt(QFile::encodeName(path).toStdString());
  const QString caption = Q(std::string(velmora::kApplicationTitle));
  if (read.unreadable) {
    platform_.ShowMessage(&window_, caption, Q(read.message));
    // Only an unreadable file is dropped from the recent ones; a file that was read but gave no
    // design keeps its place.
    ForgetProject(path);
    RefreshRecentMenu();
    return false;
  }
  if (!read.job) {
    platform_.ShowMessage(&window_, caption, Q(read.message) + "\n\n" + QDir::toNativeSeparators(path));
    return false;
  }
  if (ask && !MaySetAside()) return false;
  // The design must be on screen before TakeAsSaved, which takes the saved text from the screen
  // and not from the file.
  show_(*read.job);
  TakeAsSaved(QFileInfo(path).absoluteFilePath());
  return true;
}

bool DesignFileController::Save() { return path_.isEmpty() ? SaveAs() : WriteTo(path_); }

bool DesignFileController::SaveAs() {
  const QString proposed = path_.isEmpty() ? QStringLiteral("Проект.velmora") : QFileInfo(path_).fileName();
  const QString path =
      platform_.ChooseSaveFile(&window_, {"Сохранить проект", proposed, "velmora", {kProjectFilter}}).path;
  // An empty path means that no file was chosen, and nothing is written.
  return !path.isEmpty() && WriteTo(path);
}

bool DesignFileController::MaySetAside() {
  if (!Modified()) return true;
  switch (platform_.AskSaveChanges(&window_, Q(std::string(velmora::kApplicationTitle)),
                                   Q(velmora::files::SaveChangesQuestion(Name())))) {
    // A failed write or a cancelled name dialog makes Save return false, so the unsaved design
    // stays on screen.
    case Platform::SaveAnswer::Save: return Save();
    case Platform::SaveAnswer::Discard: return true;
    case Platform::SaveAnswer::Cancel: return false;
  }
  return false;
}

bool DesignFileController::WriteTo(const QString& path) {
  // On failure path_ and savedText_ are left alone, so the design still counts as modified.
  if (!WriteFileOrSay(platform_, &window_, path, QByteArray::fromStdString(TextOnScreen()))) return false;
  TakeAsSaved(QFileInfo(path).absoluteFilePath());
  return true;
}

// Refresh comes last because it builds the title from path_ and the mark from savedText_; the menu
// is rebuilt once the new path has been remembered.
void DesignFileController::TakeAsSaved(const QString& path) {
  path_ = path;
  savedText_ = TextOnScreen();
  RememberProject(path_);
  RefreshRecentMenu();
  Refresh();
}

// The recent files as numbered items; the submenu is greyed while empty.
void DesignFileController::RefreshRecentMenu() {
  recent_.clear();
  const QStringList paths = RecentProjects();
  for (int i = 0; i < paths.size(); ++i) {
    const QString path = paths[i];
    QAction* a = recent_.addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()));
    a->setObjectName(QStringLiteral("Recent_project%1").arg(i + 1));
    a->setStatusTip(QDir::toNativeSeparators(path));
    // The path is captured by value, because the loop's own copy is gone by the time the item is
    // chosen.
    connect(a, &QAction::triggered, this, [this, path] { OpenFile(path); });
  }
  recent_.setEnabled(!paths.isEmpty());
}
