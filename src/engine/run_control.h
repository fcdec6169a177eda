#pragma once
// A run on its own thread: the worker `RunWorker` runs the placement engine on
// history entry nextMark, counts progress in an atomic and polls one stop
// flag; the hand-back on the caller's thread finishes the part records and
// moves the history on.

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/layout_history.h"
#include "engine/placement_engine.h"
#include "project/project_tables.h"

namespace tesselo {

class RunWorker {
 public:
  RunWorker() = default;
  RunWorker(const RunWorker&) = delete;
  RunWorker& operator=(const RunWorker&) = delete;
  ~RunWorker();

  // Starts engineRun on entry nextMark of `history`. `finished` is called on
  // the worker thread when the engine returns; a window posts the hand-back
  // to its own thread from there. Nothing else may touch the entry until then.
  void start(LayoutHistory& history, EngineSettings settings, std::function<void()> finished = {});

  // The stop command: the engine notices it at its next check.
  void requestStop();
  // Waits for the worker to end (the batch tool, tests, closing).
  void wait();

  bool active() const { return active_.load(); }
  bool stopRequested() const { return stop_.load(); }
  int progress() const { return progress_.load(); }
  // The optimal level: the fewest sheets found so far, -1 before the first layout.
  int bestSheets() const { return bestSheets_.load(); }

 private:
  std::thread thread_;
  // The kerf widths the run was started with: the history's own array may be
  // replaced (a layout restored) while the worker reads them.
  std::vector<float> kerfOf_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> active_{false};
  std::atomic<int> progress_{0};
  std::atomic<int> bestSheets_{-1};
};

// "H:MM:SS", the elapsed time as the progress row shows it.
std::string formatElapsed(std::chrono::steady_clock::duration elapsed);

struct HandBackResult {
  bool completed = true;  // false: the run was stopped
  int placedParts = 0;
  std::string message;
};

// What the hand-back takes from the project: the part outlines and the
// bottom-up option as they stood when the run started. The window keeps the
// tables and the options open to editing while the worker runs; a part
// deleted meanwhile must not take the outline of a laid-out piece with it.
struct HandBackInputs {
  OutlineList outlines;
  bool partsBottomUp = false;
};
HandBackInputs handBackInputs(ProjectTables& tables);

// The hand-back after the worker ended: shows the completed or interrupted
// message with `elapsedText` ("0:00" when empty), makes entry nextMark the
// shown one, attaches the outlines, mirrors the parts when they are laid out
// bottom-up, numbers the placed parts and advances nextMark.
HandBackResult handBack(ProjectTables& tables, LayoutHistory& history, bool completed, std::string elapsedText,
                        const HandBackInputs& inputs);
// The same with the project as it stands now (a run that nothing could edit meanwhile).
HandBackResult handBack(ProjectTables& tables, LayoutHistory& history, bool completed, std::string elapsedText);

}  // namespace tesselo
