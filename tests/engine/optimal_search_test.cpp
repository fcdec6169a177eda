/*
 * Tests OptimalSearch on window-pane jobs built with JobBuilder from a seeded mt19937, so every
 * job can be rebuilt from its seed. Results go through layoutProblems, and their sheet use is
 * compared with the level-2 PlacementEngine run that perfectOf returns. Other tests cover
 * determinism for an equal seed and budget, stopping through an atomic flag set from the progress
 * callback, repeats for identical sheets, and use of the result by deriveCutLines,
 * writeSawPrograms and the layout file encoder and parser. countOf and partsNotCutFree read a
 * finished entry, while optimalSettings builds the settings each search gets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>
#include <unistd.h>

#include "engine/optimal_search.h"
#include "engine/placement_engine.h"
#include "../../bench/window_batch.h"
#include "job_builder.h"
#include "layout/cut_lines.h"
#include "layout/layout_file.h"
#include "output/saw_program.h"
#include "layout_checks.h"

namespace tesselo {
namespace {

using testing::JobBuilder;
using testing::layoutProblems;

// A job plus the settings it must be searched with; kerfOf holds one kerf per material, indexed
// like entry.sheets.
struct GeneratedJob {
  HistoryEntry entry;
  std::vector<float> kerfOf;
  float minOffcut = 0;
  int firstCut = 0;
};

// Window panes over two or three materials, sheets of one or two sizes per
// material, mixed rotation rules with joint turning, kerf and minimum offcut.
GeneratedJob generatedJob(unsigned seed) {
  // Every draw below comes from this one generator in a fixed order, so changing or reordering a
  // draw changes every generated job, including the seeds other tests rely on.
  std::mt19937 random(seed);
  // Either 2 or 3 materials.
  const int materials = 2 + static_cast<int>(random() % 2);
  JobBuilder job(materials);
  GeneratedJob g;
  for (int m = 0; m < materials; ++m) {
    const int panes = 15 + static_cast<int>(random() % 50);
    // 15 to 64 panes per material; the main sheet size gets panes / 3 + 3 copies with a 10 trim on
    // each side (30 panes gives 13 sheets, each usable 20 narrower both ways).
    job.sheet(m, 2000 + static_cast<float>(random() % 1300), 1500 + static_cast<float>(random() % 800), panes / 3 + 3, 10,
              10, 10, 10);
    if (random() % 2 == 0) job.sheet(m, 1600, 1200, 4, 5, 5, 5, 5);
    // Drawn once per material, so every rotation-2 row of one material starts with the same joint
    // orientation.
    const bool jointStart = random() % 2 == 0;
    // Whole rows of 1 to 4 are added until the count reaches panes, so a material can overshoot it
    // by up to 3 pieces.
    for (int placed = 0; placed < panes;) {
      const int quantity = 1 + static_cast<int>(random() % 4);
      job.part(m, 150 + static_cast<float>(random() % 1100), 150 + static_cast<float>(random() % 1000), quantity,
               static_cast<int>(random() % 3), jointStart);
      placed += quantity;
    }
    // Kerf is 0, 2 or 4.
    g.kerfOf.push_back(static_cast<float>(random() % 3) * 2.0f);
  }
  g.entry = job.build();
  g.minOffcut = (random() % 2 == 0) ? 0.0f : 20.0f;
  g.firstCut = static_cast<int>(random() % 3);
  return g;
}

struct Count {
  int sheets = 0;
  int placed = 0;
};

// Counts placed parts, and the sheets that hold at least one placed part, repeats included; it
// relies on every placed part having a valid Sheet index.
Count countOf(const HistoryEntry& e, int m) {
  Count c;
  std::vector<char> used(e.sheets[static_cast<std::size_t>(m)].size(), 0);
  for (const PartPiece& d : e.parts[static_cast<std::size_t>(m)]) {
    if (!d.Placed) continue;
    ++c.placed;
    used[static_cast<std::size_t>(d.Sheet)] = 1;
  }
  for (const char u : used) c.sheets += u;
  return c;
}

EngineSettings optimalSettings(const GeneratedJob& g, std::uint64_t seed, std::int64_t iterations, int threads = 2) {
  // Brace order is level, first cut, minimum offcut, seed, matching the four-value construction in
  // perfectOf.
  EngineSettings s{optimalLevel, g.firstCut, g.minOffcut, seed};
  s.iterations = iterations;
  s.threads = threads;
  return s;
}

// Runs on a copy, so the generated job stays untouched for the search under test.
HistoryEntry perfectOf(const GeneratedJob& g, std::uint64_t seed) {
  HistoryEntry perfect = g.entry;
  PlacementEngine engine(perfect, g.kerfOf, EngineSettings{2, g.firstCut, g.minOffcut, seed});
  EXPECT_TRUE(engine.engineRun());
  return perfect;
}

// Every side of every placed part of an own layout lies on a cut line or on
// the edge of the usable area: the derived cuts cut each part free.
std::string partsNotCutFree(const HistoryEntry& e, int m, float kerf) {
  std::string problems;
  const auto& sheets = e.sheets[static_cast<std::size_t>(m)];
  const auto& parts = e.parts[static_cast<std::size_t>(m)];
  // Gathers the cut segments lying on the given line, sorts them, and extends reach while each one
  // starts within 1e-3 of it. For example, from 10 to 100 with spans (0,50) and (40,120), reach
  // goes 50 then 120, so the side is covered; a gap before 100 leaves it uncovered.
  const auto covered = [](const std::vector<CutLine>& cuts, bool horizontal, double line, double from, double to) {
    std::vector<std::pair<double, double>> spans;
    for (const CutLine& c : cuts) {
      if (horizontal && c.H == 0 && std::abs(c.Y - line) < 1e-3) spans.emplace_back(c.X, c.X + c.W);
      if (!horizontal && c.W == 0 && std::abs(c.X - line) < 1e-3) spans.emplace_back(c.Y, c.Y + c.H);
    }
    std::sort(spans.begin(), spans.end());
    double reach = from;
    for (const auto& [a, b] : spans) {
      if (a > reach + 1e-3) break;
      reach = std::max(reach, b);
    }
    return reach >= to - 1e-3;
  };
  for (int j = 0; j < static_cast<int>(sheets.size()); ++j) {
    const SheetPiece& s = sheets[static_cast<std::size_t>(j)];
    if (!s.hasOwnLayout()) continue;
    for (const PartPiece& d : parts) {
      if (!d.Placed || d.Sheet != j) continue;
      const double w = d.Rotated ? d.Y : d.X;
      const double h = d.Rotated ? d.X : d.Y;
      // A side on the usable edge needs no cut. Otherwise top and left need a cut at the part's
      // own coordinate, and bottom and right need one at the far edge plus the kerf.
      const bool top = std::abs(d.PosY - s.TT) < 1e-3 || covered(s.CutLines, true, d.PosY, d.PosX, d.PosX + w);
      const bool bottom = std::abs(d.PosY + h - (s.Y - s.TB)) < 1e-3 ||
                          covered(s.CutLines, true, d.PosY + h + kerf, d.PosX, d.PosX + w);
      const bool left = std::abs(d.PosX - s.TL) < 1e-3 || covered(s.CutLines, false, d.PosX, d.PosY, d.PosY + h);
      const bool right = std::abs(d.PosX + w - (s.X - s.TR)) < 1e-3 ||
                         covered(s.CutLines, false, d.PosX + w + kerf, d.PosY, d.PosY + h);
      if (!(top && bottom && left && right))
        problems += "part " + std::to_string(d.Id) + " of sheet " + std::to_string(j) + " is not cut free\n";
    }
  }
  return problems;
}

// Sheet counts are compared only when both place the same number of parts, since placing more
// parts may need more sheets. Each own layout must also carry the forced first cut: 1 gives 'X', 2
// gives 'Y', and 0 gives '\0'.
TEST(OptimalSearch, GeneratedJobsAreSoundAndNeverUseMoreSheetsThanPerfect) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("job " + std::to_string(seed));
    const GeneratedJob g = generatedJob(seed);
    HistoryEntry optimal = g.entry;
    OptimalSearch search(optimal, g.kerfOf, optimalSettings(g, seed, 8));
    EXPECT_TRUE(search.run());
    EXPECT_EQ(layoutProblems(optimal, g.kerfOf), "");
    const HistoryEntry perfect = perfectOf(g, seed);
    for (int m = 0; m < optimal.materialCount(); ++m) {
      const Count mine = countOf(optimal, m);
      const Count theirs = countOf(perfect, m);
      EXPECT_GE(mine.placed, theirs.placed) << "material " << m;
      if (mine.placed == theirs.placed) {
        EXPECT_LE(mine.sheets, theirs.sheets) << "material " << m;
      }
      const char forced = g.firstCut == 1 ? 'X' : g.firstCut == 2 ? 'Y' : '\0';
      for (const SheetPiece& s : optimal.sheets[static_cast<std::size_t>(m)]) {
        if (s.hasOwnLayout()) {
          EXPECT_EQ(s.FirstCut, forced);
        }
      }
    }
  }
}

TEST(OptimalSearch, SavesASheetOnAWindowBatch) {
  // 120 window panes, kerf 4: perfect needs 19 sheets, the area alone 17.
  GeneratedJob g;
  g.entry = bench::windowBatch({120, 1, false});
  g.kerfOf = {4};
  HistoryEntry optimal = g.entry;
  OptimalSearch search(optimal, g.kerfOf, optimalSettings(g, 3, 16));
  EXPECT_TRUE(search.run());
  EXPECT_EQ(layoutProblems(optimal, g.kerfOf), "");
  EXPECT_LT(countOf(optimal, 0).sheets, countOf(perfectOf(g, 3), 0).sheets);
}

// Two searches on copies with seed 77 and budget 6 run with two threads by default, so the layout
// must not depend on thread timing.
TEST(OptimalSearch, TheSameSeedAndBudgetGiveTheSameLayout) {
  const GeneratedJob g = generatedJob(21);
  HistoryEntry first = g.entry;
  HistoryEntry second = g.entry;
  OptimalSearch(first, g.kerfOf, optimalSettings(g, 77, 6)).run();
  OptimalSearch(second, g.kerfOf, optimalSettings(g, 77, 6)).run();
  for (int m = 0; m < first.materialCount(); ++m) {
    const auto& a = first.parts[static_cast<std::size_t>(m)];
    const auto& b = second.parts[static_cast<std::size_t>(m)];
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].Id, b[i].Id);
      EXPECT_EQ(a[i].Sheet, b[i].Sheet);
      EXPECT_EQ(a[i].PosX, b[i].PosX);
      EXPECT_EQ(a[i].PosY, b[i].PosY);
      EXPECT_EQ(a[i].Rotated, b[i].Rotated);
    }
  }
}

TEST(OptimalSearch, StopKeepsTheBestLayoutFound) {
  const GeneratedJob g = generatedJob(4);
  HistoryEntry optimal = g.entry;
  std::atomic<bool> stop{false};
  // Zero iterations and a one-hour limit: the stop flag, set from the callback at the first whole
  // layout, is expected to end the run. run then returns false, but every part must still be
  // placed, and the sheets no worse than the count reported.
  EngineSettings settings = optimalSettings(g, 9, 0);
  settings.timeLimitSeconds = 3600;
  int bestSeen = -1;
  OptimalSearch search(optimal, g.kerfOf, settings, &stop, [&](int, int sheets) {
    if (sheets >= 0) {
      bestSeen = sheets;
      stop = true;  // as soon as a whole layout is known
    }
  });
  EXPECT_FALSE(search.run());
  EXPECT_EQ(layoutProblems(optimal, g.kerfOf), "");
  int sheets = 0;
  for (int m = 0; m < optimal.materialCount(); ++m) {
    sheets += countOf(optimal, m).sheets;
    EXPECT_EQ(countOf(optimal, m).placed, static_cast<int>(optimal.parts[static_cast<std::size_t>(m)].size()));
  }
  EXPECT_LE(sheets, bestSeen);
}

TEST(OptimalSearch, IdenticalSheetsBecomeRepeats) {
  // Twelve panes that fill a sheet four at a time: one layout, cut three times.
  JobBuilder job;
  // Parts of 1000 x 500 with no turning and no kerf tile a 2000 x 1000 sheet four at a time, so
  // twelve fill three sheets. Sheet 0 holds the layout with Copies 3, sheets 1 and 2 repeat it,
  // and sheet 3 stays out.
  job.sheet(0, 2000, 1000, 5).part(0, 1000, 500, 12, 0);
  GeneratedJob g;
  g.entry = job.build();
  g.kerfOf = {0};
  HistoryEntry optimal = g.entry;
  OptimalSearch(optimal, g.kerfOf, optimalSettings(g, 1, 2)).run();
  EXPECT_EQ(layoutProblems(optimal, g.kerfOf), "");
  const auto& sheets = optimal.sheets[0];
  EXPECT_TRUE(sheets[0].hasOwnLayout());
  EXPECT_EQ(sheets[0].Copies, 3);
  EXPECT_EQ(sheets[1].CopyOf, 0);
  EXPECT_EQ(sheets[2].CopyOf, 0);
  EXPECT_FALSE(sheets[3].InLayout);
}

// What the other commands read from a layout: cut lines that free every part,
// one saw program per own layout, and a layout file that restores it.
TEST(OptimalSearch, ResultsWorkWithCutLinesSawProgramsAndLayoutFiles) {
  const GeneratedJob g = generatedJob(8);
  LayoutHistory history;
  // The search writes into history.next(), and advance makes that entry the shown one the other
  // commands read.
  history.next() = g.entry;
  history.kerfOf = g.kerfOf;
  OptimalSearch(history.next(), g.kerfOf, optimalSettings(g, 5, 4)).run();
  history.advance();
  HistoryEntry& e = history.shown();

  AppOptions options;
  deriveCutLines(history, options);
  int ownLayouts = 0;
  for (int m = 0; m < e.materialCount(); ++m) {
    EXPECT_EQ(partsNotCutFree(e, m, g.kerfOf[static_cast<std::size_t>(m)]), "") << "material " << m;
    for (const SheetPiece& s : e.sheets[static_cast<std::size_t>(m)]) ownLayouts += s.hasOwnLayout();
  }

  // The process id keeps the folder apart from concurrent runs. Exactly one saw program is
  // expected per own layout, so repeats get none.
  const auto folder = std::filesystem::temp_directory_path() / ("tesselo_optimal_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const SawProgramResult saw = writeSawPrograms(history, options, (folder / "cut").string());
  EXPECT_TRUE(saw.ok) << saw.error;
  EXPECT_EQ(static_cast<int>(saw.files.size()), ownLayouts);
  std::filesystem::remove_all(folder);

  // A layout round trip must keep every sheet, position, rotation and repeat link, and the parsed
  // entry must still pass every layout check.
  const std::string bytes = encodeLayout(e, e.materialCount(), 0, "");
  const auto parsed = parseLayout(bytes, e.materialCount());
  ASSERT_TRUE(parsed.has_value());
  for (int m = 0; m < e.materialCount(); ++m) {
    const auto ms = static_cast<std::size_t>(m);
    ASSERT_EQ(parsed->entry.parts[ms].size(), e.parts[ms].size());
    for (std::size_t i = 0; i < e.parts[ms].size(); ++i) {
      const PartPiece& a = e.parts[ms][i];
      const PartPiece& b = parsed->entry.parts[ms][i];
      EXPECT_EQ(a.Sheet, b.Sheet);
      EXPECT_EQ(a.PosX, b.PosX);
      EXPECT_EQ(a.PosY, b.PosY);
      EXPECT_EQ(a.Rotated, b.Rotated);
    }
    for (std::size_t j = 0; j < e.sheets[ms].size(); ++j) {
      EXPECT_EQ(e.sheets[ms][j].CopyOf, parsed->entry.sheets[ms][j].CopyOf);
      EXPECT_EQ(e.sheets[ms][j].Copies, parsed->entry.sheets[ms][j].Copies);
    }
    EXPECT_EQ(layoutProblems(parsed->entry, g.kerfOf), "");
  }
}

}  // namespace
}  // namespace tesselo
