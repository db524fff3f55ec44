// "Подобрать стабилитрон" in the synthesis window: the parts of the library
// (shipped and the user's) ranked by the core for the data on screen and the
// request (parts/synthesis_parts.h); this panel only fills the table and
// hands the chosen row's parts on. Layout and signals only.
#pragma once

#include <functional>
#include <vector>

#include <QWidget>

#include "parts/synthesis_parts.h"

class QLabel;
class QPushButton;
class QTableWidget;

class PartRankingPanel : public QWidget {
 public:
  explicit PartRankingPanel(QWidget* parent);

  // Ranks the library for the model and request given (the window's own).
  void Rank(velmora::CalculationKind kind, const velmora::design::ModelSpec& model,
            const velmora::design::SynthesisRequest& request);
  // Forgets the ranking (the request changed).
  void Clear();
  // The parts of the selected row go into the input data.
  std::function<void(const std::vector<velmora::design::PartChoice>&)> onApply;

  // Buttons.
  void Pick_a_zenerClick();
  void Apply_partClick();
  std::function<void()> onPick;  // the window ranks with its own data

  QPushButton* PickButton() const { return pick_; }
  QPushButton* ApplyButton() const { return apply_; }
  QLabel* Headline() const { return headline_; }
  QTableWidget* Table() const { return table_; }
  const velmora::design::PartRanking& Ranking() const { return ranking_; }
  // The parts looked at: the shipped table, then the user's file.
  static std::vector<velmora::parts::Part> LibraryParts();

 private:
  velmora::design::PartRanking ranking_;
  QPushButton* pick_ = nullptr;
  QPushButton* apply_ = nullptr;
  QLabel* headline_ = nullptr;
  QTableWidget* table_ = nullptr;
};
