#include "base/status_model.h"

namespace tesselo {

StatusModel::StatusModel(Clock clock) : clock_(std::move(clock)) {}

void StatusModel::showStatus(std::string text, StatusKind kind, int seconds) {
  timerActive_ = false;
  text_ = std::move(text);
  kind_ = kind;
  seconds_ = seconds;
  if (seconds > 0) {
    shownAt_ = clock_();
    timerActive_ = true;
  }
  notify();
}

void StatusModel::tick() {
  if (!timerActive_) return;
  // Whole seconds elapsed; a late tick (a busy or suspended program) still
  // clears the message instead of waiting for a wrap-around of a seconds field.
  const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(clock_() - shownAt_).count();
  if (elapsed > seconds_) {
    text_.clear();
    kind_ = StatusKind::None;
    timerActive_ = false;
    notify();
  }
}

void StatusModel::notify() {
  if (observer_) observer_();
}

}  // namespace tesselo
