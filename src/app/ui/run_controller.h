#pragma once
// The run command in the window: checks the tables and builds the job
// (core), runs the engine on its worker thread while the window stays
// responsive, and hands the result back on the window's thread.

#include <QElapsedTimer>
#include <QObject>
#include <functional>
#include <random>
#include <string>

#include "app/app_session.h"
#include "engine/run_control.h"

class RunController : public QObject {
  Q_OBJECT

 public:
  explicit RunController(tesselo::AppSession& session, QObject* parent = nullptr);
  ~RunController() override;

  // The run command. False when the tables refused the run (the status panel says why).
  bool start();
  void stop() { worker_.requestStop(); }
  // What the hand-back reports as the elapsed time: the progress row's label
  // when it is set, the clock otherwise.
  void setElapsedText(std::function<std::string()> elapsedText) { elapsedText_ = std::move(elapsedText); }
  bool running() const { return running_; }
  // The run's random choices start from `seed` (two runs of one job give one layout).
  void setRandomSeed(std::uint64_t seed) { random_.seed(seed); }
  int progress() const { return worker_.progress(); }
  // The optimal level: the fewest sheets found so far, -1 before the first layout.
  int bestSheets() const { return worker_.bestSheets(); }
  int progressMaximum() const { return maximum_; }
  qint64 elapsedMilliseconds() const { return clock_.isValid() ? clock_.elapsed() : 0; }

 signals:
  void started();
  // After the hand-back: the new history entry is the shown one.
  void finished(bool completed);

 private:
  void handBack();

  tesselo::AppSession& session_;
  tesselo::RunWorker worker_;
  std::mt19937_64 random_;
  QElapsedTimer clock_;
  std::function<std::string()> elapsedText_;
  bool running_ = false;
  int maximum_ = 0;
  tesselo::HandBackInputs inputs_;  // the project's outlines and options as the run started
};
