#pragma once
// The run's row in the bottom panel (bsSkinPanelR): the elapsed time LInd,
// the stop button and the gauge. Shown only while a calculation runs.

#include <QWidget>

#include "base/bitext.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class RunController;

class ProgressRow : public QWidget {
  Q_OBJECT

 public:
  ProgressRow(RunController& run, QWidget* parent = nullptr);

  void applyLanguage(tesselo::Language language);
  // The run started: clear the time, reset the gauge, start the timers, show the row.
  void runStarted();
  // The run ended: gauge to its maximum, timers stopped, row hidden. Returns
  // the elapsed time as the label showed it ("0:00" when it never ticked).
  QString runEnded();

  QLabel* elapsedLabel() const { return elapsed_; }
  QPushButton* stopButton() const { return stop_; }
  QProgressBar* gauge() const { return gauge_; }
  // One tick of the once-a-second timer, and one of the gauge's.
  void tick();
  void updateGauge();

 private:
  RunController& run_;
  QLabel* elapsed_;
  QPushButton* stop_;
  QProgressBar* gauge_;
  QTimer* timer2_;
  QTimer* gaugeTimer_;
  tesselo::Language language_ = tesselo::Language::English;
};
