// Help, web links and the About window: the help file is looked for beside
// the executable whatever the working folder and shown in the program's own
// help window; the web commands hand their addresses to the desktop and show
// them for copying when no browser starts; the About window shows its clock.
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <QtTest>

#include "about/Unit_About_program.h"
#include "gui_test_main.h"
#include "main_window_fixture.h"
#include "main_window/Unit_Base_window.h"
#include "fake_platform.h"
#include "help/help_window.h"
#include "shared/window_settings.h"
#include "numbers/messages.h"
#include "velmora/config.h"

namespace {
// A string_view need not end in a null, so the length is passed along with the pointer; the cast
// turns the unsigned size into the signed one QString takes.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
const QString kSite = Q(velmora::config::kSiteUrl);
const QString kForum = Q(velmora::config::kForumUrl);
}  // namespace

// Each test drives the main window w that init creates and reads the outcome from the fixture's
// platform, which records messages, opened addresses and save requests instead of showing dialogs.
// Qt Test runs the private slots that return void and take no parameters, so OpenHelp, PageText
// and PagePath can stand among them without being run as tests.
class HelpAboutTest : public QObject, MainWindowFixture {
  Q_OBJECT

 private:
  // The path beside the executable where tests put a help file. It is the same path for every test
  // here, so init and cleanup both clear it.
  QString helpFile;

 private slots:
  // Runs before every test and every data row, so each begins with a new window and no help file
  // beside the executable; a test that needs one puts it there itself.
  void init() {
    StartMainWindow(false);
    helpFile = QDir(QCoreApplication::applicationDirPath()).filePath(Q(velmora::config::kHelpFileName));
    QFile::remove(helpFile);
    // Working away from the program's folder shows that the help file is not found through the
    // working folder. Later tests also compare against this folder to see that F1 did not change
    // it.
    QVERIFY(QDir::setCurrent(QDir::tempPath()));
  }
  // Runs after a failed test too. The window goes first, so nothing of it is still showing the
  // file when that is removed.
  void cleanup() {
    w.reset();
    QFile::remove(helpFile);
  }

  // F1 with the built help file beside the executable, from another folder.
  HelpWindow* OpenHelp() {
    // QFile::copy does not replace an existing file, and a second call in one test must leave the
    // file as it is while the help window shows it.
    if (!QFile::exists(helpFile)) QFile::copy(QStringLiteral(VELMORA_BUILT_CHM), helpFile);
    QTest::keyClick(w->Edit(1), Qt::Key_F1);
    // The result is null when no help window came up, as after a missing or unreadable file.
    return w->HelpOnScreen();
  }

  static QString PageText(HelpWindow* help) { return help->Browser()->toPlainText(); }
  // The path leaves out the scheme and any fragment and starts with a slash, so the start page
  // reads as /index.html.
  static QString PagePath(HelpWindow* help) { return help->Browser()->source().path(); }

  // F1 in another window asks the main window for that window's own page.
  void aWindowsOwnPageOpens() {
    // init has removed the file, and this test does not go through OpenHelp, so it makes its own
    // copy.
    QFile::copy(QStringLiteral(VELMORA_BUILT_CHM), helpFile);
    OpenHelpPage("design_check.html");
    HelpWindow* help = w->HelpOnScreen();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QCOMPARE(PagePath(help), QString("/design_check.html"));
  }

  void f1OpensTheHelpWindowWithContentsAndTheFirstPage() {
    HelpWindow* help = OpenHelp();
    QVERIFY(help);
    QVERIFY(platform.messages.isEmpty());
    QVERIFY(platform.opened.isEmpty());  // no program outside is asked to open the file
    QVERIFY(help->isVisible());
    // The current path comes back with symbolic links resolved, so the temp path is made canonical
    // before the two are compared.
    QCOMPARE(QDir::currentPath(), QDir(QDir::tempPath()).canonicalPath());  // the working folder is left alone
    QCOMPARE(help->windowTitle(), QString::fromUtf8("Velmora — справка"));
    QCOMPARE(PagePath(help), QString("/index.html"));
    QVERIFY(PageText(help).startsWith(QString::fromUtf8("Velmora — расчёт параметрических стабилизаторов")));
    QTreeWidget* tree = help->Contents();
    QCOMPARE(tree->topLevelItemCount(), 1);
    // A lower bound, so that new help sections do not break the test.
    QVERIFY(tree->topLevelItem(0)->childCount() >= 10);
    QCOMPARE(tree->currentItem(), tree->topLevelItem(0));  // the page shown is marked in the tree
    // A second F1 brings the same window forward.
    QCOMPARE(OpenHelp(), help);
  }

  void contentsEntryShowsItsPage() {
    HelpWindow* help = OpenHelp();
    QTreeWidgetItem* report = nullptr;
    // Entries can lie at several depths, so the iterator walks the whole tree rather than the top
    // level. The user role holds the page path in the same form PagePath gives.
    for (QTreeWidgetItemIterator it(help->Contents()); *it; ++it)
      if ((*it)->data(0, Qt::UserRole).toString() == "/report.html") report = *it;
    QVERIFY(report);
    // No click is simulated: a change of the current item alone must bring up its page.
    help->Contents()->setCurrentItem(report);
    QCOMPARE(PagePath(help), QString("/report.html"));
    QVERIFY(PageText(help).contains(QString::fromUtf8("Windows-1251")));
  }

  void linksPicturesAndStyleSheetComeFromTheHelpFile() {
    HelpWindow* help = OpenHelp();
    ChmBrowser* page = help->Browser();
    // The first link of the start page, chosen and followed by keyboard.
    QTest::keyClick(page, Qt::Key_Tab);
    // Tab puts the browser's text cursor on the link it selects, so the character format there
    // carries the link's address.
    const QString href = page->textCursor().charFormat().anchorHref();
    QVERIFY2(href.endsWith(".html"), qPrintable(href));
    QTest::keyClick(page, Qt::Key_Return);
    // The start page lies at the root of the help file, so an href of report.html has to lead to
    // /report.html.
    QCOMPARE(PagePath(help), "/" + href);
    // Relative names resolve against the page shown.
    QVERIFY(page->loadResource(QTextDocument::StyleSheetResource, QUrl("style.css")).toString().contains("font-family"));
    const QVariant picture = page->loadResource(QTextDocument::ImageResource, QUrl("images/main-window.png"));
    // The variant must hold an image, and that image must have been decoded; a null QImage would
    // pass the first check alone.
    QVERIFY(picture.canConvert<QImage>() && !picture.value<QImage>().isNull());
    // A missing picture gives a null variant, whereas a missing page, below, gives a page of text
    // saying that the section was not found.
    QVERIFY(page->loadResource(QTextDocument::ImageResource, QUrl("images/no-such.png")).isNull());
    help->ShowPage("no-such-page.html");
    QVERIFY(PageText(help).contains(QString::fromUtf8("Раздел не найден")));
  }

  // The history is index, one_cascade_uout, report. Two steps back reach the index, where Back
  // goes grey; one step forward reaches one_cascade_uout, and Forward stays enabled because report
  // is still ahead.
  void backAndForwardRetraceThePages() {
    HelpWindow* help = OpenHelp();
    QVERIFY(!help->BackAction()->isEnabled());
    help->ShowPage("one_cascade_uout.html");
    help->ShowPage("report.html");
    QVERIFY(help->BackAction()->isEnabled());
    QVERIFY(!help->ForwardAction()->isEnabled());
    help->BackAction()->trigger();
    QCOMPARE(PagePath(help), QString("/one_cascade_uout.html"));
    help->BackAction()->trigger();
    QCOMPARE(PagePath(help), QString("/index.html"));
    QVERIFY(!help->BackAction()->isEnabled());
    help->ForwardAction()->trigger();
    QCOMPARE(PagePath(help), QString("/one_cascade_uout.html"));
    QVERIFY(help->ForwardAction()->isEnabled());
  }

  void indexKeywordOpensItsPage() {
    HelpWindow* help = OpenHelp();
    QVERIFY(help->Index()->count() >= 10);
    // Three lower-case letters must select the entry that begins with the capitalised word, so
    // both prefix matching and case folding are exercised.
    help->FindInIndex(QString::fromUtf8("отч"));  // case does not matter
    QListWidgetItem* item = help->Index()->currentItem();
    QVERIFY(item);
    QVERIFY(item->text().trimmed().startsWith(QString::fromUtf8("Отчёт")));
    // Emitting the signal stands in for the user's activation, which depends on the desktop's
    // single or double click setting.
    emit help->Index()->itemActivated(item);
    QCOMPARE(PagePath(help), item->data(Qt::UserRole).toString());
    QCOMPARE(PagePath(help), QString("/report.html"));
  }

  void searchFindsPagesWithEveryWord() {
    HelpWindow* help = OpenHelp();
    help->Search(QString::fromUtf8("windows-1251 CR"));
    QListWidget* found = help->SearchResults();
    QVERIFY(found->count() >= 1);
    QStringList paths;
    for (int i = 0; i < found->count(); ++i) paths << found->item(i)->data(Qt::UserRole).toString();
    QVERIFY2(paths.contains("/report.html"), qPrintable(paths.join(' ')));
    // indexOf cannot give -1 here, since the check above has already ended the test if the path is
    // absent.
    emit found->itemActivated(found->item(paths.indexOf("/report.html")));
    QCOMPARE(PagePath(help), QString("/report.html"));
    // Opening a result also selects the word searched for. The page may write it with a capital,
    // hence the lower case on both sides.
    QCOMPARE(help->Browser()->textCursor().selectedText().toLower(), QString("windows-1251"));

    // The first word occurs in the help and the second is nonsense, so a search that accepted
    // pages with either word would still list some. The list must also lose the earlier results.
    help->Search(QString::fromUtf8("стабилитрон абракадабра"));
    QCOMPARE(found->count(), 0);
  }

  // The same pages for every form of a word, over the real help: the
  // one-cascade page writes "стабилитрона", never "стабилитроны".
  void searchFindsTheSamePagesForEveryFormOfAWord() {
    HelpWindow* help = OpenHelp();
    // Runs one search and returns the page paths in list order, so comparing two results checks
    // the ranking as well as the set of pages.
    auto pages = [help](const char* text) {
      help->Search(QString::fromUtf8(text));
      QStringList paths;
      for (int i = 0; i < help->SearchResults()->count(); ++i)
        paths << help->SearchResults()->item(i)->data(Qt::UserRole).toString();
      return paths;
    };
    const QStringList singular = pages("стабилитрон");
    QVERIFY2(singular.contains("/one_cascade_uout.html"), qPrintable(singular.join(' ')));
    QCOMPARE(pages("стабилитроны"), singular);
    QCOMPARE(pages("Стабилитронами"), singular);
    // The page opened from the plural's list marks the form it has.
    help->Search(QString::fromUtf8("стабилитроны"));
    QListWidget* found = help->SearchResults();
    // The row number comes from the singular's list; it fits the plural's list because the two
    // were found equal above.
    emit found->itemActivated(found->item(static_cast<int>(singular.indexOf("/one_cascade_uout.html"))));
    QCOMPARE(PagePath(help), QString("/one_cascade_uout.html"));
    // Only the stem is compared, because the page has another ending than the word typed.
    QVERIFY(help->Browser()->textCursor().selectedText().toLower().startsWith(QString::fromUtf8("стабилитрон")));
  }

  // Beside the executable first, then the installed data folder.
  void helpFileLookupOrder_data() {
    QTest::addColumn<QByteArray>("beside");  // the file beside the executable: "", "good", "damaged"
    QTest::addColumn<QByteArray>("data");    // the same in the data folder
    QTest::addColumn<QString>("message");    // the message shown, empty when the help window opens
    QTest::newRow("beside only") << QByteArray("good") << QByteArray() << QString();
    QTest::newRow("data folder only") << QByteArray() << QByteArray("good") << QString();
    // A damaged file beside the executable gives the message even though a good one lies in the
    // data folder: the first file found decides, and there is no second try.
    QTest::newRow("the file beside wins") << QByteArray("damaged") << QByteArray("good") << QString("HELP.UNREADABLE");
    QTest::newRow("neither") << QByteArray() << QByteArray() << QString("HELP.NOT_FOUND");
  }
  // Puts each of the two places into the state the row names, asks for help once, and expects
  // either the window or exactly one message, never both.
  void helpFileLookupOrder() {
    QFETCH(QByteArray, beside);
    QFETCH(QByteArray, data);
    QFETCH(QString, message);
    const QDir dataDir(QDir(QCoreApplication::applicationDirPath()).filePath(Q(velmora::config::kDataDirFromProgram)));
    QVERIFY(QDir().mkpath(dataDir.path()));
    const QString dataFile = dataDir.filePath(Q(velmora::config::kHelpFileName));
    // Brings one path into the wanted state and says whether that worked. The old file goes first
    // because copy would refuse to replace it; an empty kind stops there, good copies the real
    // help, and another kind writes text that is no help file. The local QFile closes on return,
    // so the bytes are on disk before the program reads them.
    auto put = [](const QByteArray& kind, const QString& path) {
      QFile::remove(path);
      if (kind == "good") return QFile::copy(QStringLiteral(VELMORA_BUILT_CHM), path);
      QFile f(path);
      return kind.isEmpty() || (f.open(QIODevice::WriteOnly) && f.write("not a compiled help file") > 0);
    };
    QVERIFY(put(beside, helpFile));
    QVERIFY(put(data, dataFile));
    w->File_of_the_informationClick();
    // Removed before the checks, because a failing check returns at once and cleanup clears just
    // the file beside the executable. A copy left here would be found by the test that expects no
    // help file.
    QFile::remove(dataFile);
    QCOMPARE(w->HelpOnScreen() != nullptr, message.isEmpty());
    QCOMPARE(platform.messages.size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) QCOMPARE(platform.messages[0].text, QString::fromStdString(velmora::MessageText(velmora::MessageIdOf(message.toStdString()))));
  }

  void unreadableHelpFileShowsAMessage() {
    QFile f(helpFile);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("not a compiled help file");
    // Closing flushes the text, so the program meets a damaged file and not an empty one.
    f.close();
    w->File_of_the_informationClick();
    QVERIFY(!w->HelpOnScreen());
    QCOMPARE(platform.messages.size(), 1);
    QCOMPARE(platform.messages[0].text, QString::fromStdString(velmora::MessageText(velmora::MessageIdOf("HELP.UNREADABLE"))));
  }

  void sitemapParsing_data() {
    QTest::addColumn<QString>("sitemap");
    QTest::addColumn<QStringList>("entries");  // "depth name -> local"
    // Depth counts the enclosing lists from zero: B sits in the inner list and gets 1, and C,
    // after that list closes, is back at 0. The fragment in b.html#x is kept.
    QTest::newRow("nested lists")
        << R"(<UL><LI><OBJECT type="text/sitemap"><param name="Name" value="A"><param name="Local" value="a.html"></OBJECT>
              <UL><LI><OBJECT type="text/sitemap"><param name="Name" value="B"><param name="Local" value="b.html#x"></OBJECT></UL>
              <LI><OBJECT type="text/sitemap"><param name="Name" value="C"><param name="Local" value="c.html"></OBJECT></UL>)"
        << QStringList{"0 A -> a.html", "1 B -> b.html#x", "0 C -> c.html"};
    // Also covers attribute values without quotes. The entities are decoded in the name, so
    // &amp;amp; becomes an ampersand and &amp;#1099; the letter ы.
    QTest::newRow("entities, lower case, single quotes")
        << R"(<ul><li><object type='text/sitemap'><param name='name' value='R &amp; D &#1099;'><param name=local value=r.html></object></ul>)"
        << QStringList{QString::fromUtf8("0 R & D ы -> r.html")};
    // An entry without a page is kept with an empty address, since it may serve as a heading; that
    // is why the expected text ends in a space.
    QTest::newRow("heading without page, other objects skipped")
        << R"(<OBJECT type="text/site properties"><param name="Name" value="skip"></OBJECT>
              <UL><LI><OBJECT type="text/sitemap"><param name="Name" value="H"></OBJECT></UL>)"
        << QStringList{"0 H -> "};
    // The first name is the keyword and the later ones belong to its pages, so neither t1 nor t2
    // may replace K, and two.html may not replace one.html.
    QTest::newRow("index keyword with two pages opens the first")
        << R"(<UL><LI><OBJECT type="text/sitemap"><param name="Name" value="K"><param name="Name" value="t1">
              <param name="Local" value="one.html"><param name="Name" value="t2"><param name="Local" value="two.html"></OBJECT></UL>)"
        << QStringList{"0 K -> one.html"};
  }
  void sitemapParsing() {
    QFETCH(QString, sitemap);
    QFETCH(QStringList, entries);
    QStringList got;
    // Name and address go in through one two-argument call, so a percent sign followed by a digit
    // inside a name is not taken for a placeholder.
    for (const SitemapEntry& e : ParseSitemap(sitemap)) got << QString("%1 %2 -> %3").arg(e.depth).arg(e.name, e.local);
    QCOMPARE(got, entries);
  }

  void helpMissingShowsTheMessage() {
    // A file of that name in the starting folder does not count.
    QTemporaryDir start;
    // The decoy is an empty file, so a lookup in the working folder would lead to a different
    // outcome than the message for a missing file.
    QFile decoy(QDir(start.path()).filePath(Q(velmora::config::kHelpFileName)));
    QVERIFY(decoy.open(QIODevice::WriteOnly));
    decoy.close();
    QVERIFY(QDir::setCurrent(start.path()));
    w->File_of_the_informationClick();
    QVERIFY(platform.opened.isEmpty());
    QCOMPARE(platform.messages.size(), 1);
    QCOMPARE(platform.messages[0].caption, QString("Velmora"));
    QCOMPARE(platform.messages[0].text, QString::fromStdString(velmora::MessageText(velmora::MessageIdOf("HELP.NOT_FOUND"))));
    QCOMPARE(QDir::currentPath(), QDir(start.path()).canonicalPath());
  }

  // Installed, the program's folder is write-protected: after F1 a save
  // dialog must not start there (nor in the working folder it once moved to).
  void saveDialogsAfterHelpDoNotStartInTheProgramFolder() {
    QVERIFY(OpenHelp());
    QCOMPARE(QDir::currentPath(), QDir(QDir::tempPath()).canonicalPath());
    // The fake platform has no saveName set, which means cancel, but it records the start folder
    // before answering.
    w->To_save_asClick();  // the dialog is cancelled
    QCOMPARE(platform.saveRequests.size(), 1);
    const QString start = platform.saveFolders[0];
    QVERIFY(!start.isEmpty());
    QVERIFY2(QDir(start) != QDir(QCoreApplication::applicationDirPath()), qPrintable(start));
    QVERIFY2(QDir(start) != QDir::current(), qPrintable(start));
    // Being neither of the two folders is not enough: the user must be able to save in the one
    // offered.
    QVERIFY(QFileInfo(start).isWritable());
  }

  void webCommandsOpenTheConfiguredAddresses() {
    QTest::keyClick(w->Edit(1), Qt::Key_F2);
    QTest::keyClick(w->Edit(1), Qt::Key_F3);
    // The list compares in order, so F2 must have opened the site and F3 the forum, once each.
    QCOMPARE(platform.opened, QList<QUrl>({QUrl(kSite), QUrl(kForum)}));
    QVERIFY(platform.messages.isEmpty());
    QVERIFY(platform.addressOffers.isEmpty());
  }

  void withoutABrowserTheAddressIsShownAndCopied_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("copy");
    QTest::newRow("F2 site, copied") << int(Qt::Key_F2) << kSite << true;
    QTest::newRow("F3 forum, copied") << int(Qt::Key_F3) << kForum << true;
    QTest::newRow("F2 site, closed") << int(Qt::Key_F2) << kSite << false;
  }
  // The address is first handed to the desktop, which fails here; then it is offered for copying,
  // and the clipboard changes only if the offer is accepted.
  void withoutABrowserTheAddressIsShownAndCopied() {
    QFETCH(int, key);
    QFETCH(QString, address);
    QFETCH(bool, copy);
    // Known text in the clipboard lets the row that declines the copy prove that nothing was
    // overwritten.
    QGuiApplication::clipboard()->setText("before");
    platform.openSucceeds = false;
    platform.answerCopy = copy;
    QTest::keyClick(w->Edit(1), Qt::Key(key));
    QCOMPARE(platform.opened, QList<QUrl>({QUrl(address)}));
    QCOMPARE(platform.addressOffers.size(), 1);
    QCOMPARE(platform.addressOffers[0].caption, QString("Velmora"));
    QCOMPARE(platform.addressOffers[0].text, QString::fromStdString(velmora::MessageText(velmora::MessageIdOf("WEB.NO_BROWSER"))));
    QCOMPARE(platform.addressOffers[0].address, address);
    QCOMPARE(QGuiApplication::clipboard()->text(), copy ? address : QString("before"));
  }

  void aboutLinkWithoutABrowserShowsTheAddress() {
    platform.openSucceeds = false;
    // The window is built on the platform alone, without the main window, so its link must make
    // the same offer by itself. The fake accepts the copy by default.
    TAbout_program about(platform);
    about.About_program_StaticText1Click();
    QCOMPARE(platform.addressOffers.size(), 1);
    QCOMPARE(platform.addressOffers[0].address, kSite);
    QCOMPARE(QGuiApplication::clipboard()->text(), kSite);
  }

  void aboutWindowShowsTimeAfterOneTick() {
    TAbout_program about(platform);
    QCOMPARE(about.windowTitle(), QString::fromUtf8("О программе"));
    QCOMPARE(about.size(), QSize(537, 342));
    auto* clock = about.findChild<QLabel*>("About_program_StaticText2");
    QVERIFY(clock);
    // Until the first tick, a second after the start, the label holds this fixed word, which the
    // wait below uses to notice the change.
    QCOMPARE(clock->text(), QString::fromUtf8("Время"));
    QCOMPARE(about.Timer()->interval(), 1000);
    QVERIFY(about.Timer()->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(clock->text() != QString::fromUtf8("Время"), 5000);
    // The long format includes a time zone, which is dropped before parsing; HH:mm:ss t, for
    // example, becomes HH:mm:ss.
    const QTime shown = QLocale().toTime(clock->text(), QLocale().timeFormat(QLocale::LongFormat).remove('t').trimmed());
    QVERIFY2(shown.isValid(), qPrintable(clock->text()));
    // The allowance covers the time between the tick and this check.
    QVERIFY(qAbs(shown.secsTo(QTime::currentTime())) <= 2);
  }

  void aboutTexts() {
    TAbout_program about(platform);
    auto* memo2 = about.findChild<QPlainTextEdit*>("About_program_Memo2");
    QVERIFY(memo2 && memo2->isReadOnly());
    const QStringList lines = memo2->toPlainText().split('\n');
    QCOMPARE(lines.size(), 16);
    QCOMPARE(lines[0], QString::fromUtf8(" Системные требования."));
    QCOMPARE(lines[8], QString());
    QCOMPARE(lines[15], QString::fromUtf8("обеспечивать необходимую языковую поддержку."));
    auto* memo1 = about.findChild<QPlainTextEdit*>("About_program_Memo1");
    QVERIFY(memo1->toPlainText().contains(" Версия " + Q(velmora::config::kVersion) + "."));
    QVERIFY(memo1->toPlainText().contains(" Web site: "));
    auto* link = about.findChild<QLabel*>("About_program_StaticText1");
    QCOMPARE(link->toolTip(), QString::fromUtf8("Посетить сайт автора"));
    QVERIFY(link->font().underline() && link->font().bold());
  }

  void siteLinkLeavesTheWindowOpen() {
    TAbout_program about(platform);
    about.show();
    // The click needs a window that is really on screen, and show alone does not wait for that.
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    auto* link = about.findChild<QLabel*>("About_program_StaticText1");
    QTest::mouseClick(link, Qt::LeftButton);
    QCOMPARE(platform.opened, QList<QUrl>({QUrl(Q(velmora::config::kSiteUrl))}));
    QVERIFY(about.isVisible());
  }

  void closingImagesCloseAndAFreshWindowStartsAgain() {
    for (const char* image : {"About_program_Image1", "About_program_Image2"}) {
      QString seenAtStart;
      // Queued before the window opens, because About_the_programClick blocks until it closes; the
      // timer fires inside the window's own event loop. The locals captured by reference outlive
      // the call for the same reason.
      QTimer::singleShot(0, [&] {
        auto* about = qobject_cast<TAbout_program*>(QApplication::activeModalWidget());
        QVERIFY(about);
        seenAtStart = about->findChild<QLabel*>("About_program_StaticText2")->text();
        QTest::mouseClick(about->findChild<QLabel*>(image), Qt::LeftButton);
      });
      w->About_the_programClick();  // returns when the window closes
      // The second round must see the fixed word again too; a window kept from the first could
      // still show a time.
      QCOMPARE(seenAtStart, QString::fromUtf8("Время"));
      QVERIFY(!w->findChild<TAbout_program*>());  // destroyed after closing
    }
  }
};

// The macro's main creates the application before the test object. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
VELMORA_GUI_TEST_MAIN(HelpAboutTest)
#include "help_about_test.moc"
