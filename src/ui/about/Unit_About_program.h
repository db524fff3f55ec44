// The About window: what the program is, its system requirements, the link to
// the author's site, a clock, and two pictures that close it. A fresh window
// is made for every showing.
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QTimer;
class Platform;

class TAbout_program : public QDialog {
  Q_OBJECT

 public:
  explicit TAbout_program(Platform& platform, QWidget* parent = nullptr);

  void About_program_Timer1Timer();
  void About_program_Image1Click();
  void About_program_Image2Click();
  void About_program_StaticText1Click();

  QTimer* Timer() const { return timer_; }

 private:
  // The steps of the constructor.
  void SetUpFrame();
  QLabel* AddSiteLink();
  void AddClock();
  void AddClosingImages();
  void StartClock();

  Platform& platform_;
  QTimer* timer_ = nullptr;
  QLabel* clock_ = nullptr;
};

// The text of the system requirements, line by line.
QStringList SystemRequirementsLines();
QString AboutText();
