// The main window over a fake platform as the window tests start it, and
// the steps they take in it: filling fields, running a calculation, opening
// the design check.
#pragma once

#include <QLineEdit>
#include <QList>
#include <QLocale>
#include <QPair>
#include <QString>
#include <QtTest>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "main_window/Unit_Base_window.h"
#include "design_check/design_check_window.h"
#include "calc/kind.h"
#include "circuit_cases.h"
#include "fake_platform.h"

// The text a label shows in a worked example of the circuit cases.
inline QString ExampleLabel(velmora::Circuit c, std::string_view example, const std::string& label) {
  return QString::fromStdString(velmora::test::ExampleOf(c, example).labels.at(label));
}

struct MainWindowFixture {
  FakePlatform platform;
  std::unique_ptr<TBase_window> w;

  // A new window on a new platform, numbers in the Russian locale of the
  // program's users; shown unless the test shows it in its own way.
  void StartMainWindow(bool shown = true) {
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    platform = FakePlatform{};
    w = std::make_unique<TBase_window>(platform);
    if (shown) w->show();
  }

  void Fill(const QList<QPair<int, QString>>& data) {
    for (const auto& [field, text] : data) w->Edit(field)->setText(text);
  }
  void Fill(const velmora::test::Texts& texts) {
    for (const auto& [field, text] : texts) w->Edit(field)->setText(QString::fromStdString(text));
  }

  // The reader of the field texts on screen, as the core's functions take it.
  velmora::FieldReader ScreenTexts() const {
    return [this](velmora::Field f) { return w->Edit(f)->text().toStdString(); };
  }

  // A key pressed in the first field, where the window-wide shortcuts reach.
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(w->Edit(1), key, mods); }

  // The example command of a circuit (its question answered as the platform says).
  void ShowExample(velmora::Circuit c) {
    using B = TBase_window;
    static constexpr void (B::*kExamples[])() = {&B::Example_for_the_one_cascade_stabilizer_on_a_diod_ZenerClick,
                                                  &B::Example_for_the_two_cascade_stabilizer_on_a_diod_ZenerClick,
                                                  &B::Example_for_the_stabilizer_on_a_lampClick};
    (w.get()->*kExamples[static_cast<int>(c)])();
  }

  // The calculation command of a circuit in one direction.
  void Calculate(velmora::Circuit c, bool inputGiven) {
    using B = TBase_window;
    static constexpr void (B::*kCommands[][2])() = {
        {&B::The_one_cascade_stabilizer_on_a_stabilitron_it_is_set_Uout_nomClick,
         &B::The_one_cascade_stabilizer_on_a_stabilitron_it_is_set_Uin_nomClick},
        {&B::The_two_cascade_stabilizer_on_a_stabilitron_it_is_set_Uout_nomClick,
         &B::The_two_cascade_stabilizer_on_a_stabilitron_it_is_set_Uin_nomClick},
        {&B::The_stabilizer_on_a_lamp_it_is_set_Uout_nomClick, &B::The_stabilizer_on_a_lamp_it_is_set_Uin_nomClick}};
    (w.get()->*kCommands[static_cast<int>(c)][inputGiven ? 1 : 0])();
  }

  // A worked example of the circuit cases typed with `sep` and calculated.
  void CalculateExample(velmora::Circuit c, const velmora::test::ExampleCase& e, const QString& sep = ",") {
    Fill(velmora::test::TypedTexts(velmora::test::CasesOf(c), e, sep.toStdString()));
    Calculate(c, e.inputGiven);
  }

  // Ctrl+R: the design check of the results on screen, if there are any.
  DesignCheckWindow* OpenCheck() {
    Key(Qt::Key_R, Qt::ControlModifier);
    return static_cast<DesignCheckWindow*>(w->DesignCheckOnScreen());
  }
  // The circuit's example (its question answered Yes) and its load-voltage calculation.
  void CalculateItsExample(velmora::Circuit c) {
    platform.answerYes = true;
    ShowExample(c);
    Calculate(c, false);
  }
  // The same and the check of it.
  DesignCheckWindow* OpenCheck(velmora::Circuit c) {
    CalculateItsExample(c);
    return OpenCheck();
  }
};
