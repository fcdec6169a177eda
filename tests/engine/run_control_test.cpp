/*
 * Tests RunWorker and handBack against a ProjectTables fixture built from a fresh material table.
 * prepare puts a job into the history's next slot and gives every material index a kerf of 0. The
 * checks cover: part numbering after a run, status texts for completed and stopped runs, mirroring
 * with partsBottomUp, history capacity, the elapsed-time format, and outlines copied into the
 * entry.
 */
#include <gtest/gtest.h>

#include "engine/job_preparation.h"
#include "engine/run_control.h"
#include "job_builder.h"

namespace tesselo {
namespace {

class RunControlTest : public ::testing::Test {
 protected:
  RunControlTest() {
    tables.fillFreshMaterialTable();
    tables.fillMaterialSelectors();
  }

  void prepare(HistoryEntry job) {
    history.next() = std::move(job);
    history.kerfOf.assign(27, 0.0f);
  }

  MaterialList materials;
  AppOptions options;
  StatusModel status;
  ProjectTables tables{materials, options, status, "."};
  LayoutHistory history;
};

TEST_F(RunControlTest, ARunOnTheWorkerIsHandedBackAndNumbered) {
  prepare(testing::JobBuilder(2).sheet(0, 1000, 500).part(0, 400, 200, 2).sheet(1, 1000, 500).part(1, 300, 300, 2).build());
  RunWorker worker;
  bool finished = false;
  worker.start(history, EngineSettings{0, 0, 0, 1}, [&] { finished = true; });
  worker.wait();
  EXPECT_TRUE(finished);
  // For this two-material job the progress ends at 2.
  EXPECT_EQ(worker.progress(), 2);
  const auto result = handBack(tables, history, true, "0:00:01");
  EXPECT_EQ(result.placedParts, 4);
  EXPECT_EQ(status.text(), "Calculation Completed. Time of Calculation - 0:00:01");
  EXPECT_EQ(status.kind(), StatusKind::Confirmation);
  EXPECT_EQ(history.shownMark, 0);
  EXPECT_EQ(history.nextMark, 1);
  std::vector<int> labels;
  for (const auto& parts : history.shown().parts)
    for (const PartPiece& d : parts) labels.push_back(d.LabelNo);
  std::sort(labels.begin(), labels.end());
  // Labels run 1 to 4 across both materials, with no gaps or repeats.
  EXPECT_EQ(labels, (std::vector<int>{1, 2, 3, 4}));
  // The first material's parts come first.
  for (const PartPiece& d : history.shown().parts[0]) EXPECT_LE(d.LabelNo, 2);
}

TEST_F(RunControlTest, AStoppedRunStillBecomesAnEntry) {
  prepare(testing::JobBuilder().sheet(0, 1000, 500, 5).part(0, 100, 100, 50).build());
  RunWorker worker;
  // Stop is requested both before and after start, so the worker never finishes normally. handBack
  // still stores the entry.
  worker.requestStop();
  worker.start(history, EngineSettings{2, 0, 0, 1});
  worker.requestStop();
  worker.wait();
  tables.language = Language::Russian;
  const auto result = handBack(tables, history, false, "");
  EXPECT_FALSE(result.completed);
  EXPECT_EQ(status.text(), "Расчет прерван. Общее время расчета - 0:00");
  EXPECT_EQ(history.nextMark, 1);
}

TEST_F(RunControlTest, BottomUpMirrorsInsideTheUsableHeight) {
  auto job = testing::JobBuilder().sheet(0, 1000, 1000, 1, 0, 10, 0, 10).part(0, 300, 200).build();
  prepare(job);
  PartPiece& d = history.next().parts[0][0];
  d.Placed = true;
  d.Sheet = 0;
  d.PosX = 0;
  d.PosY = 10;
  options.partsBottomUp = true;
  handBack(tables, history, true, "0:00:00");
  // The usable height runs from 10 to 990. The part occupies 10 to 210, so its mirror image
  // occupies 790 to 990.
  EXPECT_EQ(history.shown().parts[0][0].PosY, 790);
}

TEST_F(RunControlTest, HistoryKeepsOneHundredAndRewritesTheLast) {
  for (int run = 1; run <= 103; ++run) {
    prepare(testing::JobBuilder().sheet(0, 100, 100).part(0, 10, 10).build());
    handBack(tables, history, true, "0:00:00");
    // shownMark grows by one per run until it stops at 100. nextMark stays at 100 after the 103
    // runs.
    EXPECT_EQ(history.shownMark, std::min(run - 1, 100));
  }
  EXPECT_EQ(history.nextMark, 100);
}

TEST_F(RunControlTest, ElapsedTimeText) {
  EXPECT_EQ(formatElapsed(std::chrono::seconds(0)), "0:00:00");
  // 3725 seconds is 1 hour, 2 minutes and 5 seconds.
  EXPECT_EQ(formatElapsed(std::chrono::seconds(3725)), "1:02:05");
}

TEST_F(RunControlTest, TheOutlinesOfTheProjectTravelWithTheEntry) {
  prepare(testing::JobBuilder().sheet(0, 100, 100).part(0, 10, 10).build());
  OutlineSegment head;
  head.outline = 42;
  // The outline added to the project tables must appear in the entry that handBack stores.
  tables.outlineList.push_back(head);
  handBack(tables, history, true, "0:00:00");
  ASSERT_EQ(history.shown().outlines.size(), 1u);
  EXPECT_EQ(history.shown().outlines[0].outline, 42);
}

}  // namespace
}  // namespace tesselo
