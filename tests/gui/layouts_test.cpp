// Circuit layouts, clearing and the example data sets in the window: each
// command applies its own layout even when it fails, hidden fields keep
// their texts, No leaves everything as it was.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <algorithm>

#include "calc/circuit.h"
#include "main_window/Unit_Base_window.h"
#include "fake_platform.h"
#include "calc/calculation_info.h"
#include "main_window/form.h"
#include "gui_test_main.h"
#include "main_window_fixture.h"
#include "numbers/messages.h"
#include "report/report.h"

namespace {

using Handler = void (TBase_window::*)();

// Field numbers in the order of velmora::kAllFields. VisibleFields() walks the same list, so an
// expected list of visible fields must follow this order too, since QList comparison is by
// position.
QList<int> AllFields() {
  QList<int> fields;
  for (velmora::Field f : velmora::kAllFields) fields << FieldNumber(f);
  return fields;
}

// Only data() is passed on, without a length, so the conversion reads up to a terminating zero and
// the control names have to be zero-terminated.
QStringList ResultLabels() {
  QStringList names;
  for (velmora::ResultLabel l : velmora::kAllResultLabels) names << QString::fromUtf8(ControlName(l).data());
  return names;
}

// Besides driving the loops, this list is the expected set of visible fields for both two-cascade
// commands, whose layout shows every field.
const QList<int> kAllFields = AllFields();

// The six calculation commands, in the order of their flags.
const Handler kCalculations[] = {&TBase_window::The_one_cascade_stabilizer_on_a_stabilitron_it_is_set_Uout_nomClick,
                                 &TBase_window::The_one_cascade_stabilizer_on_a_stabilitron_it_is_set_Uin_nomClick,
                                 &TBase_window::The_two_cascade_stabilizer_on_a_stabilitron_it_is_set_Uout_nomClick,
                                 &TBase_window::The_two_cascade_stabilizer_on_a_stabilitron_it_is_set_Uin_nomClick,
                                 &TBase_window::The_stabilizer_on_a_lamp_it_is_set_Uout_nomClick,
                                 &TBase_window::The_stabilizer_on_a_lamp_it_is_set_Uin_nomClick};
const QStringList kResultLabels = ResultLabels();

QString U(const char* s) { return QString::fromUtf8(s); }

// Everything a layout or a command may change, to compare before and after.
QStringList Snapshot(const TBase_window& w) {
  // One string per control, not one long text, so a failed QCOMPARE of two snapshots gives the
  // index of the first control that differs. Texts and hints of hidden controls are recorded as
  // well, so a change behind a hidden control still counts.
  QStringList s;
  for (int f : kAllFields) {
    QLineEdit* e = w.Edit(f);
    // The width is joined to the hidden flag without a separator: a shown field 36 pixels wide
    // ends in "036", a hidden one in "136". Only fields record a width, as the tube layout gives
    // field 13 a different one (57 instead of 36).
    s << QString("%1|%2|%3|%4").arg(e->objectName(), e->text(), e->statusTip()).arg(e->isHidden()) +
             QString::number(e->width());
  }
  for (const char* n : {"L13", "L14", "L15", "L16", "L17", "L18", "L19", "L20", "L21", "Shape1", "Shape2",
                        "Shape3", "LabelFlag"}) {
    QWidget* c = w.Control(n);
    // The list mixes labels with other controls. The cast gives null for anything that is not a
    // QLabel, and its text is then recorded as empty.
    const auto* l = qobject_cast<QLabel*>(c);
    s << QString("%1|%2|%3|%4").arg(n, l ? l->text() : QString(), c->statusTip()).arg(c->isHidden());
  }
  for (const QString& n : kResultLabels)
    s << QString("%1|%2|%3|%4").arg(n, w.Label(n)->text(), w.Label(n)->statusTip()).arg(w.Label(n)->isHidden());
  return s;
}

}  // namespace

// QObject has to stay the first base, as moc requires. The fixture's window and platform are used
// directly by the test functions, and init() renews both before each function and each data row,
// so no test depends on what another left behind.
class LayoutsTest : public QObject, MainWindowFixture {
  Q_OBJECT

 private:
  // isHidden() reads the control's own hidden flag. isVisible() would be false for all fields
  // here, because init() never shows the window itself.
  QList<int> VisibleFields() const {
    QList<int> v;
    for (int f : kAllFields)
      if (!w->Edit(f)->isHidden()) v << f;
    return v;
  }
  // Joins the names of all the shapes that are shown, so comparing with a single name also proves
  // that the other two are hidden: two shown at once would give "Shape1Shape2", none gives an
  // empty string.
  QString Highlighted() const {
    QString h;
    for (const char* s : {"Shape1", "Shape2", "Shape3"})
      if (!w->Control(s)->isHidden()) h += s;
    return h;
  }

 private slots:
  // Every control the layouts, the result rows and the report name is a
  // control of the main window's table.
  void everyNameUsedIsAControl() {
    QSet<QString> controls;
    for (const ControlRow& r : MainWindowControls()) controls.insert(QString::fromUtf8(r.name));
    // Names may repeat in this list, since layouts share controls; each one is only looked up in
    // the set.
    QStringList used;
    for (const Layout* l : {&OneCascadeUoutLayout(), &OneCascadeUinLayout(), &TwoCascadeUoutLayout(),
                            &TwoCascadeUinLayout(), &TubeUoutLayout(), &TubeUinLayout()})
      for (const LayoutRow& r : *l) used << QString::fromUtf8(r.control);
    for (velmora::Field f : velmora::kAllFields) used << QString::fromStdString(ControlName(f));
    used << kResultLabels;
    // Starts from 0, the flag the window shows when it has no results, so the report functions are
    // also asked about that kind and not just the six commands.
    for (int k = 0; k <= 6; ++k) {
      const auto kind = static_cast<velmora::CalculationKind>(k);
      for (const std::string& n : velmora::ReportInputControls(kind)) used << QString::fromStdString(n);
      for (const std::string& n : velmora::ReportResultControls(kind)) used << QString::fromStdString(n);
    }
    for (const QString& name : used) QVERIFY2(controls.contains(name), qPrintable(name));
  }

  // The window stays unshown, so the tests check hidden flags, not actual visibility. The fresh
  // platform makes its message and question counts start from nothing, and the Russian locale is
  // set again after a test that changed it.
  void init() { StartMainWindow(false); }
  // Destroys the window before the next init() assigns a new platform to the object the window was
  // built on.
  void cleanup() { w.reset(); }

  // With every field "0" each command fails at its first field, yet its
  // layout is applied and no result stays on screen.
  void eachCommandAppliesItsLayoutEvenWhenItFails_data() {
    // A zero-based index into kCalculations, one less than the flag shown after success: Ctrl+D is
    // command 3 and flag 4.
    QTest::addColumn<int>("command");
    QTest::addColumn<QList<int>>("visible");
    QTest::addColumn<QString>("shape");
    QTest::addColumn<int>("edit13Width");
    QTest::addColumn<QString>("edit1Hint");
    QTest::addColumn<QString>("l13Caption");
    QTest::addColumn<QString>("message");
    const QList<int> one = {1, 2, 3, 4, 5, 6, 7, 10, 13, 14, 17, 19, 22};
    const QList<int> tube = {1, 2, 3, 4, 5, 6, 7, 13, 19};
    const QString uout = U("Стабилизированное номинальное напряжение нагрузки Uн.ном, В");
    const QString uin = U("Входное номинальное напряжение Uвх.ном, В");
    // The two texts change places with the direction. With the load voltage given, field 1 carries
    // uout and the L13 caption uin; with the input voltage given, it is the reverse. The last
    // column is a message's name, turned into its text by the test.
    QTest::newRow("Ctrl+A") << 0 << one << "Shape1" << 36 << uout << uin << "UOUT.ZERO";
    QTest::newRow("Ctrl+B") << 1 << one << "Shape1" << 36 << uin << uout << "UIN.ZERO.a";
    QTest::newRow("Ctrl+C") << 2 << kAllFields << "Shape2" << 36 << uout << uin << "UOUT.ZERO";
    QTest::newRow("Ctrl+D") << 3 << kAllFields << "Shape2" << 36 << uin << uout << "UIN.ZERO.b";
    QTest::newRow("Ctrl+E") << 4 << tube << "Shape3" << 57 << uout << uin << "UOUT.ZERO";
    QTest::newRow("Ctrl+F") << 5 << tube << "Shape3" << 57 << uin << uout << "UIN.ZERO.b";
  }
  void eachCommandAppliesItsLayoutEvenWhenItFails() {
    QFETCH(int, command);
    QFETCH(QList<int>, visible);
    QFETCH(QString, shape);
    QFETCH(int, edit13Width);
    QFETCH(QString, edit1Hint);
    QFETCH(QString, l13Caption);
    QFETCH(QString, message);
    const auto& handlers = kCalculations;
    // Start from another layout with results on screen.
    w->Example_for_the_two_cascade_stabilizer_on_a_diod_ZenerClick();
    // Flag "4" proves that there are results on screen to lose. Without it, the checks for hidden
    // labels and flag "0" at the end could pass with nothing having happened.
    w->The_two_cascade_stabilizer_on_a_stabilitron_it_is_set_Uin_nomClick();
    QCOMPARE(w->Label("LabelFlag")->text(), QString("4"));
    for (int f : kAllFields) w->Edit(f)->setText("0");

    (w.get()->*handlers[command])();
    // Exactly one message also means that the successful calculation above raised none. QCOMPARE
    // leaves the function on a mismatch, so messages[0] is read only when it exists.
    QCOMPARE(platform.messages.size(), 1);
    QCOMPARE(platform.messages[0].text, QString::fromStdString(velmora::MessageText(velmora::MessageIdOf(message.toStdString()))));
    QCOMPARE(VisibleFields(), visible);
    QCOMPARE(Highlighted(), shape);
    QCOMPARE(w->Edit(13)->width(), edit13Width);
    QCOMPARE(w->Edit(1)->toolTip(), edit1Hint);
    QCOMPARE(w->Edit(1)->statusTip(), edit1Hint);
    QCOMPARE(w->Label("L13")->text(), l13Caption);
    // The same pair of texts seen from the other side: the L16 caption repeats the hint of field
    // 1, and the hint of result L1 repeats the L13 caption.
    QCOMPARE(w->Label("L16")->text(), edit1Hint);
    QCOMPARE(w->Label("L1")->statusTip(), l13Caption);
    // Commands 4 and 5 are the tube's; the other four layouts keep L18 shown.
    QCOMPARE(w->Control("L18")->isHidden(), command >= 4);
    for (const QString& l : kResultLabels) QVERIFY(w->Control(l)->isHidden());
    QCOMPARE(w->Label("LabelFlag")->text(), QString("0"));
  }

  void tubeLayoutTexts() {
    // No example is loaded first, because the layout's texts do not depend on the calculation
    // succeeding.
    w->The_stabilizer_on_a_lamp_it_is_set_Uout_nomClick();
    QCOMPARE(w->Edit(13)->statusTip(), U("Изменение Uн.ном при токе лампы от минимума до максимума, В"));
    QCOMPARE(w->Edit(19)->statusTip(), U("Напряжение возникновения разряда в газоразрядном стабилитроне Uвх.разр, В"));
    QCOMPARE(w->Edit(6)->statusTip(), U("Минимальный ток стабилизации через VL1, мА"));
    // The same quantity has a long wording in the hint of field 19 and a short one, naming VL1, in
    // this caption.
    QCOMPARE(w->Label("L20")->text(), U("Напряжение возникновения разряда в VL1 Uвх.разр, В"));
    QCOMPARE(w->Label("L19")->statusTip(),
             U("Изменение Uн.ном при изменении тока стабилизации лампы от минимума до максимума, В"));
    QCOMPARE(w->Label("L21")->text(), U("Дифференциальное сопротивление газоразрядного стабилитрона rд, Ом"));
    QCOMPARE(w->Label("L6")->statusTip(), U("Дифференциальное сопротивление газоразрядного стабилитрона rд, Ом"));
  }

  // The report and the design sheet name each field and label by the core's
  // hints: after any command they are the hints the window shows.
  void reportHintsAreTheWindowsHints_data() {
    QTest::addColumn<int>("kind");
    for (int k = 1; k <= 6; ++k) QTest::newRow(qPrintable(QString("flag %1").arg(k))) << k;
  }
  void reportHintsAreTheWindowsHints() {
    QFETCH(int, kind);
    const auto k = static_cast<velmora::CalculationKind>(kind);
    // Kinds count from 1 and the array from 0, so kind 4 runs kCalculations[3]. Whether a command
    // succeeds does not matter here, only the hints its layout sets.
    const auto& handlers = kCalculations;
    // Every other layout first, so no hint is left as the window started.
    for (int other = 1; other <= 6; ++other)
      if (other != kind) (w.get()->*handlers[other - 1])();
    (w.get()->*handlers[kind - 1])();
    // Limited to the fields of this circuit; hints of fields that the layout hides are not
    // compared.
    for (velmora::Field f : velmora::FieldsOf(velmora::CircuitOf(k)))
      QCOMPARE(w->Edit(f)->statusTip(), QString::fromUtf8(velmora::FieldHint(k, f).data()));
    for (velmora::ResultLabel l : velmora::ResultLabelsOf(velmora::CircuitOf(k)))
      QCOMPARE(w->Label(QString::fromUtf8(ControlName(l).data()))->statusTip(),
               QString::fromUtf8(velmora::ResultHint(k, l).data()));
  }

  void tubeResultsOnScreen() {
    w->Example_for_the_stabilizer_on_a_lampClick();
    w->The_stabilizer_on_a_lamp_it_is_set_Uout_nomClick();
    QVERIFY(platform.messages.isEmpty());
    QCOMPARE(w->Label("LabelFlag")->text(), QString("5"));
    // The tube's labels show, every other label stays hidden.
    const std::vector<velmora::ResultLabel> shown = velmora::ResultLabelsOf(velmora::Circuit::Tube);
    for (velmora::ResultLabel l : velmora::kAllResultLabels) {
      const bool ofTube = std::find(shown.begin(), shown.end(), l) != shown.end();
      // The hidden flag must be the opposite of membership: a tube label passes with false !=
      // true, any other label with true != false.
      QVERIFY2(w->Control(QString::fromUtf8(ControlName(l).data()))->isHidden() != ofTube, ControlName(l).data());
    }
    QCOMPARE(w->Label("L2")->text(), ExampleLabel(velmora::Circuit::Tube, "ExampleDataSet", "L2"));
  }

  void twoCascadeExampleData() {
    // A marker text in a field that this example does fill; it must be replaced by "3" below.
    w->Edit(8)->setText("keep");
    w->Example_for_the_two_cascade_stabilizer_on_a_diod_ZenerClick();
    QCOMPARE(platform.questions.size(), 1);
    QCOMPARE(platform.questions[0].caption, U("Внимание!"));
    QCOMPARE(platform.questions[0].text, U("Все данные будут заменены на новые. Продолжить?"));
    QCOMPARE(w->Edit(1)->text(), QString("20"));
    QCOMPARE(w->Edit(1)->toolTip(), U("Входное номинальное напряжение Uвх.ном, В"));
    QCOMPARE(w->Edit(8)->text(), QString("3"));
    // The decimal comma comes from the Russian locale set in init().
    QCOMPARE(w->Edit(20)->text(), QString("-0,095"));
    QCOMPARE(w->Edit(19)->text(), QString("-0,07"));
    QCOMPARE(Highlighted(), QString("Shape2"));
    // The example leaves the window in the layout of Ctrl+D, which computes it.
    w->The_two_cascade_stabilizer_on_a_stabilitron_it_is_set_Uin_nomClick();
    QCOMPARE(w->Label("LabelFlag")->text(), QString("4"));
    QCOMPARE(w->Label("L1")->text(), ExampleLabel(velmora::Circuit::TwoCascade, "InputVoltageGiven", "L1"));
  }

  void oneCascadeExampleLeavesHiddenFields() {
    // These are the fields missing from the one-cascade layout. Each gets its own text, such as
    // "v8", so a value moved between two fields would show as well as an overwritten one.
    for (int f : {8, 9, 11, 15, 16, 18, 20, 21}) w->Edit(f)->setText(QString("v%1").arg(f));
    w->Example_for_the_one_cascade_stabilizer_on_a_diod_ZenerClick();
    for (int f : {8, 9, 11, 15, 16, 18, 20, 21}) QCOMPARE(w->Edit(f)->text(), QString("v%1").arg(f));
    QCOMPARE(w->Edit(13)->text(), QString("-10"));
    QCOMPARE(w->Edit(17)->text(), QString("0,08"));
    QCOMPARE(w->Edit(2)->text(), QString("0"));
    QCOMPARE(w->Edit(1)->toolTip(), U("Стабилизированное номинальное напряжение нагрузки Uн.ном, В"));
    QCOMPARE(Highlighted(), QString("Shape1"));
  }

  void tubeExampleLeavesTheOtherFields() {
    // The complement of the tube layout's nine fields. It includes 10, 14, 17 and 22, which the
    // one-cascade layout shows.
    const QList<int> untouched = {8, 9, 10, 11, 14, 15, 16, 17, 18, 20, 21, 22};
    for (int f : untouched) w->Edit(f)->setText(QString("v%1").arg(f));
    w->Example_for_the_stabilizer_on_a_lampClick();
    for (int f : untouched) QCOMPARE(w->Edit(f)->text(), QString("v%1").arg(f));
    QCOMPARE(w->Edit(2)->text(), QString("0,065"));
    QCOMPARE(w->Edit(6)->text(), QString("0,003"));
    QCOMPARE(w->Edit(19)->text(), QString("430"));
    QCOMPARE(Highlighted(), QString("Shape3"));
  }

  void examplesUseTheLocaleSeparator() {
    // Replaces the default after init() has already built the window, so the example and the
    // calculation must take the separator in force when they run. The next init() brings the
    // Russian locale back.
    QLocale::setDefault(QLocale::c());
    w->Example_for_the_one_cascade_stabilizer_on_a_diod_ZenerClick();
    QCOMPARE(w->Edit(17)->text(), QString("0.08"));
    w->The_one_cascade_stabilizer_on_a_stabilitron_it_is_set_Uout_nomClick();
    // Goes through both directions: "0.08" has to be read with a point and the result written with
    // one.
    QCOMPARE(w->Label("L1")->text(), QString("25.9"));
  }

  void clearingAfterATwoCascadeCalculation() {
    w->Example_for_the_two_cascade_stabilizer_on_a_diod_ZenerClick();
    w->The_two_cascade_stabilizer_on_a_stabilitron_it_is_set_Uin_nomClick();
    w->Clearing_of_dataClick();
    // last(), because the example has already asked its own question before this one.
    QCOMPARE(platform.questions.last().text, U("Все данные будут стёрты. Продолжить?"));
    for (int f : kAllFields) QCOMPARE(w->Edit(f)->text(), QString("0"));
    // Clearing returns to the one-cascade set of fields even from a two-cascade layout, but unlike
    // the Ctrl+A layout it highlights no shape.
    QCOMPARE(VisibleFields(), QList<int>({1, 2, 3, 4, 5, 6, 7, 10, 13, 14, 17, 19, 22}));
    QCOMPARE(Highlighted(), QString());
    QCOMPARE(w->Label("LabelFlag")->text(), QString("0"));
    for (const QString& l : kResultLabels) QVERIFY(w->Control(l)->isHidden());
    w->The_two_cascade_stabilizer_on_a_stabilitron_it_is_set_Uout_nomClick();
    // Field 11 was hidden by the clearing. Shown again by the two-cascade command, it must hold
    // the cleared "0", not the example's earlier value.
    QCOMPARE(w->Edit(11)->text(), QString("0"));
  }

  void noLeavesEverythingUnchanged_data() {
    QTest::addColumn<int>("command");
    QTest::newRow("clearing") << 0;
    QTest::newRow("one-cascade example") << 1;
    QTest::newRow("two-cascade example") << 2;
    QTest::newRow("tube example") << 3;
  }
  void noLeavesEverythingUnchanged() {
    QFETCH(int, command);
    const Handler handlers[] = {&TBase_window::Clearing_of_dataClick,
                                &TBase_window::Example_for_the_one_cascade_stabilizer_on_a_diod_ZenerClick,
                                &TBase_window::Example_for_the_two_cascade_stabilizer_on_a_diod_ZenerClick,
                                &TBase_window::Example_for_the_stabilizer_on_a_lampClick};
    // The preparation needs its own question answered Yes, so answerYes is turned off only after
    // the example, the calculation and the snapshot.
    w->Example_for_the_stabilizer_on_a_lampClick();
    w->The_stabilizer_on_a_lamp_it_is_set_Uout_nomClick();
    const QStringList before = Snapshot(*w);
    platform.answerYes = false;
    (w.get()->*handlers[command])();
    QCOMPARE(Snapshot(*w), before);
    // The snapshots alone would also match if the preparation had failed and left flag "0"; the
    // literal "5" shows that tube results were there and survived.
    QCOMPARE(w->Label("LabelFlag")->text(), QString("5"));
  }

  void exampleHidesShownResults() {
    w->Example_for_the_one_cascade_stabilizer_on_a_diod_ZenerClick();
    w->The_one_cascade_stabilizer_on_a_stabilitron_it_is_set_Uout_nomClick();
    QCOMPARE(w->Label("LabelFlag")->text(), QString("1"));
    w->Example_for_the_one_cascade_stabilizer_on_a_diod_ZenerClick();  // same texts: no change events
    // With no text changed, nothing but the example command itself can have reset the flag and
    // hidden the results.
    QCOMPARE(w->Label("LabelFlag")->text(), QString("0"));
    for (const QString& l : kResultLabels) QVERIFY(w->Control(l)->isHidden());
  }
};

VELMORA_GUI_TEST_MAIN(LayoutsTest)
#include "layouts_test.moc"
