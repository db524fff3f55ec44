// The synthesis window driven as a user would: an example filled in (F4, F5,
// F6), calculated, Ctrl+G. What it shows is checked against the core's own
// worst case of the circuit on screen, not against numbers written here, and
// the chosen design is followed into the design check and into ngspice.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QtTest>

#include "main_window/Unit_Base_window.h"
#include "design/model.h"
#include "design/synthesis.h"
#include "design/synthesis_text.h"
#include "design/texts.h"
#include "fake_platform.h"
#include "main_window/form.h"
#include "gui_test_main.h"
#include "main_window_fixture.h"
#include "calc/commands.h"
#include "parts/synthesis_parts.h"
#include "numbers/messages.h"
#include "synthesis/corner_proof_label.h"
#include "synthesis/part_ranking_panel.h"
#include "synthesis/synthesis_window.h"
#include "synthesis_probe.h"
#include "shared/window_settings.h"

namespace d = velmora::design;

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// How an example is calculated: its key, the calculation's key and, for a
// calculation with Uвх.ном given, the key it is run with afterwards, on the
// Uвх.ном the first calculation found (typed into Edit1 as it is shown).
struct Route {
  Qt::Key example;
  Qt::Key calculation;
  Qt::Key retypedAs = Qt::Key_unknown;  // Ctrl+<key> with the chosen Uвх.ном in Edit1
};

}  // namespace

Q_DECLARE_METATYPE(Route)

class SynthesisWindowTest : public QObject, MainWindowFixture {
  Q_OBJECT

 private:
  QString Sep() const { return QLocale().decimalPoint(); }

  SynthesisWindow* Open() {
    Key(Qt::Key_G, Qt::ControlModifier);
    return static_cast<SynthesisWindow*>(w->SynthesisOnScreen());
  }

  // The example calculated along the route; the synthesis window open on it.
  SynthesisWindow* Calculated(const Route& r) {
    Key(r.example);
    Key(r.calculation, Qt::ControlModifier);
    if (r.retypedAs == Qt::Key_unknown) return Open();
    const auto kind = velmora::KindFromFlag(Caption(w->Control("LabelFlag")).toStdString());
    if (!kind) return nullptr;
    w->Edit(1)->setText(Q(d::Number(ModelOnScreen(*kind).design.UinNom, 2, Sep().toStdString())));
    Key(r.retypedAs, Qt::ControlModifier);
    return Open();
  }

  // The model of the calculation on screen, from the main window's fields.
  d::ModelSpec ModelOnScreen(velmora::CalculationKind kind) {
    const auto m = d::ModelOfFields(kind, ScreenTexts(), Sep().toStdString());
    return *m.result;
  }

  static void Routes() {
    QTest::addColumn<Route>("route");
    QTest::newRow("F4, Uн.ном given") << Route{Qt::Key_F4, Qt::Key_A};
    QTest::newRow("F4, Uвх.ном given") << Route{Qt::Key_F4, Qt::Key_A, Qt::Key_B};
    QTest::newRow("F5, Uвх.ном given") << Route{Qt::Key_F5, Qt::Key_D};
    QTest::newRow("F6, Uн.ном given") << Route{Qt::Key_F6, Qt::Key_E};
    QTest::newRow("F6, Uвх.ном given") << Route{Qt::Key_F6, Qt::Key_E, Qt::Key_F};
  }

 private slots:
  void init() {
    ProgramSettings()->remove(kObjectiveKey);  // each case starts from the lowest Uвх.ном
    StartMainWindow();
  }
  void cleanup() { w.reset(); }

  // Ctrl+G never sits silently disabled: before any calculation it runs the
  // one whose layout is on screen, and the calculation's message says what
  // stops it; with the data in place the window opens on its design.
  void menuItemRunsTheCalculationFirst() {
    QAction* item = w->MenuItem("Design_synthesis");
    QCOMPARE(item->shortcut(), QKeySequence("Ctrl+G"));
    QVERIFY(item->isEnabled());
    QVERIFY(!Open());
    QCOMPARE(platform.messages.size(), 1);
    QVERIFY(!platform.messages.front().text.isEmpty());
    Key(Qt::Key_F4);
    QCOMPARE(Caption(w->Control("LabelFlag")), QString("0"));
    QVERIFY(Open());
    QCOMPARE(velmora::KindFromFlag(Caption(w->Control("LabelFlag")).toStdString()),
             std::optional(velmora::CalculationKind::OneCascadeUout));
    QCOMPARE(platform.messages.size(), 1);
  }

  // Esc with a drop-down list open closes the list and leaves the window.
  void escapeClosesTheOpenListFirst() {
    Key(Qt::Key_F4);
    Key(Qt::Key_A, Qt::ControlModifier);
    SynthesisWindow* s = Open();
    QVERIFY(s);
    QVERIFY(QTest::qWaitForWindowExposed(s));
    s->activateWindow();
    s->SeriesBox()->setFocus();
    s->SeriesBox()->showPopup();
    QTRY_VERIFY(QApplication::activePopupWidget());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QVERIFY(w->SynthesisOnScreen());
    QVERIFY(s->isVisible());
    QTest::keyClick(s->SeriesBox(), Qt::Key_Escape);
    QTRY_VERIFY(!w->SynthesisOnScreen());
  }

  // At E24 ±5 % the design shown passes every corner of the core's model of
  // the circuit on screen, or nothing of the series passes and the window
  // names what to relax.
  void exampleAtE24_data() { Routes(); }
  void exampleAtE24() {
    QFETCH(Route, route);
    SynthesisWindow* s = Calculated(route);
    QVERIFY(s);
    QCOMPARE(s->SeriesBox()->currentText(), QString("E24"));
    QCOMPARE(s->ToleranceBox()->currentData().toDouble(), 5.0);
    const velmora::CalculationKind kind = s->Kind();
    const d::ModelSpec m = ModelOnScreen(kind);
    const d::Synthesis& r = s->Result();
    if (r.feasible) {
      std::vector<d::Resistor> set;
      for (const d::ChosenResistor& c : r.resistors) {
        QCOMPARE(c.resistor.tolPct, 5.0);
        QVERIFY(d::IsStandardValue(c.resistor.ohms, d::Series::E24));
        QVERIFY(c.rating.has_value());
        set.push_back(c.resistor);
      }
      const d::WorstCase worst = d::WorstCaseOf(m, set, r.UinNom);
      for (const d::ElementExtremes& e : worst.elements)
        QVERIFY2(e.min >= e.allowedMin && e.max <= e.allowedMax,
                 qPrintable(QString("%1: %2…%3 mA").arg(Q(e.name)).arg(e.min).arg(e.max)));
      QVERIFY(worst.strikes);
      QVERIFY(s->CheckButton()->isEnabled());
      QVERIFY(s->BindingText()->isHidden());
      QVERIFY(s->Headline()->text().contains(Q(d::Ohms(set[0].ohms, Sep().toStdString()))));
    } else {
      QVERIFY(!d::AnyFeasible(m, s->Request()));
      QVERIFY(!s->BindingText()->isHidden());
      QVERIFY(!s->CheckButton()->isEnabled());
      QVERIFY(s->Headline()->text().contains(QString("Ни один набор резисторов ряда E24")));
    }
    // With Uвх.ном given it stays; with Uн.ном given it is chosen.
    if (!velmora::LoadVoltageGiven(kind)) {
      QCOMPARE(s->Request().givenUin.value_or(-1), m.design.UinNom);
      if (r.feasible) QCOMPARE(r.UinNom, m.design.UinNom);
    } else {
      QVERIFY(!s->Request().givenUin);
    }
  }

  // The window words nothing itself: every cell is what the core says for
  // the fields on screen, with the user's decimal separator.
  void showsTheCoresTexts_data() { Routes(); }
  void showsTheCoresTexts() {
    QFETCH(Route, route);
    SynthesisWindow* s = Calculated(route);
    QVERIFY(s);
    s->ObjectiveBox()->setCurrentIndex(1);  // the largest smallest margin
    const d::ModelSpec m = ModelOnScreen(s->Kind());
    const d::SynthesisRequest req =
        d::RequestFor(s->Kind(), m, d::Series::E24, 5, 2, d::Objective::MaxMargin);
    const d::SynthesisText text = d::DescribeSynthesis(m, req, d::Synthesize(m, req), Sep().toStdString());
    QVERIFY(s->Headline()->text().contains(Q(text.headline).toHtmlEscaped()));
    for (const std::string& b : text.binding) QVERIFY(s->BindingText()->text().contains(Q(b).toHtmlEscaped()));
    for (size_t i = 0; i < text.tables.size(); ++i) {
      QTableWidget* t = s->Table(static_cast<int>(i));
      QCOMPARE(t->rowCount(), static_cast<int>(text.tables[i].rows.size()));
      for (int row = 0; row < t->rowCount(); ++row)
        for (int c = 0; c < t->columnCount(); ++c)
          QCOMPARE(t->item(row, c)->text(), Q(text.tables[i].rows[row].cells[c]));
    }
  }

  // A constant load, which the calculation refuses: Ctrl+G shows the
  // calculation's message, then the synthesis all the same, its design
  // holding at every corner, the message kept beside it.
  void synthesisBesideTheCalculationsRefusal() {
    Key(Qt::Key_F4);
    w->Edit(velmora::Field::IlMin)->setText(w->Edit(velmora::Field::IlMax)->text());
    Key(Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(platform.messages.size(), 1);  // the calculation's refusal
    SynthesisWindow* s = Open();
    QVERIFY(s);
    QVERIFY(s->Result().feasible);
    QVERIFY(!s->CalculationNote()->isHidden());
    QVERIFY(s->CalculationNote()->text().contains(Q(velmora::MessageText(
        velmora::RunCalculationCommand(velmora::CalculationKind::OneCascadeUout, ScreenTexts(), Sep().toStdString())
            .failure))));
  }

  // "Подобрать стабилитрон": the table is the core's ranking for the data
  // and request on screen; one click applies the first part and the
  // synthesis opens afresh on it, with the same request, showing the design
  // the ranking found.
  void rankingOfLibraryPartsAppliesTheChosenOne() {
    SynthesisWindow* s = Calculated(Route{Qt::Key_F4, Qt::Key_A});
    QVERIFY(s);
    s->ObjectiveBox()->setCurrentIndex(1);
    QTest::mouseClick(s->Ranking()->PickButton(), Qt::LeftButton);
    const d::PartRanking expected =
        d::RankParts(s->Kind(), s->Model(), s->Request(), PartRankingPanel::LibraryParts());
    const velmora::TextTable table = d::RankingTable(s->Model(), expected, Sep().toStdString());
    QTableWidget* t = s->Ranking()->Table();
    QVERIFY(!table.rows.empty());
    QCOMPARE(t->rowCount(), static_cast<int>(table.rows.size()));
    for (int row = 0; row < t->rowCount(); ++row)
      for (int c = 0; c < t->columnCount(); ++c) QCOMPARE(t->item(row, c)->text(), Q(table.rows[row].cells[c]));
    const d::RankedDesign first = expected.best.front();
    QVERIFY(first.synthesis.feasible);
    t->selectRow(0);
    QTest::mouseClick(s->Ranking()->ApplyButton(), Qt::LeftButton);
    auto* next = static_cast<SynthesisWindow*>(w->SynthesisOnScreen());
    QVERIFY(next && next != s);
    QCOMPARE(next->ObjectiveBox()->currentIndex(), 1);
    QCOMPARE(next->Result().feasible, true);
    QCOMPARE(next->Result().UinNom, first.synthesis.UinNom);
    QCOMPARE(next->Result().resistors.size(), first.synthesis.resistors.size());
    for (size_t i = 0; i < first.synthesis.resistors.size(); ++i)
      QCOMPARE(next->Result().resistors[i].resistor.ohms, first.synthesis.resistors[i].resistor.ohms);
  }

  // One click: the check opens with the chosen standard values, series,
  // tolerance and Uвх.ном, and its design sheet carries the synthesis.
  void handoverToTheDesignCheck_data() {
    QTest::addColumn<Route>("route");
    QTest::newRow("F4") << Route{Qt::Key_F4, Qt::Key_A};
    QTest::newRow("F6") << Route{Qt::Key_F6, Qt::Key_E};
  }
  void handoverToTheDesignCheck() {
    QFETCH(Route, route);
    SynthesisWindow* s = Calculated(route);
    QVERIFY(s);
    // Not the check's own start (E24 ±5 %), so the check shows it took them.
    s->SeriesBox()->setCurrentText("E48");
    s->ToleranceBox()->setCurrentIndex(s->ToleranceBox()->findData(2.0));
    const auto chosen = s->Chosen();
    QVERIFY(chosen);
    QTest::mouseClick(s->CheckButton(), Qt::LeftButton);
    const auto seen = SeenByCheck(*w);
    QVERIFY(seen);
    QCOMPARE(seen->ohms.size(), chosen->ohms.size());
    for (size_t i = 0; i < chosen->ohms.size(); ++i)
      QVERIFY2(std::abs(seen->ohms[i] - chosen->ohms[i]) <= 1e-6 * chosen->ohms[i],
               qPrintable(QString("%1 Ω instead of %2 Ω").arg(seen->ohms[i]).arg(chosen->ohms[i])));
    QCOMPARE(seen->series, QString("E48"));
    QCOMPARE(seen->tolerance, QString("±2 %"));
    QCOMPARE(seen->UinNom, chosen->UinNom);
    QVERIFY(seen->sheetTables.contains("Подбор проекта"));
    QVERIFY(seen->sheetPlots.size() >= 2);
    QCOMPARE(seen->sheetPlots.back(), Q(d::RegionPlotOf(s->Model(), s->Request(), s->Result(),
                                                        Sep().toStdString()).title));
  }

  // One click: ngspice simulates the chosen design at every corner of its
  // own box, the resistors at their tolerance ends, and the verdict, with
  // the model's uncertainty, agrees with the synthesis.
  void simulationJudgesTheDesignsOwnCorners_data() { Routes(); }
  void simulationJudgesTheDesignsOwnCorners() {
    QFETCH(Route, route);
    SynthesisWindow* s = Calculated(route);
    QVERIFY(s);
    if (!s->Result().feasible) QSKIP("nothing of the series passes");
    CornerProofLabel* verdict = s->SimulationVerdict();
    QVERIFY(verdict->isHidden());
    bool finished = false;
    verdict->onFinished = [&finished] { finished = true; };
    QTest::mouseClick(s->SimulateButton(), Qt::LeftButton);
    QVERIFY(!w->SimulationOnScreen());
    QTRY_VERIFY_WITH_TIMEOUT(finished, 60000);
    QVERIFY(verdict->isVisible());
    const QString text = verdict->text();
    QVERIFY2(text.contains(QString("%1 углов").arg(d::AllCorners(s->Model()).size())), qPrintable(text));
    QVERIFY2(text.contains("годен во всех углах с учётом неопределённости модели"), qPrintable(text));
    QVERIFY(!text.contains("не годен"));
    QVERIFY(text.contains("неопределённость модели ±"));
    for (const d::ElementResult& e : s->Result().elements) QVERIFY(text.contains(Q(e.extremes.name) + ":"));
    // Another request forgets the verdict of the design before it.
    s->ToleranceBox()->setCurrentIndex(s->ToleranceBox()->findData(1.0));
    QVERIFY(verdict->isHidden());
  }

  // A changed field: the window says so, and its design goes nowhere.
  void aChangedInputStopsTheWindow() {
    SynthesisWindow* s = Calculated({Qt::Key_F4, Qt::Key_A});
    QVERIFY(s);
    w->Edit(3)->setText("11");
    QVERIFY(s->ResultsChanged());
    QVERIFY(s->findChild<QLabel*>("Banner")->isVisibleTo(s));
    s->To_design_checkClick();
    QVERIFY(!w->DesignCheckOnScreen());
  }
};

VELMORA_GUI_TEST_MAIN(SynthesisWindowTest)
#include "synthesis_window_test.moc"
