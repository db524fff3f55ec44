// What the main window and the design check see of the synthesis window
// (which lives in the plot windows' module): the chosen design and the
// buttons that take it on. Free of the core's model, so the windows that draw
// the check's plots can include it.
#pragma once

#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "calc/field.h"
#include "calc/kind.h"
#include "design/series.h"
#include "parts/apply.h"
#include "shared/sheet_parts.h"

class Platform;

// A design the synthesis chose, as it is handed to the design check and to
// the simulation; its part of the design sheet travels with it.
struct SynthesizedDesign {
  velmora::CalculationKind kind = velmora::CalculationKind::None;
  velmora::design::Series series = velmora::design::kDefaultSeries;
  double tolPct = velmora::design::kDefaultTolerancePct;
  double derating = velmora::design::kDefaultDerating;
  double UinNom = 0;          // V
  std::vector<double> ohms;   // Rг, or Rг1 and Rг2
  QList<SheetTable> sheetTables;
  SheetPlot sheetPlot;
};

class SynthesisView : public QWidget {
 public:
  using QWidget::QWidget;

  // The chosen design; none when nothing passes.
  virtual std::optional<SynthesizedDesign> Chosen() const = 0;
  virtual velmora::CalculationKind Kind() const = 0;
  // The inputs of the main window changed: the window says so and stops.
  virtual void MarkResultsChanged() = 0;
  virtual bool ResultsChanged() const = 0;
  // The request (series, tolerance, margins, objective) of another synthesis
  // window, as its controls hold it.
  virtual void TakeRequestFrom(const SynthesisView& other) = 0;
  // The button that takes the design on to the design check.
  std::function<void()> onCheck;
  // A ranked part (and VD1 with it) goes into the input data.
  using PartsToApply = std::vector<std::pair<velmora::parts::Element, velmora::parts::Part>>;
  std::function<void(const PartsToApply&)> onApplyParts;
};

// The synthesis of the calculation run on the fields; null when the
// calculation fails, with its message text in `failure`.
SynthesisView* NewSynthesisWindow(Platform& platform, velmora::CalculationKind kind,
                                  const velmora::FieldReader& fieldText, const std::string& decimalSeparator,
                                  std::string* failure, QWidget* parent);
