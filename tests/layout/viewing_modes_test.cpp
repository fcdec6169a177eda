/*
 * Tests how the viewing modes switch between one diagram per group of identical sheets and one
 * diagram per sheet, and also cover scale clamping, the history list and the part allocation rows.
 * The fixture fills the material tables first. Its run helper puts a job through the placement
 * engine and hands the result back, the way the run command does, so a test works on the shown
 * entry. The viewing calls are made on that entry afterwards: merging sets Copies and CopyOf on
 * sheets and offcut marks, and expanding gives each copy its own parts and marks again.
 */
#include "layout/viewing_modes.h"

#include <gtest/gtest.h>

#include <set>

#include "../engine/job_builder.h"
#include "engine/placement_engine.h"
#include "engine/run_control.h"
#include "layout/offcuts.h"
#include "layout/rearrangement.h"

namespace tesselo {
namespace {

using testing::JobBuilder;

class ViewingModesTest : public ::testing::Test {
 protected:
  // The fresh material table gives the material names that the allocation rows later expect, such
  // as "Bkwalnut" for material 0.
  ViewingModesTest() {
    tables.fillFreshMaterialTable();
    tables.fillMaterialSelectors();
  }

  // Runs the engine on `job` as the run command does and hands the result back.
  HistoryEntry& run(HistoryEntry job) {
    // The job becomes the next history entry, with one zero kerf per material. handBack then makes
    // that entry the shown one, so history.shown() returns the result.
    history.next() = std::move(job);
    history.kerfOf.assign(static_cast<std::size_t>(tables.materialCount()), 0.0f);
    PlacementEngine engine(history.next(), history.kerfOf, EngineSettings{0, 0, 0, 1});
    EXPECT_TRUE(engine.engineRun());
    handBack(tables, history, true, "0:00:01");
    return history.shown();
  }

  // This works on material 0 only. It sets LabelNo to index + 1 and resets the sheet's Copies to
  // 1, so a test that wants a repeat must set Copies after calling it.
  void put(HistoryEntry& e, int index, int sheet, float x, float y, bool rotated = false) {
    PartPiece& d = e.parts[0][static_cast<std::size_t>(index)];
    d.Placed = true;
    d.Sheet = sheet;
    d.PosX = x;
    d.PosY = y;
    d.Rotated = rotated;
    d.LabelNo = index + 1;
    SheetPiece& s = e.sheets[0][static_cast<std::size_t>(sheet)];
    ++s.PartCount;
    s.InLayout = true;
    s.Copies = 1;
    s.WasteArea -= d.Area;
  }

  // The pointers point into e.offcuts, so they are only valid while that vector is left unchanged.
  static std::vector<const OffcutMark*> marksOn(const HistoryEntry& e, int sheet) {
    std::vector<const OffcutMark*> marks;
    for (const OffcutMark& r : e.offcuts)
      if (r.Num == 0 && r.Sheet == sheet) marks.push_back(&r);
    return marks;
  }

  MaterialList materials;
  AppOptions options;
  StatusModel status;
  // tables is built from the three members above it, so it must stay declared after them.
  ProjectTables tables{materials, options, status, "."};
  LayoutHistory history;
  ViewMenu menu;
};

TEST_F(ViewingModesTest, ThreeIdenticalSheetsOneDiagramOrThree) {
  // A 1000 x 500 sheet holds two 400 x 400 parts side by side, so six parts need three identical
  // sheets with two parts each. The engine reports them as one source sheet with Copies 3.
  HistoryEntry& e = run(JobBuilder().sheet(0, 1000, 500, 3).part(0, 400, 400, 6).build());
  ASSERT_EQ(e.sheets[0][0].Copies, 3);
  for (int b : {1, 2}) {
    EXPECT_EQ(e.sheets[0][b].CopyOf, 0);
    EXPECT_EQ(e.sheets[0][b].PartCount, 0);
  }
  EXPECT_EQ(shownSheets(e).size(), 1u);
  // A mark made on the source stands for all three sheets, so its Copies is 3.
  const auto marked = markOffcut(e, tables, {0, 0}, {900, 250}, 1.0f, 0);
  ASSERT_TRUE(marked.has_value());
  EXPECT_EQ(marked->offcut.Copies, 3);
  EXPECT_TRUE(menu.allItemEnabled());
  EXPECT_FALSE(menu.uniqueItemEnabled());

  // Expanding gives each sheet its own parts, its own copy of the mark with Copies 1, and a name
  // of its own.
  viewAllDiagrams(e, tables, menu);
  EXPECT_FALSE(menu.allItemEnabled());
  EXPECT_TRUE(menu.uniqueItemEnabled());
  EXPECT_EQ(shownSheets(e).size(), 3u);
  const SheetPiece& source = e.sheets[0][0];
  std::set<std::int32_t> sheetIds;
  for (int s = 0; s < 3; ++s) {
    const SheetPiece& sheet = e.sheets[0][s];
    EXPECT_EQ(sheet.Copies, 1);
    EXPECT_EQ(sheet.CopyOf, -1);
    EXPECT_EQ(sheet.PartCount, 2);
    EXPECT_FLOAT_EQ(sheet.OffcutArea, source.OffcutArea);
    EXPECT_FLOAT_EQ(sheet.WasteArea, source.WasteArea);
    sheetIds.insert(sheet.Id);
    ASSERT_EQ(marksOn(e, s).size(), 1u);
    EXPECT_EQ(marksOn(e, s)[0]->Copies, 1);
    EXPECT_FLOAT_EQ(marksOn(e, s)[0]->PosX, marked->offcut.PosX);
  }
  EXPECT_EQ(sheetIds.size(), 3u);  // every sheet keeps its own Id
  std::set<std::string> names;
  for (const OffcutMark& r : e.offcuts) names.insert(r.Name);
  EXPECT_EQ(names.size(), 3u);
  // Every copy's parts lie where the source's do.
  std::multiset<std::pair<float, float>> positions[3];
  // Sheet indices here run from 0 to 2, because each of the three sheets carries two of the six
  // parts.
  for (const PartPiece& d : e.parts[0]) positions[d.Sheet].insert({d.PosX, d.PosY});
  EXPECT_EQ(positions[1], positions[0]);
  EXPECT_EQ(positions[2], positions[0]);

  // Merging again keeps only the source's mark, with Copies 3 and its first name.
  viewUniqueDiagrams(e, menu);
  EXPECT_TRUE(menu.allItemEnabled());
  EXPECT_EQ(e.sheets[0][0].Copies, 3);
  EXPECT_EQ(shownSheets(e).size(), 1u);
  ASSERT_EQ(e.offcuts.size(), 1u);
  EXPECT_EQ(e.offcuts[0].Sheet, 0);
  EXPECT_EQ(e.offcuts[0].Copies, 3);
  EXPECT_EQ(e.offcuts[0].Name, marked->offcut.Name);

  // Merging what is merged already (another entry picked while all-sheets
  // mode was on) counts no sheet twice.
  showUniqueSheets(e);
  // The count stays at 3 rather than being added to a second time.
  EXPECT_EQ(e.sheets[0][0].Copies, 3);
  EXPECT_EQ(e.offcuts[0].Copies, 3);
}

TEST_F(ViewingModesTest, SamePartsInOtherPlacesAreMergedAndThenTakeTheFirstArrangement) {
  // Sheets 0 and 1 of row 1 carry parts of rows 1 and 2 in different places;
  // sheet 2 of row 2 carries the same parts but comes from another row.
  HistoryEntry e = JobBuilder().sheet(0, 1000, 500, 2).sheet(0, 1000, 500).part(0, 200, 100, 3).part(0, 100, 100, 3).build();
  // Parts 0 to 2 belong to the 200 x 100 row and parts 3 to 5 to the 100 x 100 row. Each sheet
  // gets one part of each row.
  put(e, 0, 0, 0, 0);
  put(e, 3, 0, 300, 0);
  put(e, 1, 1, 500, 200);
  put(e, 4, 1, 0, 300, true);
  put(e, 2, 2, 0, 0);
  put(e, 5, 2, 300, 0);
  OffcutMark onCopy;
  onCopy.Num = 0;
  onCopy.Sheet = 1;
  onCopy.Copies = 1;
  e.offcuts.push_back(onCopy);
  // sameParts compares which parts lie on the sheets, not where they lie, so sheet 1 matches sheet
  // 0 even though its layout differs.
  EXPECT_TRUE(sameParts(e, 0, 0, 1));
  EXPECT_TRUE(sameParts(e, 0, 0, 2));

  // Only sheet 1 becomes a copy of sheet 0. Sheet 2 belongs to another sheet row, so it stays
  // apart.
  showUniqueSheets(e);
  EXPECT_EQ(e.sheets[0][0].Copies, 2);
  EXPECT_EQ(e.sheets[0][1].CopyOf, 0);
  EXPECT_EQ(e.sheets[0][1].Copies, 0);
  EXPECT_TRUE(e.sheets[0][1].InLayout);
  EXPECT_EQ(e.sheets[0][2].Copies, 1);  // another sheet row
  EXPECT_EQ(e.sheets[0][2].CopyOf, -1);
  EXPECT_TRUE(e.offcuts.empty());  // the copy's own mark went

  // Expanding rebuilds the copy from the source's arrangement rather than from its own earlier
  // layout.
  showAllSheets(e, tables);
  const SheetPiece& copy = e.sheets[0][1];
  EXPECT_EQ(copy.PartCount, 2);
  EXPECT_EQ(copy.Copies, 1);
  EXPECT_EQ(copy.CopyOf, -1);
  EXPECT_EQ(copy.Id, 1);
  const PartPiece& a = e.parts[0][1];
  const PartPiece& b = e.parts[0][4];
  EXPECT_EQ(a.Id, 1);
  EXPECT_EQ(a.Sheet, 1);
  EXPECT_FLOAT_EQ(a.PosX, 0);
  EXPECT_FLOAT_EQ(a.PosY, 0);
  // The helper gave part 1 the label 2, but expansion copies the label of source part 0, which is
  // 1.
  EXPECT_EQ(a.LabelNo, 1);
  EXPECT_EQ(b.Id, 4);
  EXPECT_FLOAT_EQ(b.PosX, 300);
  // Part 4 was turned, but it takes over the unturned orientation of part 3 on the source.
  EXPECT_FALSE(b.Rotated);
}

TEST_F(ViewingModesTest, ARepeatThatLostItsPartsIsNotExpanded) {
  // Sheet 1 repeats sheet 0 but carries a part of another row.
  HistoryEntry e = JobBuilder().sheet(0, 1000, 500, 2).part(0, 200, 100).part(0, 100, 100).build();
  put(e, 0, 0, 0, 0);
  SheetPiece& repeat = e.sheets[0][1];
  repeat.InLayout = true;
  repeat.CopyOf = 0;
  e.sheets[0][0].Copies = 2;
  e.parts[0][1].Placed = true;
  e.parts[0][1].Sheet = 1;
  EXPECT_FALSE(sameParts(e, 0, 0, 1));
  // The repeat is not rebuilt from the source. It becomes a plain sheet with no parts, part 1 is
  // left at PosX -1, and so shownSheets lists only sheet 0.
  showAllSheets(e, tables);
  EXPECT_EQ(repeat.Copies, 1);
  EXPECT_EQ(repeat.CopyOf, -1);
  EXPECT_EQ(repeat.PartCount, 0);
  EXPECT_FLOAT_EQ(e.parts[0][1].PosX, -1);
  EXPECT_EQ(shownSheets(e), (std::vector<SheetRef>{{0, 0}}));
}

TEST_F(ViewingModesTest, ScaleValues) {
  struct Case {
    int typed, applied;
  };
  // Typed values are clamped to the range 25 to 1000 percent. For example, 1500 gives 1000 and a
  // zoom of 10.
  for (const Case c : {Case{0, 25}, Case{-5, 25}, Case{25, 25}, Case{26, 26}, Case{1000, 1000}, Case{1500, 1000}}) {
    const ScaleSetting s = applyScale(c.typed);
    EXPECT_EQ(s.percent, c.applied) << c.typed;
    EXPECT_FLOAT_EQ(s.zoom, static_cast<float>(c.applied) / 100.0f) << c.typed;
  }
}

TEST_F(ViewingModesTest, TheHistoryListKeepsTheNewestLayoutReachable) {
  HistoryList list;
  // Once the list holds 101 items, each new item overwrites the last slot. Items 101 and 102 are
  // therefore replaced in turn, and the last slot ends with item 103.
  for (int i = 1; i <= 103; ++i) addHistoryItem(list, history, "12:00:" + std::to_string(i) + " R");
  EXPECT_EQ(history.nextMark, 100);
  ASSERT_EQ(list.items().size(), 101u);
  EXPECT_EQ(list.items()[99], "12:00:100 R");
  EXPECT_EQ(list.items()[100], "12:00:103 R");
  EXPECT_EQ(list.selected(), 100);
  EXPECT_EQ(list.displayedText(), "12:00:103 R");
  EXPECT_TRUE(selectHistoryItem(list, history, 5));
  EXPECT_EQ(history.shownMark, 5);
  EXPECT_TRUE(selectHistoryItem(list, history, 100));
  EXPECT_EQ(history.shownMark, 100);
  // Indices outside 0 to 100 are refused, and the shown mark stays where it was.
  EXPECT_FALSE(selectHistoryItem(list, history, -1));
  EXPECT_FALSE(selectHistoryItem(list, history, 101));
  EXPECT_EQ(history.shownMark, 100);

  // A run's hand-back has moved nextMark on already; its item follows the shown entry.
  HistoryList runs;
  // Starting from an empty history, one run moves nextMark to 1 and shows entry 0.
  history = LayoutHistory{};
  run(JobBuilder().sheet(0, 100, 100).part(0, 10, 10).build());
  runs.add(history.shownMark, "9:15:00");
  EXPECT_EQ(runs.items(), (std::vector<std::string>{"9:15:00"}));
  EXPECT_EQ(runs.selected(), 0);
  EXPECT_EQ(history.nextMark, 1);
}

TEST_F(ViewingModesTest, PartAllocationRows) {
  HistoryEntry e = JobBuilder(2).sheet(0, 1000, 500).part(0, 300.5f, 200, 2).part(0, 100, 100, 3).part(1, 50, 50).build();
  for (PartPiece& d : e.parts[0])
    if (d.NC == 2) d.Note = "4-16-4";
  e.parts[0][0].Placed = e.parts[0][1].Placed = e.parts[0][2].Placed = true;
  // The parts are put in reverse order to check that partAllocation sorts them again.
  std::reverse(e.parts[0].begin(), e.parts[0].end());
  options.decimals = 1;
  options.partLenFactor = 1000;  // the allocation shows sizes as stored, every row alike
  // Rows are grouped by material and row. Row 1 counts parts 0 and 1 as placed, and row 2 counts
  // only part 2.
  const auto rows = partAllocation(e, tables.materialSelector, options);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].materialName, "Bkwalnut");
  EXPECT_EQ(rows[0].partNumber, "1");
  EXPECT_EQ(rows[0].size, "300.5 x 200.0");
  EXPECT_EQ(rows[0].quantity, 2);
  EXPECT_EQ(rows[0].placed, 2);
  EXPECT_EQ(rows[1].partNumber, "2");
  EXPECT_EQ(rows[1].size, "100.0 x 100.0");
  EXPECT_EQ(rows[1].quantity, 3);
  EXPECT_EQ(rows[1].placed, 1);
  EXPECT_EQ(rows[1].note, "4-16-4");
  EXPECT_EQ(rows[2].material, 1);
  EXPECT_EQ(rows[2].materialName, "Brett");
  EXPECT_EQ(rows[2].size, "50.0 x 50.0");
  EXPECT_EQ(rows[2].placed, 0);
  // partAllocation leaves the parts of material 0 sorted by NC in place.
  for (std::size_t i = 1; i < e.parts[0].size(); ++i) EXPECT_LE(e.parts[0][i - 1].NC, e.parts[0][i].NC);
}

}  // namespace
}  // namespace tesselo
