// The optimised placement engine against the plain one on random jobs: both
// must leave every sheet and part record, and the final order of the part
// arrays, exactly the same, whether the engine runs the attempts of a sheet
// piece on one thread or shares them among several.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/placement_engine.h"
#include "engine/run_control.h"
#include "layout_checks.h"
#include "reference_engine.h"

namespace tesselo {
namespace {

using testing::layoutProblems;
using testing::referenceEngineRun;

struct Job {
  HistoryEntry entry;
  std::vector<float> kerfOf;
  EngineSettings settings;
  bool bottomUp = false;  // the hand-back mirrors the parts inside each sheet
};

struct JobShape {
  int calcLevel;
  int minPartRows;
  int maxPartRows;
  int smallPartSize = 0;  // when set, most rows are parts of 10 up to this size among a few large ones
  // Joint-turning rows only at the end of the part table, large enough that
  // only some sheets take them: the common orientation is settled late.
  bool jointLate = false;
};

int pick(std::mt19937& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

// Sizes in whole units, or with one decimal on some jobs so that the float
// steps of both engines are put to the test.
float length(std::mt19937& rng, int lo, int hi, bool decimals) {
  return decimals ? static_cast<float>(pick(rng, lo * 10, hi * 10)) / 10.0f : static_cast<float>(pick(rng, lo, hi));
}

// A job as the run command prepares it: rows expanded by quantity, Ids
// running over all materials in row order, results cleared.
Job randomJob(std::mt19937& rng, const JobShape& shape) {
  Job job;
  const int materials = pick(rng, 1, 3);
  job.entry.reset(materials);
  const bool decimals = pick(rng, 0, 3) == 0;
  const bool trims = pick(rng, 0, 2) == 0;

  int sheetRow = 0;
  int sheetId = 0;
  for (int m = 0; m < materials; ++m) {
    const int rows = materials > 1 && pick(rng, 0, 7) == 0 ? 0 : pick(rng, 1, 4);
    for (int r = 0; r < rows; ++r) {
      ++sheetRow;
      const float x = length(rng, 600, 3210, decimals);
      const float y = length(rng, 400, 2250, decimals);
      float t[4] = {0, 0, 0, 0};
      if (trims) {
        for (float& v : t) v = static_cast<float>(pick(rng, 0, 20));
      }
      const int quantity = pick(rng, 1, 4);
      for (int q = 0; q < quantity; ++q) {
        SheetPiece s;
        s.X = x;
        s.Y = y;
        s.TL = t[0];
        s.TT = t[1];
        s.TR = t[2];
        s.TB = t[3];
        s.UX = x - s.TL - s.TR;
        s.UY = y - s.TT - s.TB;
        s.Id = sheetId++;
        s.NC = static_cast<std::uint16_t>(sheetRow);
        s.Num = static_cast<std::uint8_t>(m);
        s.Area = x * y;
        s.WasteArea = s.Area;
        job.entry.sheets[static_cast<std::size_t>(m)].push_back(s);
      }
    }
  }

  const int partRows = pick(rng, shape.minPartRows, shape.maxPartRows);
  int partId = 0;
  int material = 0;
  float x = 0;
  float y = 0;
  int rotation = 0;
  for (int r = 1; r <= partRows; ++r) {
    // Now and then a row identical to the one before, so that layouts find
    // equal parts of different rows.
    if (r == 1 || pick(rng, 0, 4) != 0) {
      material = pick(rng, 0, materials - 1);
      const bool small = shape.smallPartSize > 0 && pick(rng, 0, 5) != 0;
      x = small ? length(rng, 10, shape.smallPartSize, decimals) : length(rng, 100, 1500, decimals);
      y = small ? length(rng, 10, shape.smallPartSize, decimals) : length(rng, 100, 1500, decimals);
      rotation = pick(rng, 0, 2);
      if (shape.jointLate) {
        rotation = r > partRows * 2 / 3 ? 2 : pick(rng, 0, 1);
        if (rotation == 2) {
          x = length(rng, 900, 2600, decimals);
          y = length(rng, 600, 2000, decimals);
        }
      }
    }
    // Mostly 1 to 6 pieces; some larger counts let identical sheets repeat a layout.
    const int quantity = pick(rng, 0, 9) == 0 ? pick(rng, 7, 16) : pick(rng, 1, 6);
    const bool jointStart = pick(rng, 0, 1) == 1;
    for (int q = 0; q < quantity; ++q) {
      PartPiece d;
      d.X = x;
      d.Y = y;
      d.Area = x * y;
      d.Id = partId++;
      d.NC = static_cast<std::uint16_t>(r);
      d.Num = static_cast<std::uint8_t>(material);
      d.Rotation = static_cast<std::uint8_t>(rotation);
      d.Rotated = rotation == 2 && jointStart;
      job.entry.parts[static_cast<std::size_t>(material)].push_back(d);
    }
  }
  for (int m = 0; m < materials; ++m) {
    const auto s = static_cast<std::size_t>(m);
    job.entry.active[s] = !job.entry.sheets[s].empty() && !job.entry.parts[s].empty();
    job.kerfOf.push_back(pick(rng, 0, 1) == 0 ? 0.0f : 3.0f);
  }
  const float offcuts[3] = {0.0f, 20.0f, 50.0f};
  job.settings.calcLevel = shape.calcLevel;
  job.settings.firstCut = pick(rng, 0, 2);
  job.settings.minOffcut = offcuts[pick(rng, 0, 2)];
  job.settings.seed = (static_cast<std::uint64_t>(rng()) << 32) | rng();
  job.bottomUp = pick(rng, 0, 3) == 0;
  return job;
}

template <class T>
std::string show(const T& v) {
  std::ostringstream out;
  if constexpr (std::is_same_v<T, std::string>) {
    out << '"' << v << '"';
  } else if constexpr (std::is_same_v<T, std::vector<CutLine>>) {
    out << v.size() << " cut lines";
  } else if constexpr (std::is_same_v<T, char> || std::is_same_v<T, std::uint8_t>) {
    out << static_cast<int>(v);
  } else {
    out.precision(9);
    out << v;
  }
  return out.str();
}

// Collects the first field in which the optimised result (a) and the plain
// result (b) differ.
class Differ {
 public:
  template <class T>
  void check(const char* record, int m, int i, const char* field, const T& a, const T& b) {
    if (!first_.empty() || a == b) return;
    std::ostringstream out;
    out << record << " of material " << m << " at index " << i << ", field " << field << ": engine " << show(a)
        << ", plain " << show(b);
    first_ = out.str();
  }
  void note(const std::string& text) {
    if (first_.empty()) first_ = text;
  }
  const std::string& first() const { return first_; }

 private:
  std::string first_;
};

#define TESSELO_SAME(field) differ.check(kind, m, i, #field, a.field, b.field)

void compareSheet(Differ& differ, int m, int i, const SheetPiece& a, const SheetPiece& b) {
  const char* kind = "sheet";
  TESSELO_SAME(X);
  TESSELO_SAME(Y);
  TESSELO_SAME(UX);
  TESSELO_SAME(UY);
  TESSELO_SAME(Id);
  TESSELO_SAME(NC);
  TESSELO_SAME(Num);
  TESSELO_SAME(PRT);
  TESSELO_SAME(TL);
  TESSELO_SAME(TT);
  TESSELO_SAME(TR);
  TESSELO_SAME(TB);
  TESSELO_SAME(PartCount);
  TESSELO_SAME(InLayout);
  TESSELO_SAME(Note);
  TESSELO_SAME(Area);
  TESSELO_SAME(OffcutArea);
  TESSELO_SAME(WasteArea);
  TESSELO_SAME(CutLength);
  TESSELO_SAME(Copies);
  TESSELO_SAME(CopyOf);
  TESSELO_SAME(Pr);
  TESSELO_SAME(FirstCut);
  TESSELO_SAME(Turned);
  TESSELO_SAME(CutLines);
}

void comparePart(Differ& differ, int m, int i, const PartPiece& a, const PartPiece& b) {
  const char* kind = "part";
  TESSELO_SAME(X);
  TESSELO_SAME(Y);
  TESSELO_SAME(Id);
  TESSELO_SAME(Num);
  TESSELO_SAME(PosX);
  TESSELO_SAME(PosY);
  TESSELO_SAME(NC);
  TESSELO_SAME(Sheet);
  TESSELO_SAME(Rotation);
  TESSELO_SAME(Rotated);
  TESSELO_SAME(Placed);
  TESSELO_SAME(Area);
  TESSELO_SAME(NameE);
  TESSELO_SAME(EL);
  TESSELO_SAME(ET);
  TESSELO_SAME(ER);
  TESSELO_SAME(EB);
  TESSELO_SAME(NameEL);
  TESSELO_SAME(NameET);
  TESSELO_SAME(NameER);
  TESSELO_SAME(NameEB);
  TESSELO_SAME(PD);
  TESSELO_SAME(Note);
  TESSELO_SAME(NoteG);
  TESSELO_SAME(Fold);
  TESSELO_SAME(SetZ);
  TESSELO_SAME(Zakaz);
  TESSELO_SAME(DateO);
  TESSELO_SAME(LabelNo);
  TESSELO_SAME(Printed);
  TESSELO_SAME(Dist1);
  TESSELO_SAME(Dist2);
}

#undef TESSELO_SAME

// Empty when the two entries agree in every record, in order.
std::string firstDifference(const HistoryEntry& a, const HistoryEntry& b) {
  Differ differ;
  if (a.active != b.active) differ.note("active flags differ");
  for (int m = 0; m < a.materialCount() && differ.first().empty(); ++m) {
    const auto ms = static_cast<std::size_t>(m);
    if (a.sheets[ms].size() != b.sheets[ms].size() || a.parts[ms].size() != b.parts[ms].size()) {
      differ.note("array sizes of material " + std::to_string(m) + " differ");
      break;
    }
    for (std::size_t i = 0; i < a.sheets[ms].size(); ++i) compareSheet(differ, m, static_cast<int>(i), a.sheets[ms][i], b.sheets[ms][i]);
    for (std::size_t i = 0; i < a.parts[ms].size(); ++i) comparePart(differ, m, static_cast<int>(i), a.parts[ms][i], b.parts[ms][i]);
  }
  return differ.first();
}

std::string describe(const Job& job, int number) {
  std::ostringstream out;
  out << "job " << number << ": level " << job.settings.calcLevel << ", first cut " << job.settings.firstCut
      << ", minimum offcut " << job.settings.minOffcut << ", seed " << job.settings.seed << ", threads "
      << job.settings.threads << (job.bottomUp ? ", bottom-up" : "") << ", kerfs";
  for (float k : job.kerfOf) out << ' ' << k;
  for (int m = 0; m < job.entry.materialCount(); ++m) {
    const auto ms = static_cast<std::size_t>(m);
    out << "; material " << m << ": " << job.entry.sheets[ms].size() << " sheets, " << job.entry.parts[ms].size()
        << " parts";
  }
  return out.str();
}

// What the jobs of one batch made the engines do, so that agreement is not
// reached on jobs that never reach the interesting paths.
struct Coverage {
  int committed = 0;
  int repeats = 0;
  int turnedRotatable = 0;
  int jointPlaced = 0;
  int unplaced = 0;
  int shared = 0;  // sheet pieces whose attempts the threads shared

  void add(const HistoryEntry& e) {
    for (int m = 0; m < e.materialCount(); ++m) {
      const auto ms = static_cast<std::size_t>(m);
      for (const SheetPiece& s : e.sheets[ms]) {
        committed += s.hasOwnLayout();
        repeats += s.isRepeat() && s.PartCount == 0 && e.sheets[ms][static_cast<std::size_t>(s.CopyOf)].PartCount > 0;
      }
      for (const PartPiece& d : e.parts[ms]) {
        if (!d.Placed) {
          unplaced += e.active[ms];
          continue;
        }
        turnedRotatable += d.Rotation == 1 && d.Rotated;
        jointPlaced += d.Rotation == 2;
      }
    }
  }
};

// The entry as the window gets it from the hand-back with parts laid out bottom-up.
HistoryEntry handedBackBottomUp(HistoryEntry entry) {
  MaterialList materials;
  AppOptions options;
  StatusModel status;
  ProjectTables tables{materials, options, status, "."};
  LayoutHistory history;
  history.next() = std::move(entry);
  handBack(tables, history, true, "0:00", HandBackInputs{{}, true});
  return std::move(history.shown());
}

Coverage runBatch(const JobShape& shape, int jobs, std::uint32_t seed) {
  std::mt19937 rng(seed);
  Coverage coverage;
  for (int n = 0; n < jobs; ++n) {
    Job job = randomJob(rng, shape);
    HistoryEntry plain = job.entry;
    referenceEngineRun(plain, job.kerfOf, job.settings.calcLevel, job.settings.firstCut, job.settings.minOffcut,
                       job.settings.seed);
    EXPECT_EQ(layoutProblems(plain, job.kerfOf), "") << describe(job, n);
    if (job.bottomUp) plain = handedBackBottomUp(std::move(plain));
    std::string difference;
    // One thread, then the attempts of each sheet piece shared by two (and
    // on every fourth job by three).
    const int mostThreads = n % 4 == 0 ? 3 : 2;
    for (int threads = 1; threads <= mostThreads && difference.empty(); ++threads) {
      job.settings.threads = threads;
      HistoryEntry optimised = job.entry;
      PlacementEngine engine(optimised, job.kerfOf, job.settings);
      EXPECT_TRUE(engine.engineRun());
      coverage.shared += engine.piecesShared();
      if (job.bottomUp) optimised = handedBackBottomUp(std::move(optimised));
      difference = firstDifference(optimised, plain);
      EXPECT_EQ(difference, "") << describe(job, n);
    }
    if (!difference.empty()) break;  // the first difference says all; the rest would repeat it
    coverage.add(plain);
  }
  return coverage;
}

void expectCovered(const Coverage& c) {
  if (::testing::Test::HasFailure()) return;  // a difference was reported; coverage would only add noise
  EXPECT_GT(c.committed, 0);
  EXPECT_GT(c.repeats, 0);
  EXPECT_GT(c.turnedRotatable, 0);
  EXPECT_GT(c.jointPlaced, 0);
  EXPECT_GT(c.unplaced, 0);
  EXPECT_GT(c.shared, 0);
}

TEST(EngineEquivalence, FastLevelOnMixedJobs) {
  expectCovered(runBatch(JobShape{0, 5, 60}, 220, 20240611u));
}

// Narrow parts beside large block leaders make a band stage start many
// pockets at once.
TEST(EngineEquivalence, ManySmallPartsInPockets) {
  expectCovered(runBatch(JobShape{0, 30, 60, 20}, 30, 9001u));
}

// Small jobs in which some attempts end early on the minimum offcut, so that
// the common orientation of joint-turning parts is first decided on the
// turned pass of a sheet.
TEST(EngineEquivalence, JointTurningDecidedLate) {
  const Coverage c = runBatch(JobShape{0, 2, 5}, 440, 30u);
  EXPECT_GT(c.jointPlaced, 0);
}

// Joint-turning parts that only the larger sheets take, at the end of the
// part table: the threads share the attempts of the pieces before the
// orientation is settled only where no joint part fits the piece.
TEST(EngineEquivalence, JointTurningPartsLateInTheOrder) {
  const Coverage c = runBatch(JobShape{0, 12, 40, 0, true}, 120, 5150u);
  EXPECT_GT(c.jointPlaced, 0);
  EXPECT_GT(c.shared, 0);
}

TEST(EngineEquivalence, NormalLevelWithRandomOrders) {
  expectCovered(runBatch(JobShape{1, 5, 16}, 70, 77031u));
}

TEST(EngineEquivalence, PerfectLevelOnSmallJobs) {
  const Coverage c = runBatch(JobShape{2, 5, 8}, 8, 4242u);
  EXPECT_GT(c.committed, 0);
  EXPECT_GT(c.shared, 0);
}

}  // namespace
}  // namespace tesselo
