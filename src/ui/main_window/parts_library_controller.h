// The main window's parts library: the library window, opened on the
// circuit on screen, and the parts applied from it to the fields, which the
// design check compares with the dissipation while the fields still hold
// their data. The main window hands over its fields and how to reset its
// results.
#pragma once

#include <QObject>

#include <functional>

#include "calc/field.h"
#include "calc/kind.h"
#include "parts/apply.h"

class PartsLibraryDialog;
class Platform;
class QLineEdit;
class QWidget;

class PartsLibraryController : public QObject {
 public:
  struct Window {
    std::function<QLineEdit*(velmora::Field)> edit;
    // The calculation whose layout the fields are in.
    std::function<velmora::CalculationKind()> layoutOnScreen;
    std::function<void()> resetResults;
  };
  PartsLibraryController(Platform& platform, QWidget& window, Window hooks);

  // Shows the library window (made at its first opening) on the circuit on screen.
  void Open();
  // Fills the fields of `element` in the circuit on screen from `part`.
  void Apply(const velmora::parts::Part& part, velmora::parts::Element element);
  // The layout on screen changed to that of `circuit`.
  void SetCircuitOnScreen(velmora::Circuit circuit);
  // The fields changed: a part whose data they no longer hold is forgotten.
  void Revalidate(const velmora::FieldReader& fieldText) { applied_.Revalidate(fieldText); }

  PartsLibraryDialog* Dialog() const { return library_; }
  const velmora::parts::AppliedParts& Applied() const { return applied_; }

 private:
  Platform& platform_;
  QWidget& window_;
  Window hooks_;
  PartsLibraryDialog* library_ = nullptr;
  velmora::parts::AppliedParts applied_;
};
