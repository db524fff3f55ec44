// Help, web links and the About window: the help file is looked for beside
// the executable whatever the working folder, the web commands hand their
// addresses to the desktop, and the About window shows its clock.
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <QtTest>

#include "Unit_About_program.h"
#include "Unit_Base_window.h"
#include "fake_platform.h"
#include "numbers/messages.h"
#include "velmora/config.h"

namespace {
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
}  // namespace

class HelpAboutTest : public QObject {
  Q_OBJECT

 private:
  FakePlatform platform;
  std::unique_ptr<TBase_window> w;
  QString helpFile;

 private slots:
  void init() {
    platform = FakePlatform{};
    w = std::make_unique<TBase_window>(platform);
    helpFile = QDir(QCoreApplication::applicationDirPath()).filePath(Q(velmora::config::kHelpFileName));
    QFile::remove(helpFile);
    QVERIFY(QDir::setCurrent(QDir::tempPath()));
  }
  void cleanup() {
    w.reset();
    QFile::remove(helpFile);
  }

  void helpFoundBesideTheExecutableFromAnotherFolder() {
    QFile f(helpFile);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    w->File_of_the_informationClick();
    QVERIFY(platform.messages.isEmpty());
    QCOMPARE(platform.opened.size(), 1);
    QCOMPARE(platform.opened[0], QUrl::fromLocalFile(helpFile));
    QCOMPARE(QDir::currentPath(), QCoreApplication::applicationDirPath());
  }

  void helpMissingShowsTheMessage() {
    // A file of that name in the starting folder does not count.
    QTemporaryDir start;
    QFile decoy(QDir(start.path()).filePath(Q(velmora::config::kHelpFileName)));
    QVERIFY(decoy.open(QIODevice::WriteOnly));
    decoy.close();
    QVERIFY(QDir::setCurrent(start.path()));
    w->File_of_the_informationClick();
    QVERIFY(platform.opened.isEmpty());
    QCOMPARE(platform.messages.size(), 1);
    QCOMPARE(platform.messages[0].caption, QString("Velmora"));
    QCOMPARE(platform.messages[0].text, QString::fromStdString(velmora::MessageText("HELP.NOT_FOUND")));
    QCOMPARE(QDir::currentPath(), QCoreApplication::applicationDirPath());
  }

  void webCommandsOpenTheConfiguredAddresses() {
    w->To_visit_a_siteClick();
    w->To_visit_a_forumClick();
    QCOMPARE(platform.opened, QList<QUrl>({QUrl(Q(velmora::config::kSiteUrl)), QUrl(Q(velmora::config::kForumUrl))}));
    QVERIFY(platform.messages.isEmpty());
  }

  void aboutWindowShowsTimeAfterOneTick() {
    TAbout_program about(platform);
    QCOMPARE(about.windowTitle(), QString::fromUtf8("О программе"));
    QCOMPARE(about.size(), QSize(537, 342));
    auto* clock = about.findChild<QLabel*>("About_program_StaticText2");
    QVERIFY(clock);
    QCOMPARE(clock->text(), QString::fromUtf8("Время"));
    QCOMPARE(about.Timer()->interval(), 1000);
    QVERIFY(about.Timer()->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(clock->text() != QString::fromUtf8("Время"), 5000);
    const QTime shown = QLocale().toTime(clock->text(), QLocale().timeFormat(QLocale::LongFormat).remove('t').trimmed());
    QVERIFY2(shown.isValid(), qPrintable(clock->text()));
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
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    auto* link = about.findChild<QLabel*>("About_program_StaticText1");
    QTest::mouseClick(link, Qt::LeftButton);
    QCOMPARE(platform.opened, QList<QUrl>({QUrl(Q(velmora::config::kSiteUrl))}));
    QVERIFY(about.isVisible());
  }

  void closingImagesCloseAndAFreshWindowStartsAgain() {
    for (const char* image : {"About_program_Image1", "About_program_Image2"}) {
      QString seenAtStart;
      QTimer::singleShot(0, [&] {
        auto* about = qobject_cast<TAbout_program*>(QApplication::activeModalWidget());
        QVERIFY(about);
        seenAtStart = about->findChild<QLabel*>("About_program_StaticText2")->text();
        QTest::mouseClick(about->findChild<QLabel*>(image), Qt::LeftButton);
      });
      w->About_the_programClick();  // returns when the window closes
      QCOMPARE(seenAtStart, QString::fromUtf8("Время"));
      QVERIFY(!w->findChild<TAbout_program*>());  // destroyed after closing
    }
  }
};

QTEST_MAIN(HelpAboutTest)
#include "help_about_test.moc"
