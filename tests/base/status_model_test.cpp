/*
 * Tests StatusModel against a clock the fixture owns: the model reads the time through the lambda,
 * so moving now forward and calling tick decides exactly when a timed message clears.
 */
#include <gtest/gtest.h>

#include "base/status_model.h"

namespace tesselo {
namespace {

using namespace std::chrono_literals;

class StatusModelTest : public ::testing::Test {
 protected:
  std::chrono::steady_clock::time_point now{};
  StatusModel model{[this] { return now; }};
};

TEST_F(StatusModelTest, TimedMessageClearsAtTheFirstTickAfterItsSeconds) {
  int changes = 0;
  model.setObserver([&] { ++changes; });
  model.showStatus("Parameters are Saved", StatusKind::Confirmation, 20);
  EXPECT_TRUE(model.timerActive());
  EXPECT_EQ(model.kind(), StatusKind::Confirmation);
  now += 20s + 999ms;  // 20 whole seconds: not more than 20 yet
  model.tick();
  EXPECT_EQ(model.text(), "Parameters are Saved");
  now += 1ms;
  model.tick();
  EXPECT_EQ(model.text(), "");
  EXPECT_EQ(model.kind(), StatusKind::None);
  EXPECT_FALSE(model.timerActive());
  // The observer ran once for showStatus and once for the clearing tick; the earlier tick left the
  // text unchanged and did not call it.
  EXPECT_EQ(changes, 2);
}

TEST_F(StatusModelTest, UntimedMessageReplacesATimedOneAndStays) {
  model.showStatus("File not Found", StatusKind::Error, 20);
  now += 5s;
  // A duration of 0 sets no timer, so this message survives any later tick.
  model.showStatus("Please, wait. Calculation is Running", StatusKind::None, 0);
  EXPECT_FALSE(model.timerActive());
  now += 120s;
  model.tick();
  EXPECT_EQ(model.text(), "Please, wait. Calculation is Running");
}

TEST_F(StatusModelTest, NewTimedMessageCountsFromItsOwnMoment) {
  model.showStatus("first", StatusKind::Error, 20);
  now += 15s;
  model.showStatus("second", StatusKind::Error, 10);
  // Now 25 s have passed since "first" but only 10 s since "second"; the count starts at the
  // second message, so it stays until one more second passes.
  now += 10s;
  model.tick();
  EXPECT_EQ(model.text(), "second");
  now += 1s;
  model.tick();
  EXPECT_EQ(model.text(), "");
}

TEST_F(StatusModelTest, LateTickStillClears) {
  model.showStatus("Welcome", StatusKind::None, 10);
  now += 75s;  // the program was busy for more than a minute
  model.tick();
  EXPECT_EQ(model.text(), "");
}

}  // namespace
}  // namespace tesselo
