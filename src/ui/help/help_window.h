// The help window: reads "Help for Velmora.chm" with chmlib and shows its
// contents tree, its index, a full-text search and its pages, so that help
// opens on every desktop, also where no program is associated with .chm files.
#pragma once

#include <QList>
#include <QMainWindow>
#include <QSize>
#include <QTextBrowser>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class Platform;
struct chmFile;
namespace velmora::text {
class StemSearchIndex;
}

// One entry of a sitemap (the .hhc contents or the .hhk index): its name, the
// page it opens (empty for a heading without a page) and its nesting depth.
struct SitemapEntry {
  QString name;
  QString local;
  int depth = 0;
};
QList<SitemapEntry> ParseSitemap(const QString& html);

// Read-only access to the objects stored in a compiled help file. Paths are
// absolute inside the archive ("/index.html").
class ChmArchive {
 public:
  // Null when the file is missing or is not compiled help.
  static std::unique_ptr<ChmArchive> Open(const QString& fileName);
  ~ChmArchive();
  ChmArchive(const ChmArchive&) = delete;
  ChmArchive& operator=(const ChmArchive&) = delete;

  bool Contains(const QString& path) const;
  QByteArray Read(const QString& path) const;  // empty when missing
  QStringList Paths() const;                   // every stored file, in archive order

  // From the #SYSTEM record the compiler writes; each with a fallback.
  QString Title() const { return title_; }
  QString ContentsPath() const { return contents_; }
  QString IndexPath() const { return index_; }
  QString DefaultTopic() const { return defaultTopic_; }

 private:
  explicit ChmArchive(chmFile* file);
  void ReadSystemRecord();

  chmFile* file_;
  QString title_, contents_, index_, defaultTopic_;
};

// A page view that takes its pages, pictures and style sheets from the archive.
class ChmBrowser : public QTextBrowser {
  Q_OBJECT

 public:
  ChmBrowser(const ChmArchive& archive, QWidget* parent);
  QVariant loadResource(int type, const QUrl& name) override;

  // The address of a page of the archive.
  static QUrl PageUrl(const QString& path);

 protected:
  void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;

 private:
  const ChmArchive& archive_;
  QUrl base_;  // the page being shown, against which relative names resolve
};

class HelpWindow : public QMainWindow {
  Q_OBJECT

 public:
  HelpWindow(Platform& platform, std::unique_ptr<ChmArchive> archive, QWidget* parent = nullptr);
  ~HelpWindow() override;

  // Shows a page of the archive ("index.html", "/report.html#format").
  void ShowPage(const QString& path);
  // Lists the pages that contain every word of the text in any of its forms
  // (velmora::text::StemSearchIndex); opening one marks the first word there.
  void Search(const QString& text);
  // Selects the first index keyword that begins with the text.
  void FindInIndex(const QString& text);

  ChmBrowser* Browser() const { return browser_; }
  QTreeWidget* Contents() const { return contents_; }
  QListWidget* Index() const { return index_; }
  QListWidget* SearchResults() const { return results_; }
  QTabWidget* Tabs() const { return tabs_; }
  QAction* BackAction() const { return back_; }
  QAction* ForwardAction() const { return forward_; }

 private:
  struct Page {
    QString path, title;
  };
  // The steps of the constructor.
  void BuildNavigationBar();
  QWidget* BuildContentsPage();
  QWidget* BuildIndexPage();
  QWidget* BuildSearchPage();
  static constexpr QSize kInitialSize{1060, 720};
  static constexpr int kTabsWidth = 300;  // the contents, index and search beside the page
  void FillContents();
  void FillIndex();
  void FollowLink(const QUrl& url);
  void SourceChanged(const QUrl& url);
  velmora::text::StemSearchIndex& SearchIndex();

  Platform& platform_;
  std::unique_ptr<ChmArchive> archive_;
  ChmBrowser* browser_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  QTreeWidget* contents_ = nullptr;
  QLineEdit* indexFilter_ = nullptr;
  QListWidget* index_ = nullptr;
  QLineEdit* searchText_ = nullptr;
  QListWidget* results_ = nullptr;
  QLabel* searchStatus_ = nullptr;
  QAction* back_ = nullptr;
  QAction* forward_ = nullptr;
  QList<Page> pages_;  // read on the first search, in the order of the index
  std::unique_ptr<velmora::text::StemSearchIndex> search_;
};
