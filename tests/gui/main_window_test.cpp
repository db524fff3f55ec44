// The main window driven as a user would: start-up state, the reset of
// results on every edit, window-wide shortcuts, layouts, calculations shown in
// the labels, failures leaving no results.
#include <QAction>
#include <algorithm>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>
#include <QtTest>

#include "main_window/Unit_Base_window.h"
#include "fake_platform.h"
#include "calc/calculation_info.h"
#include "calc/circuit.h"
#include "gui_test_main.h"
#include "main_window_fixture.h"
#include "numbers/messages.h"

namespace {

using velmora::Circuit;
using velmora::test::ExampleOf;

// fromUtf8 gets only data() here and no length, so it reads up to a terminating zero: the names
// ControlName gives must be zero-terminated.
QStringList ResultLabels() {
  QStringList names;
  for (velmora::ResultLabel l : velmora::kAllResultLabels) names << QString::fromUtf8(ControlName(l).data());
  return names;
}

// Built before main runs, so before a QApplication exists; it may hold plain strings but no
// widgets or pixmaps.
const QStringList kResultLabels = ResultLabels();

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// The one-cascade example data set as typed with a comma.
const velmora::test::Texts& OneCascadeExample() {
  // A function-local static is built on the first call and lives until the program ends, so the
  // returned reference stays valid in every test.
  static const velmora::test::Texts texts =
      velmora::test::WithSeparator(velmora::test::CasesOf(Circuit::OneCascade).base, ",");
  return texts;
}

}  // namespace

// QtTest runs each private slot as a test, with init before it and cleanup after it; a slot ending
// in _data fills the table for the slot of the same name, which then runs once per row. The tests
// share the window `w` and the fake `platform`, which records messages and questions instead of
// showing them. moc requires QObject to be the first base class.
class MainWindowTest : public QObject, MainWindowFixture {
  Q_OBJECT

 private:
  // isHidden reads the widget's own hidden state, whereas isVisible would also be false whenever a
  // parent is not on screen.
  bool AnyResultShown() const {
    for (const QString& l : kResultLabels)
      if (!w->Control(l)->isHidden()) return true;
    return false;
  }
  // The label itself is hidden from the user, but its text tells the state: "1" while results of a
  // calculation are shown, "0" after a reset or a failed check.
  QString Flag() const { return w->Label("LabelFlag")->text(); }

 private slots:
  // Key clicks and focus checks need a window that is really on screen. If this wait fails, QtTest
  // skips the test function instead of running it on a window that is not ready.
  void init() {
    StartMainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
  }
  // A failing QVERIFY or QCOMPARE returns from the test at once, so the window is destroyed here,
  // where it happens after failed tests too.
  void cleanup() { w.reset(); }

  void startState() {
    // windowTitle returns the text with its [*] placeholder; Qt draws an asterisk there only while
    // the window is marked as modified.
    QCOMPARE(w->windowTitle(), Text("Без имени[*] — Расчёт параметрического стабилизатора"));
    QVERIFY(!w->isWindowModified());
    // The 8 hidden fields here and the 13 visible ones on the next line make up the 21 fields of
    // the window; the number 12 is not used.
    for (int f : {8, 9, 11, 15, 16, 18, 20, 21}) QVERIFY2(w->Edit(f)->isHidden(), qPrintable(QString::number(f)));
    for (int f : {1, 2, 3, 4, 5, 6, 7, 10, 13, 14, 17, 19, 22}) QVERIFY(!w->Edit(f)->isHidden());
    for (int f : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22})
      QCOMPARE(w->Edit(f)->text(), QString("0"));
    for (const char* s : {"Shape1", "Shape2", "Shape3"}) QVERIFY(w->Control(s)->isHidden());
    QVERIFY(!AnyResultShown());
    QCOMPARE(Flag(), QString("0"));
    QVERIFY(w->Label("LabelFlag")->isHidden());
    QCOMPARE(w->Edit(1)->geometry(), QRect(392, 16, 57, 17));
    QCOMPARE(w->Edit(13)->width(), 36);
    QCOMPARE(w->Edit(1)->toolTip(), Text("Стабилизированное номинальное напряжение нагрузки Uн.ном, В"));
    QCOMPARE(w->Control("L20")->statusTip(),
             Text("Максимальный температурный коэффициент применяемого стабилитрона aст, %/°C"));
    QVERIFY(w->Control("L20")->toolTip().isEmpty());
    QCOMPARE(w->centralWidget()->size(), QSize(665, 436));
    QCOMPARE(w->statusBar()->height(), 19);
    QCOMPARE(QApplication::focusWidget(), w->Edit(1));
  }

  // The order follows the fields' places in the form, not their numbers: Edit13 and Edit22 come
  // before Edit14, and Edit10 is last.
  void tabOrderFollowsTheVisibleFields() {
    w->Edit(1)->setFocus();
    QStringList order;
    // The name is noted before Tab is pressed, so 13 rounds record the 13 visible fields; where
    // the last Tab leads is not checked.
    for (int i = 0; i < 13; ++i) {
      order << QApplication::focusWidget()->objectName();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(order, QStringList({"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Edit13", "Edit22",
                                 "Edit14", "Edit19", "Edit17", "Edit10"}));
  }

  // Equal minimum and maximum sizes fix the window: Qt clamps the resize by 100 pixels each way
  // back to the size before.
  void cannotBeResizedOrMaximized() {
    QCOMPARE(w->minimumSize(), w->maximumSize());
    const QSize before = w->size();
    w->resize(before + QSize(100, 100));
    QCOMPARE(w->size(), before);
    QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
  }

  // The & in a caption marks the mnemonic letter and is part of the text compared. An empty
  // shortcut stands for an item that must have none.
  void menuItemsHaveCaptionsShortcutsAndGlyphs_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    QTest::newRow("Ctrl+A") << "The_one_cascade_stabilizer_on_a_stabilitron_it_is_set_Uout_nom"
                            << Text("Од&нокаскадный стабилизатор на стабилитроне, задано Uн.ном") << "Ctrl+A";
    QTest::newRow("Ctrl+F") << "The_stabilizer_on_a_lamp_it_is_set_Uin_nom"
                            << Text("Стабилизатор на лампе &газоразрядного стабилитрона, задано Uвх.ном") << "Ctrl+F";
    QTest::newRow("Ctrl+S") << "To_save_as" << Text("Со&хранить как...") << "Ctrl+S";
    QTest::newRow("Ctrl+Q") << "Exit" << Text("В&ыход") << "Ctrl+Q";
    QTest::newRow("Del") << "Clearing_of_data" << Text("О&чистка данных") << "Del";
    QTest::newRow("F5") << "Example_for_the_two_cascade_stabilizer_on_a_diod_Zener"
                        << Text("Пример для двухкаскадного стабили&затора на стабилитронах") << "F5";
    QTest::newRow("F3") << "To_visit_a_forum" << Text("Посетить &форум") << "F3";
    QTest::newRow("Ctrl+F1") << "About_the_program" << Text("&О программе...") << "Ctrl+F1";
    QTest::newRow("Calculation") << "Calculation" << Text("Расч&ёт") << "";
    QTest::newRow("The_information") << "The_information" << Text("Спр&авка") << "";
  }
  void menuItemsHaveCaptionsShortcutsAndGlyphs() {
    QFETCH(QString, item);
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    QAction* a = w->MenuItem(item);
    QVERIFY(a);
    QCOMPARE(a->text(), caption);
    // toString gives the portable form by default, so "Ctrl+A" and "Del" match whatever the
    // language of the desktop.
    QCOMPARE(a->shortcut().toString(), shortcut);
    QVERIFY(!a->icon().isNull());
    // actualSize never exceeds the size asked for but may be smaller, so equality proves the glyph
    // fills the whole 16 by 16 square.
    QCOMPARE(a->icon().actualSize(QSize(16, 16)), QSize(16, 16));
  }

  void oneCascadeExampleShowsItsResults_data() {
    QTest::addColumn<QString>("locale");
    QTest::newRow("comma") << "ru_RU";
    QTest::newRow("point") << "C";
    QTest::newRow("from the environment") << "";  // what a user's desktop gives the window
  }
  void oneCascadeExampleShowsItsResults() {
    QFETCH(QString, locale);
    QLocale::setDefault(locale.isEmpty() ? QLocale::system() : QLocale(locale));
    // QLocale() is the default set one line above, so the separator is a comma for ru_RU and a
    // point for C; the inputs are typed and the results expected with the same one.
    const QString sep = QLocale().decimalPoint();
    const velmora::test::ExampleCase& example = ExampleOf(Circuit::OneCascade, "Example");
    CalculateExample(Circuit::OneCascade, example, sep);
    QVERIFY(platform.messages.isEmpty());
    // Every label of the circuit shows its result, every other label stays hidden.
    const std::vector<velmora::ResultLabel> shown = velmora::ResultLabelsOf(Circuit::OneCascade);
    // Ensures the example holds as many expected values as the circuit has labels, so that a
    // result added to one but not the other is noticed.
    QCOMPARE(example.labels.size(), shown.size());
    for (velmora::ResultLabel l : velmora::kAllResultLabels) {
      const std::string label(ControlName(l));
      const bool ofCircuit = std::find(shown.begin(), shown.end(), l) != shown.end();
      // The two flags must differ: a label of the circuit passes as not hidden (false != true), a
      // foreign one as hidden (true != false).
      QVERIFY2(w->Control(QString::fromStdString(label))->isHidden() != ofCircuit, label.c_str());
      if (ofCircuit)
        QCOMPARE(w->Label(QString::fromStdString(label))->text(),
                 QString::fromStdString(velmora::test::ShownText(example, label, sep.toStdString())));
    }
    QCOMPARE(Flag(), QString("1"));
    QVERIFY(!w->Control("Shape1")->isHidden());
  }

  // A focused QLineEdit takes Ctrl+A as "select all". The key is sent to a field to prove the
  // window's command wins there, and that the field's text is left alone.
  void shortcutRunsTheCalculation() {
    Fill(OneCascadeExample());
    QTest::keyClick(w->Edit(3), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(Flag(), QString("1"));
    QCOMPARE(w->Edit(3)->text(), QString("10"));
  }

  void typingAfterACalculationHidesTheResults() {
    Fill(OneCascadeExample());
    w->The_one_cascade_stabilizer_on_a_stabilitron_it_is_set_Uout_nomClick();
    QCOMPARE(Flag(), QString("1"));
    // The example leaves "40" in the field, so the typed 5 makes it "405".
    QTest::keyClick(w->Edit(22), Qt::Key_5);
    QVERIFY(!AnyResultShown());
    QCOMPARE(Flag(), QString("0"));
    // The labels are emptied to "0" as well as hidden, so no old result can come back when a label
    // is shown again.
    for (const QString& l : kResultLabels) QCOMPARE(w->Label(l)->text(), QString("0"));
    // A character typed and deleted again resets all the same.
    w->The_one_cascade_stabilizer_on_a_stabilitron_it_is_set_Uout_nomClick();
    QCOMPARE(Flag(), QString("0"));  // 405 is above the limit: a message and no results
    w->Edit(22)->setText("40");
    w->The_one_cascade_stabilizer_on_a_stabilitron_it_is_set_Uout_nomClick();
    QCOMPARE(Flag(), QString("1"));
    // Backspace turns "40" into "4"; deleting a character has to reset the results just as typing
    // one does.
    QTest::keyClick(w->Edit(22), Qt::Key_Backspace);
    QVERIFY(!AnyResultShown());
    QCOMPARE(Flag(), QString("0"));
  }

  void deleteInAFieldRunsTheClearingCommand() {
    w->Edit(1)->setText("123");
    w->Edit(1)->setFocus();
    // With the cursor at the start, an ordinary Delete would leave "23". The answer to the
    // question is No, so "123" at the end shows that neither the field nor the command removed
    // anything.
    w->Edit(1)->setCursorPosition(0);
    platform.answerYes = false;
    QTest::keyClick(w->Edit(1), Qt::Key_Delete);
    QCOMPARE(platform.questions.size(), 1);
    QCOMPARE(platform.questions[0].caption, Text("Внимание!"));
    QCOMPARE(platform.questions[0].text, Text("Все данные будут стёрты. Продолжить?"));
    QCOMPARE(w->Edit(1)->text(), QString("123"));
  }

  void ctrlCInAFieldRunsTheTwoCascadeCalculation() {
    w->Edit(1)->setText("123");
    // The selection gives an ordinary Ctrl+C something to copy, so the key is tested where the
    // field itself would want it.
    w->Edit(1)->selectAll();
    QTest::keyClick(w->Edit(1), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(w->Edit(1)->text(), QString("123"));
    // The layout has changed although the calculation failed: the other fields still hold "0", so
    // the checks stop it with the one message counted below.
    QVERIFY(!w->Control("Shape2")->isHidden());
    QVERIFY(!w->Edit(11)->isHidden());
    QCOMPARE(platform.messages.size(), 1);  // the two-cascade checks ran
  }

  void failedCheckShowsOneMessageAndNoResults() {
    Fill(OneCascadeExample());
    // A successful run comes first, so that there are results on screen for the failed one to
    // remove.
    w->The_one_cascade_stabilizer_on_a_stabilitron_it_is_set_Uout_nomClick();
    QCOMPARE(Flag(), QString("1"));
    w->Edit(10)->setText("0");
    w->The_one_cascade_stabilizer_on_a_stabilitron_it_is_set_Uout_nomClick();
    QCOMPARE(platform.messages.size(), 1);
    QCOMPARE(platform.messages[0].caption, QString("Velmora"));
    QCOMPARE(platform.messages[0].text, QString::fromStdString(velmora::MessageText(velmora::MessageIdOf("RD1.ZERO"))));
    QVERIFY(!AnyResultShown());
    QCOMPARE(Flag(), QString("0"));
    QCOMPARE(w->Edit(10)->text(), QString("0"));
  }

  // A paste longer than a field's text may be is refused by the checks, never
  // cut to a shorter text that reads as another number.
  void overlongFieldTextIsRefusedNotCut() {
    Fill(OneCascadeExample());
    w->Edit(10)->clear();
    // Cut to 32767 characters, QLineEdit's default maximum, this would still be "12" followed by
    // spaces and could pass for the number 12. The size check below proves that the field kept the
    // whole text, without which the test would show nothing.
    w->Edit(10)->insert("12" + QString(40000, ' '));
    QVERIFY(w->Edit(10)->text().size() > 32767);
    w->The_one_cascade_stabilizer_on_a_stabilitron_it_is_set_Uout_nomClick();
    QCOMPARE(platform.messages.size(), 1);
    QVERIFY(!AnyResultShown());
    QCOMPARE(Flag(), QString("0"));
  }

  void computedCheckFailureLeavesNoResults() {
    Fill(OneCascadeExample());
    // Unlike "0", which is refused with RD1.ZERO, 500 gets as far as the check reported as
    // ONE.K_BELOW_1; results must be missing after this failure as well.
    w->Edit(10)->setText("500");
    w->The_one_cascade_stabilizer_on_a_stabilitron_it_is_set_Uout_nomClick();
    QCOMPARE(platform.messages.size(), 1);
    QCOMPARE(platform.messages[0].text, QString::fromStdString(velmora::MessageText(velmora::MessageIdOf("ONE.K_BELOW_1"))));
    QVERIFY(!AnyResultShown());
    QCOMPARE(Flag(), QString("0"));
  }

  // The calculation commands also switch the layout, even when their checks fail on the zeros left
  // in other fields. The messages that causes are not counted here.
  void hiddenFieldsKeepTheirTexts() {
    w->The_two_cascade_stabilizer_on_a_stabilitron_it_is_set_Uout_nomClick();
    w->Edit(11)->setText("77");
    w->Edit(21)->setText("33");
    w->The_one_cascade_stabilizer_on_a_stabilitron_it_is_set_Uout_nomClick();
    QVERIFY(w->Edit(11)->isHidden());
    w->The_two_cascade_stabilizer_on_a_stabilitron_it_is_set_Uin_nomClick();
    QVERIFY(!w->Edit(11)->isHidden());
    QCOMPARE(w->Edit(11)->text(), QString("77"));
    QCOMPARE(w->Edit(21)->text(), QString("33"));
  }

  void statusBarShowsTheHintOfTheHoveredControl() {
    QStatusTipEvent tip(w->Edit(2)->statusTip());
    // Hovering makes Qt send this same event, so the test needs no real mouse movement. sendEvent
    // returns only after delivery, which lets the event live on the stack.
    QApplication::sendEvent(w.get(), &tip);
    QCOMPARE(w->statusBar()->currentMessage(), Text("Минимальный паспортный ток нагрузки Iн.мин, мА"));
  }

  // Whatever a command throws ends in the general error message; the window
  // stays with its data, whether the command came by a key or from the menu.
  void anExceptionInACommandEndsInTheGeneralMessage() {
    Fill(OneCascadeExample());
    w->The_one_cascade_stabilizer_on_a_stabilitron_it_is_set_Uout_nomClick();
    // Both commands below ask a question before touching the data, so the throw strikes while the
    // calculated results are still in place. That is why the flag, L2 and the field are expected
    // unchanged at the end.
    platform.questionThrows = true;
    QTest::keyClick(w->Edit(1), Qt::Key_F5);  // the example asks first
    w->MenuItem("Clearing_of_data")->trigger();
    QCOMPARE(platform.messages.size(), 2);
    for (const FakePlatform::Message& m : platform.messages)
      QCOMPARE(m.text, QString::fromStdString(velmora::MessageText(velmora::msg::GEN_CALCFAIL)));
    QVERIFY(w->isVisible());
    QCOMPARE(Flag(), QString("1"));
    QCOMPARE(w->Label("L2")->text(), ExampleLabel(Circuit::OneCascade, "Example", "L2"));
    QCOMPARE(w->Edit(3)->text(), QString("10"));
  }

  // A result shown is selected by a double click, as any text on screen.
  void resultsCanBeSelected() {
    CalculateItsExample(Circuit::OneCascade);
    QLabel* result = w->Label("L2");
    QVERIFY(result->isVisible());
    QVERIFY(!result->hasSelectedText());
    // The click lands 3 pixels from the left edge at mid-height, on the first characters. A double
    // click selects a word, which may be only a part of the text, hence contains and not equality.
    QTest::mouseDClick(result, Qt::LeftButton, Qt::NoModifier, QPoint(3, result->height() / 2));
    QVERIFY(result->hasSelectedText());
    QVERIFY(result->text().contains(result->selectedText()));
  }

  // Ctrl+Shift+C puts the inputs and results on screen on the clipboard as
  // text: each field's text and each result shown, under the calculation's
  // title; before a calculation, the fields and that nothing was calculated.
  void copyPutsInputsAndResultsOnTheClipboard_data() {
    QTest::addColumn<Circuit>("circuit");
    QTest::addColumn<bool>("calculated");
    QTest::newRow("one cascade") << Circuit::OneCascade << true;
    QTest::newRow("two cascades") << Circuit::TwoCascade << true;
    QTest::newRow("tube") << Circuit::Tube << true;
    QTest::newRow("tube, not calculated") << Circuit::Tube << false;
  }
  void copyPutsInputsAndResultsOnTheClipboard() {
    QFETCH(Circuit, circuit);
    QFETCH(bool, calculated);
    // Clears what an earlier row copied, so that a shortcut which does nothing cannot pass on old
    // text.
    QGuiApplication::clipboard()->clear();
    // Loading an example may ask before replacing data; Yes lets it go on.
    platform.answerYes = true;
    ShowExample(circuit);
    if (calculated) Calculate(circuit, false);
    Key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QString copied = QGuiApplication::clipboard()->text();
    const QStringList lines = copied.split('\n');
    QCOMPARE(lines.first(), QString::fromStdString(velmora::CalculationTitle(w->LayoutOnScreen())));
    int fields = 0;
    for (velmora::Field f : velmora::kAllFields) {
      if (w->Edit(f)->isHidden()) continue;
      ++fields;
      QVERIFY2(lines.contains(w->Edit(f)->toolTip() + " : " + w->Edit(f)->text()), qPrintable(w->Edit(f)->toolTip()));
    }
    // Keeps the loop above from passing without having compared anything, as it would if all the
    // fields were hidden.
    QVERIFY(fields >= 9);
    int results = 0;
    for (const QString& name : kResultLabels) {
      QLabel* label = w->Label(name);
      if (label->isHidden()) continue;
      ++results;
      QVERIFY2(lines.contains(label->toolTip() + " : " + label->text()), qPrintable(name));
    }
    // Results must be on screen exactly when the row calculated; the next line expects the "not
    // calculated" sentence in just the opposite case.
    QCOMPARE(results > 0, calculated);
    QCOMPARE(copied.contains(Text("Расчёт не был произведён")), !calculated);
    QVERIFY(platform.messages.isEmpty());
  }

  void exitClosesTheWindow() {
    w->ExitClick();
    // Exit closes the window but does not destroy it: `w` still owns it, and cleanup frees it.
    QVERIFY(!w->isVisible());
  }
};

// Q_OBJECT is used in a .cpp file, so the moc output has to be included after the class, as the
// next line does; without it the test's meta-object code would be missing at link time.
VELMORA_GUI_TEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
