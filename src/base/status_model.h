#pragma once
// The one-line information panel at the bottom of the main window: a text,
// an icon kind and a clearing time. The panel widget shows it and calls
// tick() once a second while timerActive() holds.

#include <chrono>
#include <functional>
#include <string>

namespace tesselo {

enum class StatusKind { None = 0, Error = 1, Confirmation = 2 };

class StatusModel {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  explicit StatusModel(Clock clock = [] { return std::chrono::steady_clock::now(); });

  // Shows `text` with the icon of `kind`; with seconds > 0 it clears itself
  // at the first tick after more than `seconds` whole seconds have passed.
  void showStatus(std::string text, StatusKind kind, int seconds);

  // One tick of the clearing timer.
  void tick();

  const std::string& text() const { return text_; }
  StatusKind kind() const { return kind_; }
  bool timerActive() const { return timerActive_; }

  // Called after every change of text, kind or timer state.
  void setObserver(std::function<void()> observer) { observer_ = std::move(observer); }

 private:
  void notify();

  Clock clock_;
  std::string text_;
  StatusKind kind_ = StatusKind::None;
  int seconds_ = 0;
  bool timerActive_ = false;
  std::chrono::steady_clock::time_point shownAt_{};
  std::function<void()> observer_;
};

}  // namespace tesselo
