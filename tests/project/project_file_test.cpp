/*
 * Tests saving and adding of project files. Each test builds rows in a ProjectTables with
 * addSheet, addPart and addImportedPart, then writes them with saveProject into a temporary folder
 * owned by that test. It reads them back with addProject, usually into fresh tables that share the
 * fixture's materials, options and status. A project is stored as a pair: the row file and an
 * outline file whose name adds "a". setPairSaveProbe injects a crash or a failure at a chosen step
 * of writing that pair. Hand-written records and damaged files check how odd or broken input is
 * loaded, counted and reported, and two example projects are compared byte for byte with what the
 * code writes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <unistd.h>

#include "base/binary_io.h"
#include "base/codec.h"
#include "base/pair_save.h"
#include "project/outline_record.h"
#include "project/project_record.h"
#include "project/project_file.h"

namespace tesselo {
namespace {

namespace fs = std::filesystem;

// Returns only the bytes of the read result; a read failure surfaces in the tests as a comparison
// mismatch.
std::string readFile(const fs::path& path) { return readWholeFile(path).bytes; }
// Opens in binary mode so the bytes land unchanged; the stream is a temporary, so the file is
// closed before the function returns.
void writeFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Inputs for one sheet row. The four trims default to 0 and the note defaults to empty, so brace
// initialisers can stop after the quantity.
struct Sheet {
  int material;
  double x, y;
  int q;
  double tl = 0, tt = 0, tr = 0, tb = 0;
  int prt = 0;
  const char* note = "";
};

struct Part {
  int material;
  double x, y;
  int q;
  int rotation;
  const char* customer;
  const char* order;
  const char* date;
  const char* note;
};

// Appends one sheet row under s.material. chooseMaterial comes first so the new row belongs to
// that material. ASSERT_TRUE returns from this void helper early if append fails, leaving nothing
// posted.
void addSheet(ProjectTables& t, const Sheet& s) {
  t.chooseMaterial(s.material);
  Table& m = t.sheetTable;
  ASSERT_TRUE(m.append());
  m.setValue(SheetField::X, s.x);
  m.setValue(SheetField::Y, s.y);
  m.setValue(SheetField::Q, std::int64_t{s.q});
  m.setValue(SheetField::PRT, std::int64_t{s.prt});
  m.setValue(SheetField::Note, std::string(s.note));
  m.setValue(SheetField::TL, s.tl);
  m.setValue(SheetField::TT, s.tt);
  m.setValue(SheetField::TR, s.tr);
  m.setValue(SheetField::TB, s.tb);
  // PT packs which trims are set: left 1, top 2, right 4, bottom 8. For trims 10, 0, 6, 12.25 that
  // is 1|4|8 = 13, the 0b1101 the round-trip test expects.
  m.setValue(SheetField::PT, std::int64_t{(s.tl > 0 ? 1 : 0) | (s.tt > 0 ? 2 : 0) | (s.tr > 0 ? 4 : 0) | (s.tb > 0 ? 8 : 0)});
  m.post();
}

// Appends and posts one part row under p.material; the date goes through setText as "dd.mm.yyyy"
// text, and a failed parse stops the helper through the assert.
void addPart(ProjectTables& t, const Part& p) {
  t.chooseMaterial(p.material);
  Table& d = t.partTable;
  ASSERT_TRUE(d.append());
  d.setValue(PartField::X, p.x);
  d.setValue(PartField::Y, p.y);
  d.setValue(PartField::Q, std::int64_t{p.q});
  d.setValue(PartField::Rotation, std::int64_t{p.rotation});
  d.setValue(PartField::NameE, std::string(p.customer));
  d.setValue(PartField::Zakaz, std::string(p.order));
  ASSERT_TRUE(d.setText(PartField::DateO, p.date));
  d.setValue(PartField::Note, std::string(p.note));
  d.post();
}

class ProjectFileTest : public ::testing::Test {
 protected:
  // Each fixture instance gets its own folder, named from the process id and a per-process
  // counter, so tests in parallel processes or in sequence never share files. Any folder left over
  // from an earlier run is removed first.
  ProjectFileTest() {
    static int counter = 0;
    folder = fs::temp_directory_path() / ("tesselo_spc_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The tables are built only after the folder exists, since ProjectTables is given that folder.
    tables = freshTables();
  }
  // Removes every file the test wrote, including staged copies left by simulated crashes.
  ~ProjectFileTest() override { fs::remove_all(folder); }

  // Builds tables wired to the fixture's shared materials, options and status. Status checks after
  // addProject on a loaded copy therefore read the same status model as saves through `tables`.
  std::unique_ptr<ProjectTables> freshTables() {
    auto t = std::make_unique<ProjectTables>(materials, options, status, folder);
    t->fillFreshMaterialTable();
    t->fillMaterialSelectors();
    int next = 100;
    // Makes outline numbering repeatable: the draws are 100, 101, 102 and so on. As the tests
    // expect, the fresh outline number is one above the value drawn, so the first is 101.
    t->setRandom([next](int) mutable { return next++; });
    return t;
  }

  // An imported part: PD "A", outline number `fold`, and its three outline records.
  void addImportedPart(ProjectTables& t, std::int32_t fold, float width) {
    // addPart has already posted the row; the imported-part fields are then set on that same row
    // and posted again.
    addPart(t, {5, width, 300, 1, 0, "Заказчик 2", "77", "01.02.2025", "Фигурная"});
    t.partTable.setValue(PartField::PD, std::string("A"));
    t.partTable.setValue(PartField::Fold, std::int64_t{fold});
    t.partTable.setValue(PartField::NF, std::string("/чертежи/арка.dxf"));
    t.partTable.post();
    OutlineSegment head;
    head.kind = 'b';
    head.outline = fold;
    head.width() = width;
    head.height() = 300;
    // The line and end segments copy the head, so all three carry the same outline number and size
    // and differ only in kind and, for the line, its ends.
    OutlineSegment line = head;
    line.kind = '1';
    line.startX() = 0;
    line.endX() = width;
    OutlineSegment end = head;
    end.kind = 'E';
    // Appends the three segments after any already in the list; the tests rely on three segments
    // per imported part.
    t.outlineList.insert(t.outlineList.end(), {head, line, end});
  }

  SaveProjectResult save(const fs::path& path, bool answer = true) {
    // Every overwrite question is answered with `answer`, so a save over an existing file goes
    // ahead by default.
    return saveProject(*tables, path, [answer](const std::string&) { return answer; });
  }

  fs::path folder;
  MaterialList materials;
  AppOptions options;
  StatusModel status;
  std::unique_ptr<ProjectTables> tables;
};

// --- saving ---------------------------------------------------------------

TEST_F(ProjectFileTest, FileNameGetsTheSuffixUnlessItEndsInExactlySpc) {
  // Only a name ending in exactly lowercase ".spc" is kept as it is. "plan.SPC" and "plan.spc.bak"
  // get ".spc" added.
  const std::pair<const char*, const char*> cases[] = {
      {"plan", "plan.spc"}, {"plan.spc", "plan.spc"}, {"plan.SPC", "plan.SPC.spc"}, {"plan.spc.bak", "plan.spc.bak.spc"}};
  addSheet(*tables, {22, 3210, 2250, 1});
  for (const auto& [chosen, saved] : cases) {
    // Streaming the chosen name into the check labels the failing case.
    EXPECT_EQ(projectFilePath(folder / chosen), folder / saved) << chosen;
    ASSERT_EQ(save(folder / chosen), SaveProjectResult::Saved) << chosen;
    EXPECT_TRUE(fs::is_regular_file(folder / saved)) << chosen;
    // The outline file is written beside the project file under its name plus "a", e.g. "plan.spc"
    // gives "plan.spca".
    EXPECT_TRUE(fs::is_regular_file(folder / (std::string(saved) + "a"))) << chosen;
  }
  // Shows that the upper-case name was never written as given.
  EXPECT_FALSE(fs::exists(folder / "plan.SPC"));
}

TEST_F(ProjectFileTest, EmptyProjectWritesNothingAndAsksNothing) {
  bool asked = false;
  EXPECT_FALSE(hasProjectRows(*tables));
  // The callback sets `asked` if it is ever called; a project with no rows must return
  // NothingToSave before any question, file or status text.
  EXPECT_EQ(saveProject(*tables, folder / "x.spc", [&](const std::string&) { return asked = true; }),
            SaveProjectResult::NothingToSave);
  EXPECT_FALSE(asked);
  EXPECT_TRUE(fs::is_empty(folder));
  EXPECT_EQ(status.text(), "");
}

TEST_F(ProjectFileTest, ExistingFileIsOverwrittenOnlyAfterYes) {
  addPart(*tables, {22, 500, 400, 1, 0, "Customer 1", "1", "01.01.2025", "4-16-4"});
  const fs::path path = folder / "plan.spc";
  writeFile(path, "old");
  std::string question;
  // answer(yes) builds a callback that records the question text in `question` and replies with
  // `yes`; it holds `question` by reference, so it is used only inside this test.
  const auto answer = [&](bool yes) { return [&question, yes](const std::string& q) { question = q; return yes; }; };

  // A "no" leaves the old three bytes untouched and reports Cancelled.
  EXPECT_EQ(saveProject(*tables, path, answer(false)), SaveProjectResult::Cancelled);
  EXPECT_EQ(question, "Such File Exists. To Rewrite");
  EXPECT_EQ(readFile(path), "old");

  tables->language = Language::Russian;
  EXPECT_EQ(saveProject(*tables, path, answer(true)), SaveProjectResult::Saved);
  EXPECT_EQ(question, "Такой файл существует. Перезаписать");
  // One part row is written as one 840-byte record, replacing the old content entirely.
  EXPECT_EQ(readFile(path).size(), 840u);
  // An empty path is treated as the user cancelling the file choice.
  EXPECT_EQ(saveProject(*tables, fs::path(), answer(true)), SaveProjectResult::Cancelled);
}

// Rows are added interleaved across two materials, so this shows the file is grouped by kind
// rather than by insertion order.
TEST_F(ProjectFileTest, SheetsThenPartsThenTheWholeOutlineList) {
  addPart(*tables, {22, 500, 400, 1, 0, "Customer 1", "1", "01.01.2025", "4-16-4"});
  addSheet(*tables, {22, 3210, 2250, 1});
  addPart(*tables, {23, 600, 400, 2, 1, "Customer 2", "2", "01.01.2025", "4-16-4"});
  addSheet(*tables, {23, 6000, 3210, 1});
  const fs::path path = folder / "order.spc";
  ASSERT_EQ(save(path), SaveProjectResult::Saved);
  // The outline file is still written, just empty, when no segment exists.
  EXPECT_EQ(fs::file_size(folder / "order.spca"), 0u);  // parts, but no imported outlines

  const std::string bytes = readFile(path);
  ASSERT_EQ(bytes.size(), 4 * 840u);
  // Byte 0 of each 840-byte record is its kind: two 'M' sheet records first, then two 'D' part
  // records.
  EXPECT_EQ(std::string({bytes[0], bytes[840], bytes[1680], bytes[2520]}), "MMDD");
  // Record 1 is the second sheet, the 6000 x 3210 sheet of material 23; record 3 is the
  // material-23 part, 600 wide.
  EXPECT_EQ(ProjectRecord::decode(std::string_view(bytes).substr(840, 840), false).x, 6000.0f);
  EXPECT_EQ(ProjectRecord::decode(std::string_view(bytes).substr(2520, 840), false).x, 600.0f);

  // Segments of no part in the table are saved too.
  OutlineSegment stray;
  stray.outline = 99;
  // This segment's outline number matches no part row, yet the whole list is written, so the
  // outline file holds exactly its encoding.
  tables->outlineList.push_back(stray);
  ASSERT_EQ(save(path), SaveProjectResult::Saved);
  EXPECT_EQ(readFile(folder / "order.spca"), encodeOutlineSegment(stray));
}

TEST_F(ProjectFileTest, ConfirmationInBothLanguages) {
  addSheet(*tables, {22, 3210, 2250, 1});
  const fs::path path = folder / "a.spc";
  ASSERT_EQ(save(path), SaveProjectResult::Saved);
  // The English text has two spaces before "is saved"; the comparison is exact.
  EXPECT_EQ(status.text(), "Project \"" + path.string() + "\"  is saved");
  EXPECT_EQ(status.kind(), StatusKind::Confirmation);
  tables->language = Language::Russian;
  ASSERT_EQ(save(path), SaveProjectResult::Saved);
  EXPECT_EQ(status.text(), "Спецификация \"" + path.string() + "\" сохранена");
}

TEST_F(ProjectFileTest, FailedSaveSaysSoAndLeavesTheOldPairWhole) {
  addSheet(*tables, {22, 3210, 2250, 1});
  writeFile(folder / "file", "x");
  // "file" is a regular file, so a path through it cannot be created; the save must fail and put
  // an error in the status.
  EXPECT_EQ(save(folder / "file" / "plan"), SaveProjectResult::Failed);
  EXPECT_EQ(status.kind(), StatusKind::Error);
  EXPECT_NE(status.text().find("could not be saved"), std::string::npos);

  // The outline file cannot be replaced: the project file keeps its old content too.
  const fs::path path = folder / "plan.spc";
  writeFile(path, "old project");
  // A non-empty directory named like the outline file cannot be replaced by a file. The pair is
  // written as a whole or not at all, so the project file keeps its old bytes.
  fs::create_directories(folder / "plan.spca" / "inside");
  EXPECT_EQ(save(path), SaveProjectResult::Failed);
  EXPECT_EQ(readFile(path), "old project");
  // A failed save must leave no ".saving" staged file behind in the folder.
  for (const auto& entry : fs::directory_iterator(folder)) {
    EXPECT_EQ(entry.path().string().find(".saving"), std::string::npos) << entry.path();
  }
}

// A save stopped at any step (as if the program were killed there): the next
// "Add Project" gets the old project with its outlines, or the new one with
// its outlines, or is told that the save was interrupted, never rows of one
// save with outlines of the other.
TEST_F(ProjectFileTest, SaveKilledAtAnyStepNeverLoadsAMixedPair) {
  const fs::path path = folder / "pair.spc";
  // Each step of the pair save is crashed once with the staged copy kept and once with it deleted,
  // so every kill point is checked both ways.
  for (int step = 0; step < kPairSaveSteps; ++step) {
    for (const bool stagedCopyLost : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "step " << step << (stagedCopyLost ? ", staged copy lost" : ""));
      // Fresh tables per case, so outlines from the previous iteration do not pile up.
      tables = freshTables();
      addImportedPart(*tables, 5, 500);  // the old project: one imported part, 3 segments
      ASSERT_EQ(save(path), SaveProjectResult::Saved);
      const std::string oldRows = readFile(path);
      // The old pair has one imported part and 3 segments; after this the tables hold two parts
      // and 6 segments.
      addImportedPart(*tables, 6, 700);  // the new one: two, 6 segments
      // The probe is asked at each step and crashes only at the step whose numeric value equals
      // `step`.
      setPairSaveProbe([step](PairSaveStep s) { return static_cast<int>(s) == step ? StepFault::Crash : StepFault::None; });
      EXPECT_EQ(save(path), SaveProjectResult::Failed);
      // Clears the probe so later saves in this and other tests run normally.
      setPairSaveProbe({});
      // Deleting the staged copy models a crash that also lost that copy; the next load has only
      // what is on disk.
      if (stagedCopyLost) fs::remove(stagedPath(path));

      auto loaded = freshTables();
      const AddProjectReport report = addProject(*loaded, path);
      // Interrupted is allowed only when the staged copy was lost. The report must name the
      // outline file as belonging to that save, add no parts, and leave the project file as it
      // was.
      if (report.result == AddProjectResult::Interrupted) {
        EXPECT_TRUE(stagedCopyLost);
        EXPECT_EQ(loaded->partTable.rowCount(), 0);
        EXPECT_EQ(status.kind(), StatusKind::Error);
        EXPECT_NE(report.message.find("\"" + (folder / "pair.spca").string() + "\" is from that save"), std::string::npos)
            << report.message;
        EXPECT_EQ(readFile(path), oldRows);  // nothing was touched
        continue;
      }
      ASSERT_EQ(report.result, AddProjectResult::Added) << report.message;
      ASSERT_TRUE(report.partRows == 1 || report.partRows == 2);
      // Rows and outlines must come from the same save: three segments per imported part, never a
      // mismatch.
      EXPECT_EQ(report.outlineSegments, 3 * report.partRows);
      // Relies on the step enumeration being in save order: a crash at ReplaceFirst or later
      // yields the new pair, earlier steps the old one.
      const bool replaced = step >= static_cast<int>(PairSaveStep::ReplaceFirst);
      EXPECT_EQ(report.partRows, replaced ? 2 : 1);
    }
  }
}

TEST_F(ProjectFileTest, FailedLastRenameLeavesBothOldFilesAndGivesTheReason) {
  addImportedPart(*tables, 5, 500);
  const fs::path path = folder / "pair.spc";
  ASSERT_EQ(save(path), SaveProjectResult::Saved);
  const std::string oldRows = readFile(path);
  const std::string oldOutlines = readFile(folder / "pair.spca");
  addImportedPart(*tables, 6, 700);
  // Fail, unlike Crash, lets the save notice the error and report it; both old files must stay
  // byte for byte.
  setPairSaveProbe([](PairSaveStep s) { return s == PairSaveStep::ReplaceFirst ? StepFault::Fail : StepFault::None; });
  EXPECT_EQ(save(path), SaveProjectResult::Failed);
  setPairSaveProbe({});
  EXPECT_EQ(readFile(path), oldRows);
  EXPECT_EQ(readFile(folder / "pair.spca"), oldOutlines);
  // The status names the project file and the reason, with no outline file named when the failing
  // step is ReplaceFirst.
  EXPECT_EQ(status.text(), "The project could not be saved \"" + path.string() + "\": input/output error");
  tables->language = Language::Russian;
  // A failure while staging the outline file adds that file's path in parentheses after the
  // reason.
  setPairSaveProbe([](PairSaveStep s) { return s == PairSaveStep::StageSecond ? StepFault::Fail : StepFault::None; });
  EXPECT_EQ(save(path), SaveProjectResult::Failed);
  setPairSaveProbe({});
  EXPECT_EQ(status.text(), "Не удалось сохранить спецификацию \"" + path.string() + "\": ошибка ввода-вывода (\"" +
                               (folder / "pair.spca").string() + "\")");
  EXPECT_EQ(readFile(path), oldRows);
}

// --- adding ---------------------------------------------------------------

TEST_F(ProjectFileTest, EveryFieldSurvivesSaveAndAdd) {
  // One decimal place decides how loaded sizes are rounded: 3210.04 becomes 3210.0, 1250.46
  // becomes 1250.5.
  options.decimals = 1;
  // Material 22 is renamed and given its own kerf; the name travels in the file, the kerf is
  // expected from options instead.
  tables->materialKerfTable.moveTo(22);
  tables->materialKerfTable.setValue(MaterialField::Mat, std::string("Серое стекло"));
  tables->materialKerfTable.setValue(MaterialField::KW, 2.5);
  tables->materialKerfTable.post();
  // Trims left 10, top 0, right 6, bottom 12.25 and PRT 4; PT becomes 13.
  addSheet(*tables, {22, 3210.04, 2250, 3, 10, 0, 6, 12.25, 4, "Склад №2"});
  tables->sheetTable.setValue(SheetField::Pr, std::string("R"));
  tables->sheetTable.post();
  // Note at 50 characters; Dist1 below is given 60 and is expected back cut to 50.
  addPart(*tables, {22, 1250.46, 640, 2, 2, "Заказчик 1", "З-17", "31.12.2025", std::string(50, 'n').c_str()});
  Table& d = tables->partTable;
  for (auto [field, on] : {std::pair{PartField::EL, true}, {PartField::ET, false}, {PartField::ER, true}, {PartField::EB, true}}) {
    d.setValue(field, on);
  }
  d.setValue(PartField::NameEL, std::string("Кромка 2 мм"));
  // A blank band name is given to check that it comes back as "-".
  d.setValue(PartField::NameET, std::string("  "));
  d.setValue(PartField::NameER, std::string("Edge"));
  d.setValue(PartField::NameEB, std::string("-"));
  d.setValue(PartField::SetZ, true);
  d.setValue(PartField::NoteG, std::string("Примечание 3"));
  d.setValue(PartField::Dist1, std::string(60, 'd'));
  d.setValue(PartField::Dist2, std::string("Рамка 10"));
  d.post();
  addImportedPart(*tables, 4242, 800);
  // Kept to compare segments after loading, where only the outline number is expected to change.
  const OutlineList savedOutlines = tables->outlineList;

  const fs::path path = folder / "всё.spc";
  ASSERT_EQ(save(path), SaveProjectResult::Saved);

  // Set after saving and before loading, so the loaded kerf shows it comes from current options,
  // not from the file.
  options.kerfWidth = 3.2f;  // the kerf comes from the current rule, not from the file
  auto loaded = freshTables();
  // Every draw gives 5000, so the imported part's fresh outline number is expected to be 5001.
  loaded->setRandom([](int) { return 5000; });
  const AddProjectReport report = addProject(*loaded, path);
  ASSERT_EQ(report.result, AddProjectResult::Added);
  EXPECT_EQ(report.sheetRows, 1);
  EXPECT_EQ(report.partRows, 2);
  EXPECT_EQ(report.outlineSegments, 3);
  EXPECT_EQ(status.text(), "Project is Added \"" + path.string() + "\" .");
  EXPECT_EQ(status.kind(), StatusKind::Confirmation);

  const Table& m = loaded->sheetTable;
  ASSERT_EQ(m.rowCount(), 1);
  const auto& sheet = m.rowAt(0).values;
  EXPECT_DOUBLE_EQ(Table::toFloat(sheet[SheetField::X]), 3210.0);
  EXPECT_DOUBLE_EQ(Table::toFloat(sheet[SheetField::Y]), 2250.0);
  EXPECT_DOUBLE_EQ(Table::toFloat(sheet[SheetField::TL]), 10.0);
  EXPECT_DOUBLE_EQ(Table::toFloat(sheet[SheetField::TR]), 6.0);
  EXPECT_DOUBLE_EQ(Table::toFloat(sheet[SheetField::TT]), 0.0);
  EXPECT_DOUBLE_EQ(Table::toFloat(sheet[SheetField::TB]), 12.2);  // halves to even at one decimal
  EXPECT_EQ(Table::toInt(sheet[SheetField::Q]), 3);
  EXPECT_EQ(Table::toInt(sheet[SheetField::PRT]), 4);
  EXPECT_EQ(Table::toInt(sheet[SheetField::PT]), 0b1101);
  EXPECT_EQ(Table::toInt(sheet[SheetField::Num]), 22);
  EXPECT_EQ(Table::toText(sheet[SheetField::Name]), "Серое стекло");
  EXPECT_EQ(Table::toText(sheet[SheetField::Note]), "Склад №2");
  // The stored "R" is expected to load as "L".
  EXPECT_EQ(Table::toText(sheet[SheetField::Pr]), "L");
  EXPECT_DOUBLE_EQ(Table::toFloat(sheet[SheetField::KW]), 3.2f);

  const Table& parts = loaded->partTable;
  ASSERT_EQ(parts.rowCount(), 2);
  const auto& p = parts.rowAt(0).values;
  EXPECT_DOUBLE_EQ(Table::toFloat(p[PartField::X]), 1250.5);
  EXPECT_DOUBLE_EQ(Table::toFloat(p[PartField::Y]), 640.0);
  EXPECT_EQ(Table::toInt(p[PartField::Q]), 2);
  EXPECT_EQ(Table::toInt(p[PartField::Num]), 22);
  EXPECT_EQ(Table::toInt(p[PartField::Rotation]), 2);
  EXPECT_EQ(Table::toText(p[PartField::Name]), "Серое стекло");
  EXPECT_EQ(Table::toText(p[PartField::Note]), std::string(50, 'n'));
  EXPECT_EQ(Table::toText(p[PartField::NameE]), "Заказчик 1");
  EXPECT_EQ(Table::toText(p[PartField::Zakaz]), "З-17");
  EXPECT_EQ(Table::toDate(p[PartField::DateO]), (Date{2025, 12, 31}));
  EXPECT_EQ(std::vector<bool>({Table::toBool(p[PartField::EL]), Table::toBool(p[PartField::ET]),
                               Table::toBool(p[PartField::ER]), Table::toBool(p[PartField::EB])}),
            std::vector<bool>({true, false, true, true}));
  EXPECT_EQ(Table::toText(p[PartField::NameEL]), "Кромка 2 мм");
  EXPECT_EQ(Table::toText(p[PartField::NameET]), "-");  // blank band names come back as "-"
  EXPECT_EQ(Table::toText(p[PartField::NameER]), "Edge");
  EXPECT_TRUE(Table::toBool(p[PartField::SetZ]));
  EXPECT_EQ(Table::toText(p[PartField::NoteG]), "Примечание 3");
  EXPECT_EQ(Table::toText(p[PartField::Dist1]), std::string(50, 'd'));
  EXPECT_EQ(Table::toText(p[PartField::Dist2]), "");  // a project file keeps no second spacer
  // An ordinary part is expected with PD "D" and outline number 0.
  EXPECT_EQ(Table::toText(p[PartField::PD]), "D");
  EXPECT_EQ(Table::toInt(p[PartField::Fold]), 0);

  const auto& imported = parts.rowAt(1).values;
  EXPECT_EQ(Table::toText(imported[PartField::PD]), "A");
  EXPECT_EQ(Table::toText(imported[PartField::NF]), "/чертежи/арка.dxf");
  // The stored number 4242 is replaced by a fresh one on load, so added outlines cannot collide
  // with numbers already in the list.
  EXPECT_EQ(Table::toInt(imported[PartField::Fold]), 5001);  // a fresh outline number
  ASSERT_EQ(loaded->outlineList.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    OutlineSegment expected = savedOutlines[i];
    expected.outline = 5001;
    EXPECT_EQ(loaded->outlineList[i], expected) << i;
  }
}

TEST_F(ProjectFileTest, AddingAppendsAndMarksOnlyTheLastRows) {
  addSheet(*tables, {22, 3210, 2250, 1});
  addPart(*tables, {22, 500, 400, 1, 0, "Customer 1", "1", "01.01.2025", "4-16-4"});
  addImportedPart(*tables, 7, 640);
  const fs::path path = folder / "twice.spc";
  ASSERT_EQ(save(path), SaveProjectResult::Saved);
  // Marks the existing sheet to show that adding a project clears earlier marks.
  tables->sheetTable.setMarked(tables->sheetTable.rowAt(0).id, true);

  // Adding twice appends each time: 1 + 2 sheets and 2 + 2 x 2 parts. Only the last added row of
  // each table stays marked, and the current part row is the last one, index 5.
  ASSERT_EQ(addProject(*tables, path).result, AddProjectResult::Added);
  ASSERT_EQ(addProject(*tables, path).result, AddProjectResult::Added);
  ASSERT_EQ(tables->sheetTable.rowCount(), 3);
  ASSERT_EQ(tables->partTable.rowCount(), 6);
  EXPECT_EQ(tables->sheetTable.markedRows(), std::vector<Table::RowId>{tables->sheetTable.rowAt(2).id});
  EXPECT_EQ(tables->partTable.markedRows(), std::vector<Table::RowId>{tables->partTable.rowAt(5).id});
  EXPECT_EQ(tables->partTable.recNo(), 5);

  // Each copy of the imported part has its own outline number and its own segments.
  const std::int64_t first = Table::toInt(tables->partTable.rowAt(3).values[PartField::Fold]);
  const std::int64_t second = Table::toInt(tables->partTable.rowAt(5).values[PartField::Fold]);
  EXPECT_NE(first, 7);
  EXPECT_NE(second, 7);
  EXPECT_NE(first, second);
  // Three segments each for the original part and the two added copies, in append order.
  ASSERT_EQ(tables->outlineList.size(), 9u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(tables->outlineList[i].outline, 7);
  for (std::size_t i = 3; i < 6; ++i) EXPECT_EQ(tables->outlineList[i].outline, first);
  for (std::size_t i = 6; i < 9; ++i) EXPECT_EQ(tables->outlineList[i].outline, second);
}

TEST_F(ProjectFileTest, OutlineNumbersAreClaimedOnceAndStraySegmentsDropped) {
  addImportedPart(*tables, 12, 500);
  // Both parts store outline number 12. On load the first part claims all 6 segments under that
  // number and the second gets 0, while the stray segment 13 matches no part and is dropped.
  addImportedPart(*tables, 12, 600);  // same stored number: the first part takes every segment
  OutlineSegment stray;
  stray.outline = 13;
  tables->outlineList.push_back(stray);
  const fs::path path = folder / "same.spc";
  ASSERT_EQ(save(path), SaveProjectResult::Saved);

  auto loaded = freshTables();
  const AddProjectReport report = addProject(*loaded, path);
  ASSERT_EQ(report.result, AddProjectResult::Added);
  // With draws starting at 100, the first claimed number is 101.
  EXPECT_EQ(Table::toInt(loaded->partTable.rowAt(0).values[PartField::Fold]), 101);
  EXPECT_EQ(Table::toInt(loaded->partTable.rowAt(1).values[PartField::Fold]), 0);
  EXPECT_EQ(loaded->outlineList.size(), 6u);
  for (const auto& s : loaded->outlineList) EXPECT_EQ(s.outline, 101);

  // Without its outline file the project loads; imported parts lose their outline.
  fs::remove(folder / "same.spca");
  auto bare = freshTables();
  ASSERT_EQ(addProject(*bare, path).result, AddProjectResult::Added);
  EXPECT_EQ(Table::toInt(bare->partTable.rowAt(0).values[PartField::Fold]), 0);
  EXPECT_TRUE(bare->outlineList.empty());
}

TEST_F(ProjectFileTest, FreshOutlineNumberAvoidsNumbersAlreadyInUse) {
  addImportedPart(*tables, 3, 500);
  const fs::path path = folder / "one.spc";
  ASSERT_EQ(save(path), SaveProjectResult::Saved);
  auto loaded = freshTables();
  OutlineSegment existing;
  // Occupying 101 forces a second draw, 101, which gives 102.
  existing.outline = 101;  // the number the first draw gives
  loaded->outlineList.push_back(existing);
  ASSERT_EQ(addProject(*loaded, path).result, AddProjectResult::Added);
  EXPECT_EQ(Table::toInt(loaded->partTable.rowAt(0).values[PartField::Fold]), 102);
}

// Records written by hand: stored values a table row could not hold.
class HandWrittenProjectTest : public ProjectFileTest {
 protected:
  // Encodes each record as the save would and writes them back to back into "hand.spc", so the
  // test controls every stored value.
  fs::path writeRecords(const std::vector<ProjectRecord>& records) {
    std::string bytes;
    for (const auto& r : records) bytes += r.encode(false);
    const fs::path path = folder / "hand.spc";
    writeFile(path, bytes);
    return path;
  }
};

TEST_F(HandWrittenProjectTest, OddValuesLoadWithoutHarm) {
  ProjectRecord sheet;
  sheet.kind = 'M';
  // Number 1000 lies past the material list, so the name "Blue" decides, and it is expected to
  // resolve to material 24.
  sheet.num = 1000;  // beyond the material list, but the name is known
  sheet.name = "Blue";
  sheet.q = -5;
  ProjectRecord lost = sheet;
  lost.num = -3;
  lost.name = "Walnut";
  // A record of kind 'X' is skipped, so only two of the three sheet-like records become rows.
  ProjectRecord other = sheet;
  other.kind = 'X';  // not a row
  ProjectRecord part;
  part.kind = 'D';
  part.pd = "D";
  part.rotation = 7;
  // The largest 32-bit quantity must load unchanged, without overflow.
  part.q = std::numeric_limits<std::int32_t>::max();
  part.dateO = "12/31/2025";  // written under another date format
  part.name = "Gray";
  part.num = 22;
  ProjectRecord dated = part;
  // An empty date loads as no date and is not counted as unreadable, unlike the "12/31/2025" text
  // above.
  dated.dateO = "";
  dated.rotation = 1;
  const fs::path path = writeRecords({sheet, other, lost, part, dated});
  std::string bytes = readFile(path);
  // Record 3 of the written list is `part`; the value 255 makes a stored length longer than its
  // field.
  bytes[3 * 840 + 83] = static_cast<char>(255);  // a length byte beyond its slot (the part's Note)
  writeFile(path, bytes);

  const AddProjectReport report = addProject(*tables, path);
  ASSERT_EQ(report.result, AddProjectResult::Added);
  EXPECT_EQ(report.sheetRows, 2);
  EXPECT_EQ(report.partRows, 2);
  // Only the "12/31/2025" date is counted; the status reports the one date left empty.
  EXPECT_EQ(report.unreadableDates, 1);
  // Only "Walnut" under number -3 is counted; "Blue" under 1000 is settled by its name.
  EXPECT_EQ(report.unknownMaterialRows, 1);
  EXPECT_NE(status.text().find("could not be read were left empty: 1"), std::string::npos);

  const Table& m = tables->sheetTable;
  EXPECT_EQ(Table::toInt(m.rowAt(0).values[SheetField::Num]), 24);
  EXPECT_EQ(Table::toInt(m.rowAt(0).values[SheetField::Q]), -5);
  EXPECT_EQ(Table::toInt(m.rowAt(1).values[SheetField::Num]), -3);  // kept as stored and reported
  const Table& d = tables->partTable;
  // The stored rotation 7 is expected to become 2 once the row is posted.
  EXPECT_EQ(Table::toInt(d.rowAt(0).values[PartField::Rotation]), 2);  // posting lowers it
  // The over-long length byte is expected to yield a note of 50 characters, counted in UTF-8
  // characters.
  EXPECT_EQ(utf8Length(Table::toText(d.rowAt(0).values[PartField::Note])), 50u);
  EXPECT_EQ(Table::toInt(d.rowAt(0).values[PartField::Q]), std::numeric_limits<std::int32_t>::max());
  // The value holds its variant's first alternative, which these tests treat as no date.
  EXPECT_TRUE(d.rowAt(0).values[PartField::DateO].index() == 0);
  EXPECT_TRUE(d.rowAt(1).values[PartField::DateO].index() == 0);  // empty text: no date, not today's
  EXPECT_EQ(Table::toInt(d.rowAt(1).values[PartField::Rotation]), 1);
}

TEST_F(HandWrittenProjectTest, KnownNameSettlesAnOutOfRangeMaterialNumber) {
  ProjectRecord sheet;
  sheet.kind = 'M';
  sheet.num = 1000;
  sheet.name = "Blue";
  const AddProjectReport report = addProject(*tables, writeRecords({sheet}));
  EXPECT_EQ(report.unknownMaterialRows, 0);
  EXPECT_EQ(Table::toInt(tables->sheetTable.rowAt(0).values[SheetField::Num]), 24);
  // No out-of-range warning is shown when the name settles the material.
  EXPECT_EQ(status.text().find("outside"), std::string::npos);
}

// An older project after a picture was added or removed: the number points
// at another material than the name the user saw; the name decides.
TEST_F(HandWrittenProjectTest, AStoredNameOfTheListWinsOverItsNumber) {
  ProjectRecord moved;
  moved.kind = 'M';
  moved.num = 4;  // "Eichesil" now
  moved.name = "Cherrywd";
  // The part copy agrees: number 3 and the same name, so it is not counted as taken by name.
  ProjectRecord agreeing = moved;
  agreeing.kind = 'D';
  agreeing.pd = "D";
  agreeing.num = 3;
  ProjectRecord unknown = agreeing;
  unknown.num = 5;
  unknown.name = "Stopsol";  // a material this list lacks: the number stays
  const AddProjectReport report = addProject(*tables, writeRecords({moved, agreeing, unknown}));
  // Only the sheet record is moved from 4 to 3 by its name; the unknown name keeps number 5
  // without being counted as unknown.
  EXPECT_EQ(report.materialsTakenByName, 1);
  EXPECT_EQ(report.unknownMaterialRows, 0);
  EXPECT_EQ(Table::toInt(tables->sheetTable.rowAt(0).values[SheetField::Num]), 3);
  EXPECT_EQ(Table::toInt(tables->partTable.rowAt(0).values[PartField::Num]), 3);
  EXPECT_EQ(Table::toInt(tables->partTable.rowAt(1).values[PartField::Num]), 5);
  EXPECT_NE(status.text().find("Material taken by its name, not its number, rows: 1"), std::string::npos) << status.text();
}

// One damaged-file case. `make` rebuilds the pair from the good bytes. `message` holds a %s for
// the named path, which is the outline file when outlineFileNamed is set.
struct BadFiles {
  const char* name;
  std::function<void(const fs::path& spc, const std::string& good, const std::string& goodOutlines)> make;
  AddProjectResult result;
  const char* message;  // with %s for the path named
  bool outlineFileNamed;
};

class DamagedProjectTest : public ProjectFileTest, public ::testing::WithParamInterface<BadFiles> {};

// Every damaged file must be refused as a whole: the tables keep their single sheet and part and
// their outline list.
TEST_P(DamagedProjectTest, NothingIsAddedAndTheFileIsNamed) {
  addSheet(*tables, {22, 3210, 2250, 1});
  addImportedPart(*tables, 9, 500);
  const fs::path spc = folder / "bad.spc";
  ASSERT_EQ(save(spc), SaveProjectResult::Saved);
  const std::string good = readFile(spc);
  const std::string goodOutlines = readFile(outlineFilePath(spc));
  // Both good files are removed so `make` starts from an empty pair.
  fs::remove(spc);
  fs::remove(outlineFilePath(spc));
  GetParam().make(spc, good, goodOutlines);
  const OutlineList outlinesBefore = tables->outlineList;

  const AddProjectReport report = addProject(*tables, spc);
  EXPECT_EQ(report.result, GetParam().result);
  std::string expected = GetParam().message;
  const std::string named = GetParam().outlineFileNamed ? outlineFilePath(spc).string() : spc.string();
  // Replaces the first "%s" with the path the message must name.
  expected.replace(expected.find("%s"), 2, named);
  EXPECT_EQ(status.text(), expected);
  EXPECT_EQ(report.message, expected);
  EXPECT_EQ(status.kind(), StatusKind::Error);
  EXPECT_EQ(tables->sheetTable.rowCount(), 1);
  EXPECT_EQ(tables->partTable.rowCount(), 1);
  EXPECT_EQ(tables->outlineList, outlinesBefore);
}

const char* const kDestroyed = "File is Destroyed \"%s\". Input Data Error";

// The cases cover a missing file, empty and mis-sized row files, a directory in place of either
// file, a cut outline file, and an outline file present without a project file.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedProjectTest,
    ::testing::Values(
        BadFiles{"Missing", [](const fs::path&, const std::string&, const std::string&) {},
                 AddProjectResult::Missing, "File not Found \"%s\". Input Data Error", false},
        BadFiles{"Empty", [](const fs::path& p, const std::string&, const std::string&) { writeFile(p, ""); },
                 AddProjectResult::Destroyed, kDestroyed, false},
        BadFiles{"OneByteTooMany",
                 [](const fs::path& p, const std::string& good, const std::string&) { writeFile(p, good + "M"); },
                 AddProjectResult::Destroyed, kDestroyed, false},
        BadFiles{"CutMidRecord",
                 [](const fs::path& p, const std::string& good, const std::string&) {
                   // Drops the last byte, so the size is no longer a whole number of records.
                   writeFile(p, good.substr(0, good.size() - 1));
                 },
                 AddProjectResult::Destroyed, kDestroyed, false},
        BadFiles{"Directory", [](const fs::path& p, const std::string&, const std::string&) { fs::create_directory(p); },
                 AddProjectResult::Destroyed, kDestroyed, false},
        BadFiles{"OutlinesCut",
                 [](const fs::path& p, const std::string& good, const std::string& outlines) {
                   writeFile(p, good);
                   // Three bytes short, so the outline file is no longer whole while the row file
                   // is good.
                   writeFile(outlineFilePath(p), outlines.substr(0, outlines.size() - 3));
                 },
                 AddProjectResult::OutlinesDestroyed, kDestroyed, true},
        BadFiles{"OutlinesDirectory",
                 [](const fs::path& p, const std::string& good, const std::string&) {
                   writeFile(p, good);
                   // A directory in place of the outline file is reported as a damaged outline
                   // file.
                   fs::create_directory(outlineFilePath(p));
                 },
                 AddProjectResult::OutlinesDestroyed, kDestroyed, true},
        BadFiles{"OutlinesCheckedFirst",
                 [](const fs::path& p, const std::string&, const std::string&) { writeFile(outlineFilePath(p), "x"); },
                 AddProjectResult::OutlinesDestroyed, kDestroyed, true}),
    [](const ::testing::TestParamInfo<BadFiles>& param) { return std::string(param.param.name); });

// The path has Cyrillic characters, so the messages also check that such names are quoted as
// given.
TEST_F(ProjectFileTest, MessagesInRussian) {
  tables->language = Language::Russian;
  const fs::path path = folder / "нет.spc";
  EXPECT_EQ(addProject(*tables, path).result, AddProjectResult::Missing);
  EXPECT_EQ(status.text(), "Не найден файл \"" + path.string() + "\". Ошибка в исходных данных");
  addSheet(*tables, {22, 3210, 2250, 1});
  ASSERT_EQ(save(path), SaveProjectResult::Saved);
  EXPECT_EQ(addProject(*tables, path).result, AddProjectResult::Added);
  EXPECT_EQ(status.text(), "Добавлена спецификация \"" + path.string() + "\" .");
}

// --- the demonstration project --------------------------------------------

void buildDemo(ProjectTables& t) {
  constexpr int gray = 22;
  constexpr int silver = 23;
  // Five sheets and 28 parts over two materials make up the example project shipped with the
  // program.
  const Sheet sheets[] = {
      {silver, 3210, 2250, 24, 10, 10, 10, 10, 1, "Float 4 mm"},
      {silver, 6000, 3210, 3, 10, 10, 10, 10, 0, "Float 4 mm, jumbo"},
      {silver, 2550, 1605, 4, 0, 0, 0, 0, 2, "Float 4 mm, half"},
      {gray, 3210, 2250, 4, 10, 6, 10, 6, 0, "Tinted 4 mm"},
      {gray, 2550, 1605, 1, 0, 0, 0, 0, 0, "Tinted 4 mm, offcut"},
  };
  for (const auto& s : sheets) addSheet(t, s);

  const Part parts[] = {
      {silver, 1200, 1400, 4, 1, "Customer 1", "1001", "14.04.2025", "4-16-4"},
      {silver, 800, 1400, 4, 1, "Customer 1", "1001", "14.04.2025", "4-16-4"},
      {silver, 1450, 1750, 2, 1, "Customer 1", "1001", "14.04.2025", "4-10-4-10-4"},
      {silver, 560, 1750, 2, 0, "Customer 1", "1001", "14.04.2025", "4-10-4-10-4"},
      {silver, 1960, 1150, 1, 2, "Customer 1", "1002", "15.04.2025", "4-16-4"},
      {silver, 980, 1150, 2, 2, "Customer 1", "1002", "15.04.2025", "4-16-4"},
      {silver, 645, 1370, 6, 1, "Customer 1", "1002", "15.04.2025", "4-16-4"},
      {silver, 1320, 1420, 3, 1, "Customer 2", "2001", "15.04.2025", "4-12-4-12-4"},
      {silver, 720, 1420, 3, 1, "Customer 2", "2001", "15.04.2025", "4-12-4-12-4"},
      {silver, 1500, 600, 2, 0, "Customer 2", "2001", "15.04.2025", "4-16-4"},
      {silver, 300, 1900, 4, 0, "Customer 2", "2002", "16.04.2025", "4-16-4"},
      {silver, 2000, 1000, 1, 2, "Customer 2", "2002", "16.04.2025", "6-14-4"},
      {silver, 1180, 1380, 5, 1, "Customer 2", "2002", "16.04.2025", "4-16-4"},
      {silver, 415, 1380, 5, 1, "Customer 2", "2002", "16.04.2025", "4-16-4"},
      {silver, 870, 870, 2, 1, "Customer 3", "3001", "16.04.2025", "4-10-4-10-4"},
      {silver, 1700, 450, 3, 0, "Customer 3", "3001", "16.04.2025", "4-16-4"},
      {silver, 1040, 1540, 4, 1, "Customer 3", "3001", "17.04.2025", "4-14-4-14-4"},
      {silver, 530, 1540, 4, 1, "Customer 3", "3001", "17.04.2025", "4-14-4-14-4"},
      {silver, 1600, 1250, 1, 2, "Customer 3", "3002", "17.04.2025", "6-16-6"},
      {silver, 760, 940, 6, 1, "Customer 3", "3002", "17.04.2025", "4-16-4"},
      {silver, 395, 940, 6, 1, "Customer 3", "3002", "17.04.2025", "4-16-4"},
      {silver, 1250, 1900, 2, 0, "Customer 1", "1003", "18.04.2025", "4-16-4"},
      {silver, 610, 610, 3, 1, "Customer 1", "1003", "18.04.2025", "4"},
      {gray, 1100, 1300, 3, 1, "Customer 2", "2003", "18.04.2025", "4-16-4"},
      {gray, 540, 1300, 3, 1, "Customer 2", "2003", "18.04.2025", "4-16-4"},
      {gray, 1500, 900, 2, 2, "Customer 3", "3003", "18.04.2025", "4-12-4-12-4"},
      {gray, 700, 2000, 1, 0, "Customer 3", "3003", "18.04.2025", "4-16-4"},
      {gray, 330, 480, 6, 1, "Customer 1", "1004", "18.04.2025", "4"},
  };
  for (const auto& p : parts) addPart(t, p);
}

// Compares a fresh save with the stored example. Setting TESSELO_UPDATE_EXAMPLES copies the fresh
// pair over the example before the comparison, which then passes.
TEST_F(ProjectFileTest, DemoProjectIsWhatOurCodeWrites) {
  buildDemo(*tables);
  const fs::path written = folder / "demo.spc";
  ASSERT_EQ(save(written), SaveProjectResult::Saved);
  const fs::path example = fs::path(TESSELO_EXAMPLES) / "demo.spc";
  if (std::getenv("TESSELO_UPDATE_EXAMPLES") != nullptr) {
    fs::copy_file(written, example, fs::copy_options::overwrite_existing);
    fs::copy_file(outlineFilePath(written), outlineFilePath(example), fs::copy_options::overwrite_existing);
  }
  EXPECT_EQ(readFile(written), readFile(example)) << "regenerate with TESSELO_UPDATE_EXAMPLES=1";
  EXPECT_EQ(readFile(outlineFilePath(written)), readFile(outlineFilePath(example)));
  // The example's outline file must exist even though the demo has no imported parts.
  EXPECT_TRUE(fs::is_regular_file(outlineFilePath(example)));
}

// A shop's busy week: 240 glass-unit rows of assorted sizes (a fixed
// generator, so the file never changes), about 1 500 panes on 3210 x 2250
// float. At the "Perfect" level it runs long enough to watch the progress
// and to stop it.
void buildLarge(ProjectTables& t) {
  constexpr int silver = 23;
  addSheet(t, {silver, 3210, 2250, 400, 10, 10, 10, 10, 0, "Float 4 mm"});
  // A fixed seed with a 32-bit linear congruential step wrapping modulo 2^32; the low 8 bits are
  // dropped before the modulo. Any change to the seed, the step or the order of the next() calls
  // changes the example file.
  std::uint32_t state = 20261212;
  const auto next = [&state](std::uint32_t below) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % below;
  };
  static const char* const customers[] = {"Customer 1", "Customer 2", "Customer 3"};
  static const char* const formulas[] = {"4-16-4", "4-10-4-10-4", "4-12-4-12-4", "6-16-4", "4"};
  for (int row = 0; row < 240; ++row) {
    // next(150) gives 0 to 149, so widths run from 250 to 1740 in steps of 10; heights from 250 to
    // 1440.
    const double x = 250 + 10 * next(150);
    const double y = 250 + 10 * next(120);
    const int q = 1 + static_cast<int>(next(5));
    const int rotation = static_cast<int>(next(3));
    // Twelve rows per order number, so the 240 rows use orders 5000 to 5019; the string is a local
    // so its c_str stays valid through addPart.
    const std::string order = std::to_string(5000 + row / 12);
    // The braced initialiser evaluates left to right, so the customer is drawn before the formula
    // on every row.
    addPart(t, {silver, x, y, q, rotation, customers[next(3)], order.c_str(), "21.12.2026", formulas[next(5)]});
  }
}

TEST_F(ProjectFileTest, LargeProjectIsWhatOurCodeWrites) {
  buildLarge(*tables);
  const fs::path written = folder / "large.spc";
  ASSERT_EQ(save(written), SaveProjectResult::Saved);
  const fs::path example = fs::path(TESSELO_EXAMPLES) / "large.spc";
  if (std::getenv("TESSELO_UPDATE_EXAMPLES") != nullptr) {
    fs::copy_file(written, example, fs::copy_options::overwrite_existing);
    fs::copy_file(outlineFilePath(written), outlineFilePath(example), fs::copy_options::overwrite_existing);
  }
  EXPECT_EQ(readFile(written), readFile(example)) << "regenerate with TESSELO_UPDATE_EXAMPLES=1";
  // Adds the stored example back and expects all 240 part rows.
  const AddProjectReport report = addProject(*tables, example);
  ASSERT_EQ(report.result, AddProjectResult::Added) << report.message;
  EXPECT_EQ(report.partRows, 240);
}

TEST_F(ProjectFileTest, DemoProjectAdds) {
  const fs::path example = fs::path(TESSELO_EXAMPLES) / "demo.spc";
  const AddProjectReport report = addProject(*tables, example);
  ASSERT_EQ(report.result, AddProjectResult::Added) << report.message;
  EXPECT_EQ(report.sheetRows, 5);
  EXPECT_EQ(report.partRows, 28);
  EXPECT_EQ(report.unreadableDates, 0);
  EXPECT_EQ(tables->sheetTable.rowCount(), 5);
  EXPECT_EQ(tables->partTable.rowCount(), 28);
  EXPECT_EQ(Table::toText(tables->partTable.rowAt(2).values[PartField::Note]), "4-10-4-10-4");
  // Material 23 is expected under the name "Silver" in a freshly filled material table.
  EXPECT_EQ(Table::toText(tables->sheetTable.rowAt(0).values[SheetField::Name]), "Silver");
}

}  // namespace
}  // namespace tesselo
