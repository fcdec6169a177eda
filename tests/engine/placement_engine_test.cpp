/*
 * Drives PlacementEngine on small jobs built with JobBuilder and checks the positions, waste,
 * sheet copies, cut direction and stop behaviour it writes back into the HistoryEntry. Every run
 * except the two stop tests goes through runJob. runJob gives each material the same kerf, runs
 * the engine on a copy of the job, expects success and an empty report from layoutProblems, and
 * returns the changed copy. Each such test therefore also checks that the layout is sound. Seeded
 * random jobs check soundness over many shapes. The fast level is checked to give the same
 * placement whatever the seed.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/placement_engine.h"
#include "job_builder.h"
#include "layout_checks.h"

namespace tesselo {
namespace {

using testing::JobBuilder;
using testing::layoutProblems;

// The entry is taken by value, so the engine fills in the copy and the caller's job stays
// unchanged for later runs.
HistoryEntry runJob(HistoryEntry entry, float kerf = 0, float minOffcut = 0, int level = 0, int firstCut = 0,
                    std::uint64_t seed = 1) {
  // One kerf per material, all equal, sized from the job's material count.
  const std::vector<float> kerfOf(static_cast<std::size_t>(entry.materialCount()), kerf);
  PlacementEngine engine(entry, kerfOf, EngineSettings{level, firstCut, minOffcut, seed});
  EXPECT_TRUE(engine.engineRun());
  EXPECT_EQ(layoutProblems(entry, kerfOf), "");
  return entry;
}

// Sums the bool Placed flags of material m's parts, so a placed part counts 1.
int placedCount(const HistoryEntry& e, int m = 0) {
  int n = 0;
  for (const PartPiece& d : e.parts[static_cast<std::size_t>(m)]) n += d.Placed;
  return n;
}

// Waste is the sheet area minus the part area: 1000*500 - 400*200 = 420000. The kerf of 4 does not
// enter it.
TEST(PlacementEngine, OnePartAtTheCornerAndItsWaste) {
  const auto e = runJob(JobBuilder().sheet(0, 1000, 500).part(0, 400, 200).build(), 4);
  const PartPiece& d = e.parts[0][0];
  ASSERT_TRUE(d.Placed);
  EXPECT_EQ(d.PosX, 0);
  EXPECT_EQ(d.PosY, 0);
  EXPECT_EQ(d.Sheet, 0);
  const SheetPiece& s = e.sheets[0][0];
  EXPECT_FLOAT_EQ(s.WasteArea, 420000);
  EXPECT_EQ(s.PartCount, 1);
  EXPECT_EQ(s.Copies, 1);
  EXPECT_TRUE(s.InLayout);
}

TEST(PlacementEngine, TrimsShiftPositions) {
  // The two trims of 10 and 20 return as the part's offsets. The usable size left inside the trims
  // is exactly 1000 by 500.
  const auto e = runJob(JobBuilder().sheet(0, 1020, 530, 1, 10, 20, 10, 10).part(0, 1000, 500).build());
  const PartPiece& d = e.parts[0][0];
  ASSERT_TRUE(d.Placed);  // exactly the usable size fits
  EXPECT_EQ(d.PosX, 10);
  EXPECT_EQ(d.PosY, 20);
}

struct KerfCase {
  float kerf;
  int placed;
};

// With kerf 4, two 500-wide parts need 500+4+500 = 1004 > 1000, so only one fits. With kerf 0 they
// fill the 1000 exactly.
TEST(PlacementEngine, KerfDecidesWhetherTwoPartsFitSideBySide) {
  for (const KerfCase c : {KerfCase{4, 1}, KerfCase{0, 2}}) {
    const auto e = runJob(JobBuilder().sheet(0, 1000, 500).part(0, 500, 500, 2).build(), c.kerf);
    EXPECT_EQ(placedCount(e), c.placed) << "kerf " << c.kerf;
  }
}

struct OffcutCase {
  float partLength;
  bool placed;
};

TEST(PlacementEngine, MinimumOffcutRefusesSmallLeftovers) {
  // Leftover beside the part: 30 is refused with a minimum of 50; 0 and 60 are fine.
  for (const OffcutCase c : {OffcutCase{970, false}, OffcutCase{1000, true}, OffcutCase{940, true}}) {
    // A part of 970 leaves 30, below the minimum of 50, and is refused. A part of 1000 leaves
    // nothing, and that is always allowed. A part of 940 leaves 60.
    const auto e = runJob(JobBuilder().sheet(0, 1000, 500).part(0, c.partLength, 500).build(), 0, 50);
    EXPECT_EQ(e.parts[0][0].Placed, c.placed) << c.partLength;
  }
}

TEST(PlacementEngine, RotationRules) {
  // The 900 side cannot stand in the 400 height, so a turnable part must be laid turned.
  const auto turnable = runJob(JobBuilder().sheet(0, 1000, 400).part(0, 300, 900, 1, 1).build());
  ASSERT_TRUE(turnable.parts[0][0].Placed);
  EXPECT_TRUE(turnable.parts[0][0].Rotated);  // 900 along x
  // With rotation 0 the part may not turn, so it finds no place and its sheet stays out of the
  // layout.
  const auto fixed = runJob(JobBuilder().sheet(0, 1000, 400).part(0, 300, 900, 1, 0).build());
  EXPECT_FALSE(fixed.parts[0][0].Placed);
  EXPECT_EQ(fixed.parts[0][0].X, 300);  // the turned pass gives the sizes back
  EXPECT_FALSE(fixed.sheets[0][0].InLayout);
}

TEST(PlacementEngine, JointTurningPartsShareOneOrientation) {
  // Twelve parts use rotation 2 at level 1. All placed ones must share one orientation, either all
  // turned or none.
  const auto e = runJob(JobBuilder().sheet(0, 3000, 1000, 2).part(0, 400, 700, 6, 2).part(0, 300, 500, 6, 2).build(), 0, 0, 1);
  int turned = 0;
  int placed = 0;
  for (const PartPiece& d : e.parts[0]) {
    if (!d.Placed) continue;
    ++placed;
    turned += d.Rotated;
  }
  ASSERT_GT(placed, 0);
  EXPECT_TRUE(turned == 0 || turned == placed);
}

TEST(PlacementEngine, IdenticalSheetsRepeatTheLayoutOnlyWhenEnoughPartsRemain) {
  // Two parts fill one sheet; six parts fill three.
  const auto full = runJob(JobBuilder().sheet(0, 1000, 500, 3).part(0, 500, 500, 6).build());
  // Copies counts the original sheet plus its repeats. CopyOf holds the index of the sheet whose
  // layout is repeated.
  const auto& s = full.sheets[0];
  EXPECT_EQ(s[0].Copies, 3);
  EXPECT_EQ(s[1].CopyOf, 0);
  EXPECT_EQ(s[2].CopyOf, 0);
  EXPECT_TRUE(s[1].InLayout && s[2].InLayout);
  EXPECT_EQ(placedCount(full), 6);

  // Five parts: the third sheet gets a layout of its own for the last part.
  const auto five = runJob(JobBuilder().sheet(0, 1000, 500, 3).part(0, 500, 500, 5).build());
  // After the first sheet takes 2 parts, 3 remain, so sheet 1 repeats it. Then 1 remains, fewer
  // than the 2 needed, so sheet 2 is laid out on its own.
  EXPECT_EQ(five.sheets[0][0].Copies, 2);
  EXPECT_EQ(five.sheets[0][2].CopyOf, -1);
  EXPECT_EQ(five.sheets[0][2].PartCount, 1);
  EXPECT_EQ(placedCount(five), 5);
}

TEST(PlacementEngine, MaterialsWithoutBothSidesAreLeftAlone) {
  // Three materials: 0 has only a sheet, 1 has only a part, and 2 has both. Only material 2 should
  // be laid out.
  auto job = JobBuilder(3).sheet(0, 1000, 500).part(1, 100, 100).sheet(2, 1000, 500).part(2, 100, 100).build();
  const auto e = runJob(job);
  EXPECT_FALSE(e.active[0]);
  EXPECT_FALSE(e.active[1]);
  EXPECT_FALSE(e.parts[1][0].Placed);
  EXPECT_FALSE(e.sheets[0][0].InLayout);
  EXPECT_TRUE(e.parts[2][0].Placed);
}

TEST(PlacementEngine, FirstCutDirectionIsRecorded) {
  for (int firstCut : {1, 2}) {
    // firstCut 1 is recorded as 'X' and 2 as 'Y', on a job with kerf 3.
    const auto e = runJob(JobBuilder().sheet(0, 2000, 1000).part(0, 300, 200, 10, 1).build(), 3, 0, 0, firstCut);
    EXPECT_EQ(e.sheets[0][0].FirstCut, firstCut == 1 ? 'X' : 'Y');
  }
}

// Random glass jobs: every layout must be sound, and the fast level repeatable.
HistoryEntry randomJob(std::mt19937& random) {
  // Returns a value in the inclusive range [lo, hi] by taking the generator output modulo the
  // range size.
  auto pick = [&random](int lo, int hi) { return lo + static_cast<int>(random() % static_cast<unsigned>(hi - lo + 1)); };
  const int materials = pick(1, 2);
  JobBuilder job(materials);
  for (int m = 0; m < materials; ++m) {
    for (int r = pick(1, 3); r > 0; --r) {
      // A sheet either has a trim of 10 on all four sides or has no trim.
      const float trim = pick(0, 1) ? 10.0f : 0.0f;
      job.sheet(m, static_cast<float>(pick(1200, 3210)), static_cast<float>(pick(800, 2250)), pick(1, 3), trim, trim, trim, trim);
    }
    for (int r = pick(5, 30); r > 0; --r) {
      // Each part row gets a size from 100 to 1400, a count of 1 to 5, a rotation rule of 0, 1 or
      // 2, and a random flag.
      job.part(m, static_cast<float>(pick(100, 1400)), static_cast<float>(pick(100, 1400)), pick(1, 5), pick(0, 2), pick(0, 1) == 1);
    }
  }
  return job.build();
}

TEST(PlacementEngine, RandomJobsGiveSoundLayouts) {
  // The fixed seed makes the 40 jobs the same on every run, so a failure can be replayed by its
  // SCOPED_TRACE index.
  std::mt19937 random(2026);
  for (int i = 0; i < 40; ++i) {
    const HistoryEntry job = randomJob(random);
    // The settings cycle with i: kerf 4 on every third job, a minimum offcut of 30 when i % 4 ==
    // 1, firstCut running 0, 1, 2, and the seed equal to i.
    const float kerf = i % 3 == 0 ? 4.0f : 0.0f;
    const float minOffcut = i % 4 == 1 ? 30.0f : 0.0f;
    SCOPED_TRACE(i);
    const auto e = runJob(job, kerf, minOffcut, 0, i % 3, static_cast<std::uint64_t>(i));
    int placed = 0;
    for (int m = 0; m < e.materialCount(); ++m) placed += placedCount(e, m);
    EXPECT_GT(placed, 0);
  }
}

TEST(PlacementEngine, FastLevelIsRepeatable) {
  std::mt19937 random(99);
  const HistoryEntry job = randomJob(random);
  // Both runs use level 0 and kerf 3. Only the seed differs, so any difference would come from
  // randomness.
  const auto a = runJob(job, 3, 0, 0, 0, 1);
  const auto b = runJob(job, 3, 0, 0, 0, 12345);  // no random orders at this level
  for (int m = 0; m < a.materialCount(); ++m) {
    const auto ms = static_cast<std::size_t>(m);
    for (std::size_t i = 0; i < a.parts[ms].size(); ++i) {
      const PartPiece& p = a.parts[ms][i];
      const PartPiece& q = b.parts[ms][i];
      // Comparing Id at each index checks that the engine left the part array in the same order
      // too, not only the positions.
      EXPECT_EQ(p.Id, q.Id);
      EXPECT_EQ(p.PosX, q.PosX);
      EXPECT_EQ(p.PosY, q.PosY);
      EXPECT_EQ(p.Sheet, q.Sheet);
      EXPECT_EQ(p.Rotated, q.Rotated);
    }
  }
}

TEST(PlacementEngine, AStopRequestEndsTheRunAtTheNextCheck) {
  // The stop flag is set before the run starts, so the first check ends it. engineRun returns
  // false and nothing is placed.
  std::atomic<bool> stop{true};
  auto entry = JobBuilder().sheet(0, 1000, 500, 3).part(0, 100, 100, 20).build();
  const std::vector<float> kerfOf{0};
  PlacementEngine engine(entry, kerfOf, EngineSettings{2, 0, 0, 1}, &stop);
  EXPECT_FALSE(engine.engineRun());
  EXPECT_EQ(placedCount(entry), 0);
}

// A stop while the threads share the attempts of the pieces: the run ends at
// the next check, the piece done before keeps its layout and no other piece
// gets one.
TEST(PlacementEngine, AStopBetweenSharedPiecesEndsTheRunAtTheNextCheck) {
  // Level 2 with two threads. The callback raises the stop flag when it reports one piece done.
  auto entry = JobBuilder().sheet(0, 1000, 500, 4).part(0, 310, 220, 12).part(0, 130, 90, 25).build();
  const std::vector<float> kerfOf{0};
  std::atomic<bool> stop{false};
  EngineSettings settings{2, 0, 0, 1};
  settings.threads = 2;
  PlacementEngine engine(entry, kerfOf, settings, &stop, [&stop](int done) { stop = done == 1; });
  EXPECT_FALSE(engine.engineRun());
  // piecesShared above zero shows that the threads really did split the attempts before the stop.
  EXPECT_GT(engine.piecesShared(), 0);
  EXPECT_TRUE(entry.sheets[0][0].InLayout);
  for (std::size_t j = 1; j < entry.sheets[0].size(); ++j) EXPECT_FALSE(entry.sheets[0][j].InLayout) << j;
  for (const PartPiece& d : entry.parts[0]) EXPECT_TRUE(!d.Placed || d.Sheet == 0);
  EXPECT_GT(placedCount(entry), 0);
}

}  // namespace
}  // namespace tesselo
