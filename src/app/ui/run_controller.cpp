/*
 * Runs one calculation at a time. start prepares the job from the session's tables and launches
 * the engine worker. When the worker finishes, its callback queues handBack onto this object's
 * thread, which writes the result into the session's history and emits finished. running_ refuses
 * a second start until handBack clears it.
 */
#include "app/ui/run_controller.h"

#include <QMetaObject>
#include <chrono>

#include "base/text_table.h"
#include "engine/job_preparation.h"

RunController::RunController(tesselo::AppSession& session, QObject* parent)
    : QObject(parent),
      session_(session),
      random_(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())) {}

RunController::~RunController() {
  // The worker writes into the session's history: it must end first.
  worker_.requestStop();
  worker_.wait();
}

bool RunController::start() {
  if (running_) return false;
  const tesselo::PreparedRun prepared =
      tesselo::runCalculation(session_.tables, session_.history, (random_() & 1u) != 0);
  if (prepared.outcome != tesselo::RunPreparation::Ready) return false;
  maximum_ = prepared.sheetPieces;
  inputs_ = tesselo::handBackInputs(session_.tables);
  running_ = true;
  session_.status.showStatus(tesselo::text(tesselo::TextId::CalculationRunning, session_.tables.language),
                             tesselo::StatusKind::None, 0);
  clock_.start();
  const tesselo::AppOptions& o = session_.options;
  tesselo::EngineSettings settings{o.calcLevel, o.firstCut, o.minOffcut, random_()};
  settings.timeLimitSeconds = o.optimalSeconds;
  worker_.start(session_.history, settings, [this] {
    QMetaObject::invokeMethod(
        this, [this] { handBack(); }, Qt::QueuedConnection);
  });
  emit started();
  return true;
}

void RunController::handBack() {
  worker_.wait();
  // A run counts as completed only when no stop was requested, even if the engine had already
  // finished.
  const bool completed = !worker_.stopRequested();
  const auto elapsed = std::chrono::milliseconds(clock_.elapsed());
  tesselo::handBack(session_.tables, session_.history, completed,
                    elapsedText_ ? elapsedText_() : tesselo::formatElapsed(elapsed), inputs_);
  inputs_ = {};
  running_ = false;
  emit finished(completed);
}
