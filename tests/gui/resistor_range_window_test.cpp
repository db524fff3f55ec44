// The resistor for a given supply and given elements, driven as a user would:
// Ctrl+Shift+G from the main window, each circuit's example, a supply typed
// without tolerance, data no resistor can serve. What the window shows is
// compared with the core's own answer for the texts in its fields.
#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <algorithm>

#include "design/model.h"
#include "design/resistor_range.h"
#include "design/resistor_range_text.h"
#include "gui_test_main.h"
#include "main_window/form.h"
#include "main_window_fixture.h"
#include "resistor_range/resistor_range_window.h"

namespace d = velmora::design;

Q_DECLARE_METATYPE(velmora::Circuit)

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

class ResistorRangeWindowTest : public QObject, MainWindowFixture {
  Q_OBJECT

 private:
  std::string Sep() const { return QLocale().decimalPoint().toStdString(); }

  ResistorRangeWindow* Open() {
    Key(Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    return static_cast<ResistorRangeWindow*>(w->ResistorRangeOnScreen());
  }

  // The core's answer for the texts the window's fields hold now.
  d::ResistorRangeText CoreAnswer(ResistorRangeWindow* r, const velmora::Outcome<d::ModelSpec>& m) {
    const d::ResistorRangeRequest req{static_cast<d::Series>(r->SeriesBox()->currentIndex()),
                                      r->ToleranceBox()->currentData().toDouble(), r->DeratingBox()->value()};
    return d::DescribeResistorRange(*m, req, d::RangeOfResistors(*m, req), Sep());
  }

  velmora::Outcome<d::ModelSpec> ModelOfWindow(ResistorRangeWindow* r) {
    return d::ModelOfGiven(
        r->CircuitChosen(), [r](d::GivenField f) { return r->Edit(f)->text().toStdString(); }, Sep());
  }

  // Every table on screen is the core's, cell for cell.
  void CompareWithCore(ResistorRangeWindow* r) {
    const velmora::Outcome<d::ModelSpec> m = ModelOfWindow(r);
    QVERIFY2(m.ok(), d::GivenRefusalText(m).c_str());
    const d::ResistorRangeText core = CoreAnswer(r, m);
    QCOMPARE(r->Headline()->text(), Q(core.headline));
    for (size_t i = 0; i < core.tables.size(); ++i) {
      const int k = static_cast<int>(i);
      QVERIFY(r->Table(k)->isVisibleTo(r));
      QCOMPARE(r->TableTitle(k)->text(), Q(core.tables[i].title));
      QCOMPARE(r->Table(k)->rowCount(), static_cast<int>(core.tables[i].rows.size()));
      for (int row = 0; row < r->Table(k)->rowCount(); ++row)
        for (int c = 0; c < r->Table(k)->columnCount(); ++c)
          QCOMPARE(r->Table(k)->item(row, c)->text(), Q(core.tables[i].rows[static_cast<size_t>(row)].cells[static_cast<size_t>(c)]));
    }
  }

 private slots:
  void init() { StartMainWindow(); }
  void cleanup() { w.reset(); }

  // The menu item sits beside the synthesis with its own key; before any
  // calculation the window opens on the example of the circuit on screen.
  void opensOnTheExampleBeforeAnyCalculation() {
    QAction* item = w->MenuItem("Resistor_range");
    QVERIFY(item);
    QCOMPARE(item->shortcut(), QKeySequence("Ctrl+Shift+G"));
    ResistorRangeWindow* r = Open();
    QVERIFY(r);
    QCOMPARE(r->CircuitChosen(), velmora::Circuit::OneCascade);
    for (const auto& [field, text] : d::GivenExample(velmora::Circuit::OneCascade, Sep()))
      QCOMPARE(r->Edit(field)->text(), Q(text));
    QVERIFY(platform.messages.isEmpty());
  }

  // With a design calculated, the form holds its supply and elements.
  void opensOnTheCalculatedDesign() {
    Key(Qt::Key_F5);
    Key(Qt::Key_C, Qt::ControlModifier);
    const auto kind = velmora::KindFromFlag(Caption(w->Control("LabelFlag")).toStdString());
    QCOMPARE(kind, std::optional(velmora::CalculationKind::TwoCascadeUout));
    ResistorRangeWindow* r = Open();
    QVERIFY(r);
    QCOMPARE(r->CircuitChosen(), velmora::Circuit::TwoCascade);
    const auto model = d::ModelOfFields(*kind, ScreenTexts(), Sep());
    QVERIFY(model.ok());
    for (const auto& [field, text] : d::GivenTextsOf(*model, Sep())) QCOMPARE(r->Edit(field)->text(), Q(text));
  }

  // The three circuits' examples: a range, standard values inside it, one
  // chosen, the circuit's figures, each as the core words them; the chosen
  // set holds at every corner with its tolerance.
  void examplesShowTheCoresAnswer_data() {
    QTest::addColumn<velmora::Circuit>("circuit");
    QTest::newRow("one cascade") << velmora::Circuit::OneCascade;
    QTest::newRow("two cascades") << velmora::Circuit::TwoCascade;
    QTest::newRow("tube") << velmora::Circuit::Tube;
  }
  void examplesShowTheCoresAnswer() {
    QFETCH(velmora::Circuit, circuit);
    ResistorRangeWindow* r = Open();
    QVERIFY(r);
    r->CircuitBox()->setCurrentIndex(static_cast<int>(circuit));
    QCOMPARE(r->CircuitChosen(), circuit);
    // Another circuit is answered as soon as it is chosen, from its example.
    for (const auto& [field, text] : d::GivenExample(circuit, Sep())) QCOMPARE(r->Edit(field)->text(), Q(text));
    CompareWithCore(r);
    r->Edit(d::GivenField::IlMax)->setText("1");
    QTest::mouseClick(r->findChild<QPushButton*>("Example"), Qt::LeftButton);
    QCOMPARE(r->Edit(d::GivenField::IlMax)->text(), Q(d::GivenExample(circuit, Sep()).at(d::GivenField::IlMax)));
    QVERIFY(r->Refusal().empty());
    QVERIFY(r->Result().exists);
    QVERIFY(r->Result().chosen.has_value());
    QVERIFY(r->Headline()->text().contains("Выбран"));
    CompareWithCore(r);
    const velmora::Outcome<d::ModelSpec> m = ModelOfWindow(r);
    const d::ResistorRangeRequest req{static_cast<d::Series>(r->SeriesBox()->currentIndex()),
                                      r->ToleranceBox()->currentData().toDouble(), r->DeratingBox()->value()};
    QVERIFY(d::WorstCaseOf(*m, d::ChosenResistors(*m, req, r->Result()), m->design.UinNom).pass());
    // Another tolerance: the answer follows at once.
    r->ToleranceBox()->setCurrentIndex(r->ToleranceBox()->findData(1.0));
    CompareWithCore(r);
  }

  // A fixed supply (δ = 0, which the six calculations refuse) is an
  // ordinary question here.
  void aSupplyWithoutToleranceIsAccepted() {
    ResistorRangeWindow* r = Open();
    QVERIFY(r);
    r->Edit(d::GivenField::Drop)->setText("0");
    r->Edit(d::GivenField::Rise)->setText("0");
    QTest::keyClick(r->Edit(d::GivenField::Rise), Qt::Key_Return);
    QVERIFY(r->Refusal().empty());
    QVERIFY(r->Result().exists);
    CompareWithCore(r);
  }

  // The design check shows the circuit's own figures of the chosen set beside
  // the calculation's, and its sheet says which are the circuit's.
  void designCheckShowsTheCircuitsFigures() {
    Key(Qt::Key_F4);
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_R, Qt::ControlModifier);
    auto* check = static_cast<DesignCheckWindow*>(w->DesignCheckOnScreen());
    QVERIFY(check);
    const std::vector<double> ohms = check->ChosenResistances();
    const velmora::files::CheckChoices chosen = check->Choices();
    std::vector<d::Choice> choices;
    for (size_t k = 0; k < ohms.size(); ++k) choices.push_back({ohms[k], chosen.resistors[k].tolPct});
    const velmora::TextTable core =
        d::DesignFiguresTable(check->Model(), choices, check->Model().design.UinNom, chosen.derating, Sep());
    QTableWidget* t = check->FiguresTable();
    QCOMPARE(t->rowCount(), static_cast<int>(core.rows.size()));
    for (int row = 0; row < t->rowCount(); ++row)
      for (int c = 0; c < t->columnCount(); ++c)
        QCOMPARE(t->item(row, c)->text(), Q(core.rows[static_cast<size_t>(row)].cells[static_cast<size_t>(c)]));
    const DesignSheet sheet = check->Sheet();
    QVERIFY(std::any_of(sheet.tables.begin(), sheet.tables.end(),
                        [&core](const SheetTable& s) { return s.title == Q(core.title); }));
    QVERIFY(sheet.notes.contains(Q(d::CircuitFiguresNotes().front())));
  }

  // Data no resistor can serve: the window says why and shows no table.
  void physicallyImpossibleDataAreExplained() {
    ResistorRangeWindow* r = Open();
    QVERIFY(r);
    r->Edit(d::GivenField::Uin)->setText("9");
    QTest::mouseClick(r->FindButton(), Qt::LeftButton);
    const velmora::Outcome<d::ModelSpec> m = ModelOfWindow(r);
    QCOMPARE(m.failure, velmora::msg::GIVEN_SUPPLY_BELOW);
    QCOMPARE(r->Headline()->text(), Q(d::GivenRefusalText(m)));
    QVERIFY(!r->Table(0)->isVisibleTo(r));
    r->Edit(d::GivenField::Rd1)->setText("ноль");
    QTest::mouseClick(r->FindButton(), Qt::LeftButton);
    QVERIFY(r->Headline()->text().contains("«rд»"));
  }
};

VELMORA_GUI_TEST_MAIN(ResistorRangeWindowTest)
#include "resistor_range_window_test.moc"
