// Unsaved work in the main window: a design that differs from its file is
// not replaced or closed without the question "Сохранить изменения…?";
// Сохранить writes it first (and a save that fails keeps everything),
// Не сохранять lets it go, Отмена keeps it. The title names the file and
// marks unsaved changes; the plain save writes to the design's own file.
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "design_check/design_check_window.h"
#include "fake_platform.h"
#include "files/design_file.h"
#include "gui_test_main.h"
#include "main_window/Unit_Base_window.h"
#include "main_window/design_file_controller.h"
#include "shared/window_settings.h"

Q_DECLARE_METATYPE(Platform::SaveAnswer)

namespace {

using Answer = Platform::SaveAnswer;

const QString kCaption = QStringLiteral("Расчёт параметрического стабилизатора");

// The field texts the file at `path` holds, by field number.
QMap<int, QString> FileTexts(const QString& path) {
  const auto read = velmora::files::ReadDesignFileAt(QFile::encodeName(path).toStdString());
  QMap<int, QString> texts;
  if (read.job)
    for (const auto& [field, text] : read.job->texts) texts[velmora::FieldNumber(field)] = QString::fromStdString(text);
  return texts;
}

class UnsavedWorkTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir;
  QTemporaryDir config;
  FakePlatform platform;
  std::unique_ptr<TBase_window> w;

  // Two design files: b.velmora (the one-cascade example) and a.velmora
  // (the tube example), which stays on screen unchanged, newest in the list.
  void StartWithTwoFiles() {
    platform = FakePlatform{};
    w = std::make_unique<TBase_window>(platform);
    w->show();
    w->MenuItem("Example_for_the_one_cascade_stabilizer_on_a_diod_Zener")->trigger();
    platform.saveName = dir.filePath("b.velmora");
    w->MenuItem("Save_project_as")->trigger();
    w->MenuItem("Example_for_the_stabilizer_on_a_lamp")->trigger();
    platform.saveName = dir.filePath("a.velmora");
    w->MenuItem("Save_project_as")->trigger();
    platform.saveName.clear();
    platform.saveRequests.clear();
  }

  void Type(int field, const QString& text) {
    w->Edit(field)->selectAll();
    QTest::keyClicks(w->Edit(field), text);
  }

 private slots:
  void initTestCase() {
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    QApplication::setQuitOnLastWindowClosed(false);
  }
  void init() { ProgramSettings()->clear(); }
  void cleanup() { w.reset(); }

  // Every way the design on screen gives way, with every answer.
  void asksBeforeWorkGivesWay_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<Answer>("answer");
    for (const char* way : {"Ctrl+Q", "closing the window", "Ctrl+O", "recent file", "a file handed to the window"})
      for (const auto& [name, answer] :
           {std::pair{"Сохранить", Answer::Save}, {"Не сохранять", Answer::Discard}, {"Отмена", Answer::Cancel}})
        QTest::newRow(qPrintable(QString("%1, %2").arg(way, name))) << QString(way) << answer;
  }
  void asksBeforeWorkGivesWay() {
    QFETCH(QString, way);
    QFETCH(Answer, answer);
    StartWithTwoFiles();
    const QMap<int, QString> fileA = FileTexts(dir.filePath("a.velmora"));
    const QMap<int, QString> fileB = FileTexts(dir.filePath("b.velmora"));
    QVERIFY(!fileA.isEmpty() && fileA != fileB);
    QVERIFY(!w->isWindowModified());
    Type(1, "123");
    QVERIFY(w->isWindowModified());

    platform.saveAnswer = answer;
    platform.openName = dir.filePath("b.velmora");
    const bool closing = way == "Ctrl+Q" || way == "closing the window";
    if (way == "Ctrl+Q") QTest::keyClick(w->Edit(2), Qt::Key_Q, Qt::ControlModifier);
    else if (way == "closing the window") w->close();
    else if (way == "Ctrl+O") QTest::keyClick(w->Edit(2), Qt::Key_O, Qt::ControlModifier);
    else if (way == "recent file") w->MenuItem("Recent_projects")->menu()->actions().at(1)->trigger();  // b
    else w->OpenDesignFile(dir.filePath("b.velmora"));

    QCOMPARE(platform.saveQuestions.size(), 1);
    QCOMPARE(platform.saveQuestions.first().text, QString("Сохранить изменения в проекте «a.velmora»?"));
    QVERIFY(platform.saveRequests.isEmpty());  // a design with a file is saved to it
    QVERIFY2(platform.messages.isEmpty(), qPrintable(platform.messages.value(0).text));

    QMap<int, QString> expectedA = fileA;
    if (answer == Answer::Save) expectedA[1] = "123";
    QCOMPARE(FileTexts(dir.filePath("a.velmora")), expectedA);
    if (answer == Answer::Cancel) {
      QVERIFY(w->isVisible());
      QCOMPARE(w->Edit(1)->text(), QString("123"));
      QCOMPARE(w->DesignFiles().Path(), dir.filePath("a.velmora"));
      QVERIFY(w->isWindowModified());
    } else if (closing) {
      QVERIFY(!w->isVisible());
    } else {
      QVERIFY(w->isVisible());
      QCOMPARE(w->DesignFiles().Path(), dir.filePath("b.velmora"));
      QCOMPARE(w->Edit(1)->text(), fileB.value(1));
      QVERIFY(!w->isWindowModified());
      QCOMPARE(w->windowTitle(), "b.velmora[*] — " + kCaption);
    }
  }

  // A design never saved: the question calls it "Без имени", Сохранить asks
  // for a name, and a save that is cancelled or fails keeps the window and
  // the work; a save that succeeds lets the window close.
  void failedSaveKeepsWindow_data() {
    QTest::addColumn<QString>("saveName");  // "": the dialog is cancelled
    QTest::addColumn<bool>("closes");
    QTest::newRow("dialog cancelled") << "" << false;
    QTest::newRow("folder is a file") << "file/new.velmora" << false;
    QTest::newRow("written") << "new.velmora" << true;
  }
  void failedSaveKeepsWindow() {
    QFETCH(QString, saveName);
    QFETCH(bool, closes);
    QFile file(dir.filePath("file"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    platform = FakePlatform{};
    w = std::make_unique<TBase_window>(platform);
    w->show();
    QCOMPARE(w->windowTitle(), "Без имени[*] — " + kCaption);
    Type(3, "7");
    QVERIFY(w->isWindowModified());
    platform.saveAnswer = Answer::Save;
    platform.saveName = saveName.isEmpty() ? QString() : dir.filePath(saveName);
    QTest::keyClick(w->Edit(1), Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(platform.saveQuestions.size(), 1);
    QCOMPARE(platform.saveQuestions.first().text, QString("Сохранить изменения в проекте «Без имени»?"));
    QCOMPARE(platform.saveRequests.size(), 1);
    QCOMPARE(w->isVisible(), !closes);
    QCOMPARE(platform.messages.size(), saveName.startsWith("file/") ? 1 : 0);
    QCOMPARE(w->Edit(3)->text(), QString("7"));
    if (closes) QCOMPARE(FileTexts(dir.filePath(saveName)).value(3), QString("7"));
    QFile::remove(dir.filePath("new.velmora"));
  }

  // Whatever the file stores marks the design changed, and only that: a
  // field, the calculation, the check's choices; typing the old text back
  // or giving way unchanged asks nothing.
  void whatTheFileStoresMarksTheDesign() {
    StartWithTwoFiles();
    QCOMPARE(w->windowTitle(), "a.velmora[*] — " + kCaption);
    const QString old = w->Edit(1)->text();
    Type(1, "9");
    QVERIFY(w->isWindowModified());
    Type(1, old);
    QVERIFY(!w->isWindowModified());

    w->MenuItem("The_stabilizer_on_a_lamp_it_is_set_Uout_nom")->trigger();
    QVERIFY(w->isWindowModified());  // the results are on screen now
    QTest::keyClick(w->Edit(1), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(platform.saveRequests.isEmpty());  // the plain save writes to a.velmora
    QVERIFY(!w->isWindowModified());

    w->MenuItem("Design_check")->trigger();
    auto* check = static_cast<DesignCheckWindow*>(w->DesignCheckOnScreen());
    QVERIFY(check);
    QTest::keyClick(w->Edit(1), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!w->isWindowModified());
    check->DeratingBox()->setValue(check->DeratingBox()->value() + 0.5);
    QVERIFY(w->isWindowModified());

    // Ctrl+Alt+S asks for a new name and the design goes on under it.
    platform.saveName = dir.filePath("c.velmora");
    QTest::keyClick(w->Edit(1), Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(platform.saveRequests.size(), 1);
    QVERIFY(!w->isWindowModified());
    QCOMPARE(w->DesignFiles().Path(), dir.filePath("c.velmora"));
    QCOMPARE(w->windowTitle(), "c.velmora[*] — " + kCaption);

    check->close();
    QTest::keyClick(w->Edit(1), Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(platform.saveQuestions.isEmpty());
    QVERIFY(!w->isVisible());
  }
};

}  // namespace

VELMORA_GUI_TEST_MAIN(UnsavedWorkTest)
#include "unsaved_work_test.moc"
