/*
 * Opens a compiled help archive through chmlib and shows it as a contents tree, an index, a search
 * list and a page view. The archive hands out raw bytes; the sitemap parser turns the contents and
 * index files into flat entries with depths, from which the two lists are filled. Choosing an
 * entry sets the browser's source to a chm: address, and the browser reads that page and its
 * pictures back from the archive, to which it holds just a reference. The resulting source change
 * then selects the matching contents row. Text search builds its index on first use.
 */
#include "help/help_window.h"

#include <chm_lib.h>

#include <QAction>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStringDecoder>
#include <QStyle>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "text/stem_search.h"
#include "shared/window_settings.h"
#include "shared/web_link.h"

namespace {

const QString kScheme = QStringLiteral("chm");

// Pages declare their charset; the compiler's own records carry none, and
// ours are UTF-8 unless they fail to decode as such (then the Russian ANSI
// code page of older help files).
QString DecodeText(const QByteArray& bytes) {
  // Stateless makes a sequence cut off at the end count as an error; otherwise the decoder would
  // hold the bytes back, waiting for more input.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8(bytes);
  if (!utf8.hasError()) return text;
  QStringDecoder ansi("windows-1251");
  // Latin-1 maps any byte to a character, so this last resort cannot fail, though Cyrillic text
  // will be unreadable.
  return ansi.isValid() ? ansi(bytes) : QString::fromLatin1(bytes);
}

QString DecodeHtml(const QByteArray& bytes) {
  QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
  // The decoder is invalid when, for example, the page declares a charset Qt has no converter for;
  // DecodeText then works from the bytes alone.
  if (decoder.isValid()) return decoder(bytes);
  return DecodeText(bytes);
}

QString Absolute(const QString& path) { return path.startsWith('/') ? path : QLatin1Char('/') + path; }

// Drops the fragment, since the archive stores whole files: "report.html#format" becomes
// "/report.html". An empty string becomes "/".
QString PathOf(const QString& local) {
  const qsizetype hash = local.indexOf('#');
  return Absolute(hash < 0 ? local : local.left(hash));
}

QString Unescape(QString s) {
  static const QRegularExpression numeric(QStringLiteral("&#(x?)([0-9a-fA-F]+);"));
  QString out;
  qsizetype from = 0;
  for (auto it = numeric.globalMatch(s); it.hasNext();) {
    const auto m = it.next();
    out += s.mid(from, m.capturedStart() - from);
    bool ok = false;
    // The x picks the base, so "&#1057;" and "&#x421;" both give U+0421. Digits that do not parse
    // in that base leave ok false, and the entity is left out of the result.
    const uint code = m.captured(2).toUInt(&ok, m.captured(1).isEmpty() ? 10 : 16);
    if (ok) out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
    from = m.capturedEnd();
  }
  out += s.mid(from);
  out.replace(QLatin1String("&quot;"), QLatin1String("\""));
  out.replace(QLatin1String("&lt;"), QLatin1String("<"));
  out.replace(QLatin1String("&gt;"), QLatin1String(">"));
  out.replace(QLatin1String("&nbsp;"), QString(QChar(0xA0)));
  // The ampersand comes last so that its result is not decoded again: "&amp;lt;" must end as the
  // text "&lt;", not as "<".
  out.replace(QLatin1String("&amp;"), QLatin1String("&"));
  return out;
}

QString Attribute(const QString& attributes, const QString& name) {
  static const QRegularExpression attr(QStringLiteral(R"RX(([\w-]+)\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>]+)))RX"));
  for (auto it = attr.globalMatch(attributes); it.hasNext();) {
    const auto m = it.next();
    // The value is double-quoted, single-quoted or bare, and just one of groups 2 to 4 can match;
    // the others are empty, so joining the three gives the value.
    if (m.captured(1).compare(name, Qt::CaseInsensitive) == 0)
      return Unescape(m.captured(2) + m.captured(3) + m.captured(4));
  }
  return {};
}

int CollectPath(chmFile*, chmUnitInfo* ui, void* context) {
  // context is the list that Paths() passes to chm_enumerate. Names ending in a slash are
  // directories and are skipped; the length test comes first because path[1] is read after it.
  const QString path = QString::fromUtf8(ui->path);
  // Names beginning with # or $ are the compiler's own records.
  if (path.size() > 1 && !path.endsWith('/') && path[1] != '#' && path[1] != '$')
    static_cast<QStringList*>(context)->append(path);
  return CHM_ENUMERATOR_CONTINUE;
}

}  // namespace

// Scans for three kinds of tag instead of parsing the HTML, so list item tags and stray markup are
// passed over. Entries come out in document order, and the tree survives solely as their depth.
QList<SitemapEntry> ParseSitemap(const QString& html) {
  static const QRegularExpression tag(QStringLiteral(R"RX(<\s*(/?)\s*(ul|object|param)\b([^>]*)>)RX"),
                                      QRegularExpression::CaseInsensitiveOption);
  QList<SitemapEntry> entries;
  // Starts at -1 so that the first list opens depth 0. A list inside it gives depth 1, and its
  // closing tag returns to 0. An object ahead of any list is clamped to 0 below.
  int depth = -1;
  bool inObject = false;
  SitemapEntry current;
  for (auto it = tag.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    const bool closing = !m.captured(1).isEmpty();
    const QString name = m.captured(2).toLower();
    if (name == QLatin1String("ul")) {
      depth += closing ? -1 : 1;
    } else if (name == QLatin1String("object")) {
      if (!closing) {
        // Objects of another type, such as the properties block at the head of a contents file,
        // leave inObject false, so their params are ignored.
        inObject = Attribute(m.captured(3), QStringLiteral("type")).compare(QLatin1String("text/sitemap"),
                                                                             Qt::CaseInsensitive) == 0;
        current = SitemapEntry{{}, {}, qMax(depth, 0)};
      } else if (inObject) {
        inObject = false;
        // An entry is stored when its object closes, once its params have been read; one without a
        // name is dropped.
        if (!current.name.isEmpty()) entries.append(current);
      }
    } else if (inObject) {
      // An index keyword may list several pages; the first one is opened.
      const QString param = Attribute(m.captured(3), QStringLiteral("name")).toLower();
      const QString value = Attribute(m.captured(3), QStringLiteral("value"));
      if (param == QLatin1String("name") && current.name.isEmpty()) current.name = value;
      if (param == QLatin1String("local") && current.local.isEmpty()) current.local = value;
    }
  }
  return entries;
}

// --- ChmArchive --------------------------------------------------------------

std::unique_ptr<ChmArchive> ChmArchive::Open(const QString& fileName) {
  chmFile* file = chm_open(QFile::encodeName(fileName).constData());
  if (!file) return nullptr;
  // The constructor is private, so std::make_unique cannot call it. From here on the archive owns
  // the handle and closes it.
  std::unique_ptr<ChmArchive> archive(new ChmArchive(file));
  archive->ReadSystemRecord();
  return archive;
}

ChmArchive::ChmArchive(chmFile* file) : file_(file) {}

ChmArchive::~ChmArchive() { chm_close(file_); }

bool ChmArchive::Contains(const QString& path) const {
  chmUnitInfo ui;
  return chm_resolve_object(file_, Absolute(path).toUtf8().constData(), &ui) == CHM_RESOLVE_SUCCESS;
}

QByteArray ChmArchive::Read(const QString& path) const {
  chmUnitInfo ui;
  if (chm_resolve_object(file_, Absolute(path).toUtf8().constData(), &ui) != CHM_RESOLVE_SUCCESS) return {};
  // The buffer is left uninitialized because the retrieval fills it; truncating to the count
  // returned cuts off any tail that was not written.
  QByteArray data(static_cast<qsizetype>(ui.length), Qt::Uninitialized);
  const LONGINT64 got =
      chm_retrieve_object(file_, &ui, reinterpret_cast<unsigned char*>(data.data()), 0, static_cast<LONGINT64>(ui.length));
  if (got < 0) return {};
  data.truncate(static_cast<qsizetype>(got));
  return data;
}

QStringList ChmArchive::Paths() const {
  QStringList paths;
  chm_enumerate(file_, CHM_ENUMERATE_ALL, &CollectPath, &paths);
  return paths;
}

void ChmArchive::ReadSystemRecord() {
  // #SYSTEM: a 4-byte version, then records of a 16-bit code, a 16-bit
  // length and that many bytes (0 contents, 1 index, 2 default topic, 3 title).
  const QByteArray sys = Read(QStringLiteral("/#SYSTEM"));
  // Reads a little-endian 16-bit number: bytes 0x10, 0x01 give 0x110, or 272. Going through
  // unsigned char keeps bytes from 0x80 up from turning negative. The caller must make sure that
  // at + 1 is inside sys.
  auto word = [&](qsizetype at) {
    return static_cast<int>(static_cast<unsigned char>(sys[at])) |
           static_cast<int>(static_cast<unsigned char>(sys[at + 1])) << 8;
  };
  // The condition guarantees that both header words can be read; when the record is missing, sys
  // is empty and the loop does not run.
  for (qsizetype at = 4; at + 4 <= sys.size();) {
    const int code = word(at), length = word(at + 2);
    // A length that runs past the end stops the scan; values read so far are kept and the
    // fallbacks below cover the rest.
    if (at + 4 + length > sys.size()) break;
    QByteArray value = sys.mid(at + 4, length);
    // The text ends at its first zero byte, so the terminator and any padding counted in the
    // length do not get into the path or title.
    if (const qsizetype nul = value.indexOf('\0'); nul >= 0) value.truncate(nul);
    const QString text = DecodeText(value);
    if (code == 0) contents_ = Absolute(text);
    if (code == 1) index_ = Absolute(text);
    if (code == 2) defaultTopic_ = Absolute(text);
    if (code == 3) title_ = text;
    at += 4 + length;
  }
  const QStringList paths = Paths();
  auto firstWith = [&](const QString& suffix) {
    for (const QString& p : paths)
      if (p.endsWith(suffix, Qt::CaseInsensitive)) return p;
    return QString();
  };
  // The record may be silent or name a file the archive does not hold; the first file with the
  // usual extension, in archive order, then stands in. With none, the path stays empty.
  if (contents_.isEmpty() || !Contains(contents_)) contents_ = firstWith(QStringLiteral(".hhc"));
  if (index_.isEmpty() || !Contains(index_)) index_ = firstWith(QStringLiteral(".hhk"));
  // The default topic may carry a fragment, which is not part of a stored name, so it is removed
  // for the lookup but kept in defaultTopic_.
  if (defaultTopic_.isEmpty() || !Contains(PathOf(defaultTopic_)))
    defaultTopic_ = Contains(QStringLiteral("/index.html")) ? QStringLiteral("/index.html")
                                                            : firstWith(QStringLiteral(".html"));
}

// --- ChmBrowser --------------------------------------------------------------

ChmBrowser::ChmBrowser(const ChmArchive& archive, QWidget* parent) : QTextBrowser(parent), archive_(archive) {}

// "index.html" becomes "chm:/index.html". A "#format" at the end is parsed as the URL's fragment,
// so url.path() stays a plain archive path.
QUrl ChmBrowser::PageUrl(const QString& path) { return QUrl(kScheme + QLatin1Char(':') + Absolute(path)); }

void ChmBrowser::doSetSource(const QUrl& name, QTextDocument::ResourceType type) {
  // Must be set before the base class runs: it loads the page at once, and loadResource resolves
  // relative names against base_.
  base_ = name.isRelative() ? base_.resolved(name) : name;
  QTextBrowser::doSetSource(name, type);
}

QVariant ChmBrowser::loadResource(int type, const QUrl& name) {
  // On "chm:/guide/page.html", the picture "img/a.png" resolves to "chm:/guide/img/a.png".
  const QUrl url = name.isRelative() ? base_.resolved(name) : name;
  // Other schemes get an empty result, so showing a page does not fetch pictures or styles from
  // disk or the network.
  if (url.scheme() != kScheme) return {};
  const QByteArray bytes = archive_.Read(url.path());
  switch (type) {
    case QTextDocument::HtmlResource:
      // Read gives empty bytes for a missing object, so a broken link shows a message page in
      // place of a blank one.
      if (bytes.isEmpty())
        return QStringLiteral("<html><body><h1>Раздел не найден</h1><p>В файле справки нет страницы %1.</p></body></html>")
            .arg(url.path().toHtmlEscaped());
      return DecodeHtml(bytes);
    case QTextDocument::StyleSheetResource:
      return DecodeText(bytes);
    case QTextDocument::ImageResource:
      return bytes.isEmpty() ? QVariant() : QVariant(QImage::fromData(bytes));
    default:
      return bytes.isEmpty() ? QVariant() : QVariant(bytes);
  }
}

// --- HelpWindow ------------------------------------------------------------

HelpWindow::HelpWindow(Platform& platform, std::unique_ptr<ChmArchive> archive, QWidget* parent)
    : QMainWindow(parent), platform_(platform), archive_(std::move(archive)) {
  setObjectName(QStringLiteral("Help_window"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(archive_->Title().isEmpty() ? QStringLiteral("Справка") : archive_->Title());
  // Wide enough for the window screenshots the pages show, where the screen is.
  KeepGeometry(this, objectName(), kInitialSize);
  InstallWindowKeys(this, "help_window.html");

  browser_ = new ChmBrowser(*archive_, this);
  browser_->setObjectName(QStringLiteral("Help_page"));
  // The browser must not follow links itself; clicks reach FollowLink, which tells archive pages
  // from web addresses.
  browser_->setOpenLinks(false);
  connect(browser_, &QTextBrowser::anchorClicked, this, &HelpWindow::FollowLink);
  connect(browser_, &QTextBrowser::sourceChanged, this, &HelpWindow::SourceChanged);
  // Needs browser_, since the actions are connected to it.
  BuildNavigationBar();

  tabs_ = new QTabWidget;
  tabs_->setObjectName(QStringLiteral("Help_tabs"));
  tabs_->addTab(BuildContentsPage(), QStringLiteral("Содержание"));
  tabs_->addTab(BuildIndexPage(), QStringLiteral("Указатель"));
  tabs_->addTab(BuildSearchPage(), QStringLiteral("Поиск"));

  auto* splitter = new QSplitter;
  splitter->addWidget(tabs_);
  splitter->addWidget(browser_);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({kTabsWidth, kInitialSize.width() - kTabsWidth});
  setCentralWidget(splitter);

  // The tree is filled before the first page is shown, so that SourceChanged can already find and
  // select its row.
  FillContents();
  FillIndex();
  ShowPage(archive_->DefaultTopic());
}

// Back, forward and home, enabled as the page history allows.
void HelpWindow::BuildNavigationBar() {
  QToolBar* bar = addToolBar(QStringLiteral("Навигация"));
  bar->setMovable(false);
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  back_ = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("Назад"), browser_,
                         &QTextBrowser::backward);
  back_->setShortcut(QKeySequence::Back);
  forward_ = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("Вперёд"), browser_,
                            &QTextBrowser::forward);
  forward_->setShortcut(QKeySequence::Forward);
  QAction* home = bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("Начало"), this,
                                 [this] { ShowPage(archive_->DefaultTopic()); });
  home->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Home));
  back_->setEnabled(false);
  forward_->setEnabled(false);
  connect(browser_, &QTextBrowser::backwardAvailable, back_, &QAction::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QAction::setEnabled);

}

QWidget* HelpWindow::BuildContentsPage() {
  contents_ = new QTreeWidget;
  contents_->setObjectName(QStringLiteral("Help_contents"));
  contents_->setHeaderHidden(true);
  // Covers mouse and keyboard alike. The item is null when the tree loses its current row, and a
  // heading without a page carries an empty path; neither opens anything.
  connect(contents_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (item && !item->data(0, Qt::UserRole).toString().isEmpty()) ShowPage(item->data(0, Qt::UserRole).toString());
  });
  return contents_;
}

// The keyword list, narrowed as the word is typed.
QWidget* HelpWindow::BuildIndexPage() {
  auto* indexPage = new QWidget;
  auto* indexLayout = new QVBoxLayout(indexPage);
  indexFilter_ = new QLineEdit;
  indexFilter_->setObjectName(QStringLiteral("Help_index_word"));
  indexFilter_->setPlaceholderText(QStringLiteral("Введите ключевое слово"));
  index_ = new QListWidget;
  index_->setObjectName(QStringLiteral("Help_index"));
  indexLayout->addWidget(indexFilter_);
  indexLayout->addWidget(index_);
  auto openIndexItem = [this](QListWidgetItem* item) {
    if (item && !item->data(Qt::UserRole).toString().isEmpty()) ShowPage(item->data(Qt::UserRole).toString());
  };
  // textEdited fires for the user's typing, not for text set by code.
  connect(indexFilter_, &QLineEdit::textEdited, this, &HelpWindow::FindInIndex);
  connect(indexFilter_, &QLineEdit::returnPressed, this, [this, openIndexItem] { openIndexItem(index_->currentItem()); });
  connect(index_, &QListWidget::itemActivated, this, openIndexItem);
  connect(index_, &QListWidget::itemClicked, this, openIndexItem);
  return indexPage;
}

// Full-text search: a found page opens at the first place of the words.
QWidget* HelpWindow::BuildSearchPage() {
  auto* searchPage = new QWidget;
  auto* searchLayout = new QVBoxLayout(searchPage);
  auto* searchRow = new QHBoxLayout;
  searchText_ = new QLineEdit;
  searchText_->setObjectName(QStringLiteral("Help_search_text"));
  searchText_->setPlaceholderText(QStringLiteral("Слова для поиска"));
  auto* searchButton = new QPushButton(QStringLiteral("Найти"));
  searchRow->addWidget(searchText_);
  searchRow->addWidget(searchButton);
  searchStatus_ = new QLabel;
  results_ = new QListWidget;
  results_->setObjectName(QStringLiteral("Help_search_results"));
  searchLayout->addLayout(searchRow);
  searchLayout->addWidget(searchStatus_);
  searchLayout->addWidget(results_);
  auto runSearch = [this] { Search(searchText_->text()); };
  connect(searchText_, &QLineEdit::returnPressed, this, runSearch);
  connect(searchButton, &QPushButton::clicked, this, runSearch);
  auto openResult = [this](QListWidgetItem* item) {
    if (!item) return;
    ShowPage(item->data(Qt::UserRole).toString());
    // find() searches forward from the cursor, so without this a page already open could miss a
    // match above it.
    browser_->moveCursor(QTextCursor::Start);
    browser_->find(item->data(Qt::UserRole + 1).toString());
  };
  connect(results_, &QListWidget::itemActivated, this, openResult);
  connect(results_, &QListWidget::itemClicked, this, openResult);
  return searchPage;
}

// Defined here because the header just forward-declares StemSearchIndex, and unique_ptr needs the
// complete type to delete it.
HelpWindow::~HelpWindow() = default;

void HelpWindow::FillContents() {
  const QList<SitemapEntry> entries = ParseSitemap(DecodeHtml(archive_->Read(archive_->ContentsPath())));
  QList<QTreeWidgetItem*> parents;  // the last item seen at each depth
  for (const SitemapEntry& e : entries) {
    // An entry can be at most one level below the one before it: depth 2 straight after depth 0 is
    // taken as 1. Shrinking the list then drops the deeper items, leaving the new item's parent
    // last.
    const int depth = qMin<int>(e.depth, static_cast<int>(parents.size()));
    parents.resize(depth);
    auto* item = depth == 0 ? new QTreeWidgetItem(contents_) : new QTreeWidgetItem(parents.last());
    item->setText(0, e.name);
    item->setData(0, Qt::UserRole, e.local.isEmpty() ? QString() : Absolute(e.local));
    parents.append(item);
  }
  contents_->expandAll();
}

void HelpWindow::FillIndex() {
  for (const SitemapEntry& e : ParseSitemap(DecodeHtml(archive_->Read(archive_->IndexPath())))) {
    // Nesting is shown by four spaces a level, so depth 2 gets eight; FindInIndex trims them
    // before comparing.
    auto* item = new QListWidgetItem(QString(e.depth * 4, QLatin1Char(' ')) + e.name, index_);
    item->setData(Qt::UserRole, e.local.isEmpty() ? QString() : Absolute(e.local));
  }
}

void HelpWindow::ShowPage(const QString& path) { browser_->setSource(ChmBrowser::PageUrl(path)); }

// Moves the selection and scrolls; no rows are hidden. Blank text or a word without a match leaves
// the selection as it was.
void HelpWindow::FindInIndex(const QString& text) {
  const QString word = text.trimmed();
  if (word.isEmpty()) return;
  for (int i = 0; i < index_->count(); ++i) {
    if (index_->item(i)->text().trimmed().startsWith(word, Qt::CaseInsensitive)) {
      index_->setCurrentRow(i);
      index_->scrollToItem(index_->item(i), QAbstractItemView::PositionAtTop);
      return;
    }
  }
}

// Built once, on the first search, because it reads and converts each HTML page of the archive;
// later calls return the same index.
velmora::text::StemSearchIndex& HelpWindow::SearchIndex() {
  if (search_) return *search_;
  search_ = std::make_unique<velmora::text::StemSearchIndex>();
  static const QRegularExpression title(QStringLiteral("<title>(.*?)</title>"),
                                        QRegularExpression::CaseInsensitiveOption |
                                            QRegularExpression::DotMatchesEverythingOption);
  for (const QString& path : archive_->Paths()) {
    if (!path.endsWith(QLatin1String(".html"), Qt::CaseInsensitive) &&
        !path.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive))
      continue;
    const QString html = DecodeHtml(archive_->Read(path));
    const auto m = title.match(html);
    const QString name = m.hasMatch() ? Unescape(m.captured(1).simplified()) : path.mid(1);
    // pages_ and the index must grow in step: Search() uses a hit's page number as a position in
    // pages_.
    pages_.append({path, name});
    // Reduced to plain text so that tags and attributes are not found as words.
    search_->AddPage(QTextDocumentFragment::fromHtml(html).toPlainText().toStdString());
  }
  return *search_;
}

void HelpWindow::Search(const QString& text) {
  results_->clear();
  // Checked before SearchIndex() is called, so a blank search does not set off the building of the
  // index.
  if (text.simplified().isEmpty()) {
    searchStatus_->setText(QStringLiteral("Введите слова для поиска."));
    return;
  }
  for (const auto& hit : SearchIndex().Find(text.toStdString())) {
    const Page& page = pages_[static_cast<qsizetype>(hit.page)];
    auto* item = new QListWidgetItem(page.title, results_);
    item->setData(Qt::UserRole, page.path);
    item->setData(Qt::UserRole + 1, QString::fromStdString(hit.firstMatch));
  }
  searchStatus_->setText(results_->count() ? QStringLiteral("Найдено разделов: %1").arg(results_->count())
                                           : QStringLiteral("Ничего не найдено."));
}

// The browser resolves a link against the current page before reporting it, so relative links
// arrive with the chm scheme. Schemes other than these three, such as mailto, are ignored.
void HelpWindow::FollowLink(const QUrl& url) {
  if (url.scheme() == kScheme) {
    browser_->setSource(url);
  } else if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) {
    OpenWebAddress(platform_, this, url);
  }
}

void HelpWindow::SourceChanged(const QUrl& url) {
  const QString path = url.path();
  // Without the blocker, selecting the row would call ShowPage and load that row's address over
  // the page just shown.
  const QSignalBlocker block(contents_);
  for (QTreeWidgetItemIterator it(contents_); *it; ++it) {
    // url.path() has no fragment, so the row's is dropped too; the first row pointing into the
    // page is selected. A page absent from the contents leaves the selection alone.
    if (PathOf((*it)->data(0, Qt::UserRole).toString()).compare(path, Qt::CaseInsensitive) == 0) {
      contents_->setCurrentItem(*it);
      return;
    }
  }
}
