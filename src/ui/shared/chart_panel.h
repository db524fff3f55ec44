// A chart on screen with its title above it and its legend below it as
// word-wrapped text: at any font and width, nothing of them is cut short as
// the chart's own title and legend would be. The chart itself is drawn in
// the panel's palette.
#pragma once

#include <QWidget>

class QChart;
class QChartView;
class QLabel;

class ChartPanel : public QWidget {
 public:
  explicit ChartPanel(QWidget* parent);

  // Shows `chart`, which the panel takes over (the one before is deleted);
  // its title and legend move out of it into the panel's labels.
  void SetChart(QChart* chart);

  QChartView* View() const { return view_; }
  QLabel* Title() const { return title_; }
  QLabel* Legend() const { return legend_; }

 private:
  QChartView* view_;
  QLabel* title_;
  QLabel* legend_;
};
