/*
 * Checks the tab-separated export of laid-out part rows and offcuts. It is tested first as text
 * from exportText, then as a file written through writeExport, which stores the text in
 * Windows-1251 and reports Written, Failed or Cancelled with a message in the tables' language.
 * sampleLayout supplies a repeated sheet and an uncut one, so the tests also show that repeats and
 * sheets outside the layout add no lines.
 */
#include "output/export_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

#include "../engine/job_builder.h"
#include "base/binary_io.h"
#include "base/codec.h"

namespace tesselo {
namespace {

namespace fs = std::filesystem;
using testing::JobBuilder;

// Marks a piece as placed on the given sheet at the origin, which is enough for the export to
// count it.
void place(PartPiece& d, int sheet) {
  d.Placed = true;
  d.Sheet = sheet;
  d.PosX = 0;
  d.PosY = 0;
}

// Material 0: sheet 0 carries a layout that sheet 1 repeats, sheet 2 is not
// cut. Sheet 0 holds three pieces of part row 4 (listed first) and one of
// row 2. Material 3: one sheet with one part and an offcut.
HistoryEntry sampleLayout() {
  HistoryEntry e = JobBuilder(4)
                       .sheet(0, 3000, 2000, 3)
                       .sheet(3, 1000, 1000)
                       .part(0, 1250, 600, 6)
                       .part(0, 400.5f, 300)
                       .part(3, 500, 500)
                       .build();
  // Every piece of material 0 is given part row 4. The single 400.5 × 300 piece then becomes row
  // 2, with a note padded by spaces.
  for (PartPiece& d : e.parts[0]) d.NC = 4;
  e.parts[0][6].NC = 2;
  e.parts[0][6].Note = " 4-16-4 ";
  for (int i = 0; i < 3; ++i) place(e.parts[0][static_cast<std::size_t>(i)], 0);
  for (int i = 3; i < 6; ++i) place(e.parts[0][static_cast<std::size_t>(i)], 1);
  place(e.parts[0][6], 0);
  place(e.parts[3][0], 0);
  e.parts[3][0].NC = 1;
  e.parts[3][0].Note = "with\ttab";

  SheetPiece& own = e.sheets[0][0];
  own.InLayout = true;
  own.PartCount = 4;
  own.Copies = 2;
  SheetPiece& repeat = e.sheets[0][1];
  repeat.InLayout = true;
  repeat.CopyOf = 0;
  SheetPiece& other = e.sheets[3][0];
  other.InLayout = true;
  other.PartCount = 1;
  other.Copies = 1;
  other.NC = 7;

  e.offcuts.push_back(OffcutMark{0, 0, 0, 750, 320.25f, 2, 1, 0, 0, " R5 "});
  e.offcuts.push_back(OffcutMark{0, 0, 0, 100, 100, 1, 2, 0, 3, "R6"});
  e.offcuts.push_back(OffcutMark{0, 0, 0, 100, 100, 1, 3, 1, 0, "R7"});  // on the repeat: not written
  return e;
}

const std::vector<std::string> kNames = {"Float 4", "unused", "unused", "Стекло"};

TEST(ExportFile, OneLinePerPartRowThenTheOffcutsOfEachLayout) {
  const HistoryEntry e = sampleLayout();
  AppOptions options;
  // Row 2 comes before row 4 even though its piece is listed later, and only the three pieces on
  // sheet 0 are counted. Notes and offcut names lose their surrounding spaces, a tab in a note
  // becomes a space, and 400.5 and 320.25 print as 400 and 320. Lines of material 3 start with 7,
  // the NC of its sheet.
  EXPECT_EQ(exportText(e, kNames, options),
            "1\tFloat 4\t2\t4-16-4\t1\tPart\t400\t300\r\n"
            "1\tFloat 4\t4\t\t3\tPart\t1250\t600\r\n"
            "1\tFloat 4\tR5\tR5\t1\tRest\t750\t320\r\n"
            "7\tСтекло\t1\twith tab\t1\tPart\t500\t500\r\n"
            "7\tСтекло\tR6\tR6\t1\tRest\t100\t100\r\n");
}

TEST(ExportFile, LengthsFollowTheFactorAndDecimals) {
  const HistoryEntry e = JobBuilder(1).sheet(0, 3000, 2000).part(0, 1250, 600).build();
  HistoryEntry placed = e;
  placed.sheets[0][0].InLayout = true;
  placed.sheets[0][0].PartCount = 1;
  placed.sheets[0][0].Copies = 1;
  place(placed.parts[0][0], 0);
  struct Case {
    int factor;
    int decimals;
    const char* sizes;
  };
  // Sizes are divided by the factor and printed with the given decimals: 1250 / 1000 with 3
  // decimals is 1.250, and 1250 / 10 with 1 decimal is 125.0.
  for (const Case c : {Case{1000, 3, "1.250\t0.600"}, Case{1, 0, "1250\t600"}, Case{10, 1, "125.0\t60.0"}}) {
    AppOptions options;
    options.partLenFactor = c.factor;
    options.partLenDecimals = c.decimals;
    EXPECT_EQ(exportText(placed, {"Glass"}, options), std::string("1\tGlass\t1\t\t1\tPart\t") + c.sizes + "\r\n");
  }
  EXPECT_EQ(exportText(e, {"Glass"}, AppOptions{}), "");  // nothing laid out
}

class ExportFileTest : public ::testing::Test {
 protected:
  ExportFileTest() {
    // Each process gets its own temporary folder, which is emptied before use and removed by the
    // destructor.
    folder = fs::temp_directory_path() / ("tesselo_export_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    tables = std::make_unique<ProjectTables>(materials, options, status, folder);
    tables->fillFreshMaterialTable();
    tables->fillMaterialSelectors();
    tables->materialSelector[3] = "Стекло";
    history = std::make_unique<LayoutHistory>();
    HistoryEntry e = sampleLayout();
    // The entry is widened to 25 materials, with the added ones inactive, before next() and
    // advance() make it the shown history entry.
    e.sheets.resize(25);
    e.parts.resize(25);
    e.active.resize(25, false);
    history->next() = std::move(e);
    history->advance();
  }
  ~ExportFileTest() override { fs::remove_all(folder); }

  MaterialList materials;
  AppOptions options;
  StatusModel status;
  std::unique_ptr<ProjectTables> tables;
  std::unique_ptr<LayoutHistory> history;
  fs::path folder;
};

TEST_F(ExportFileTest, WritesWindows1251UnderTheNameGiven) {
  const fs::path file = folder / "out.txt";
  const ExportReport r = writeExport(*tables, *history, file);
  ASSERT_EQ(r.result, ExportResult::Written);
  EXPECT_EQ(r.message, "Export File\n" + file.string() + "\nis successfully create");
  const FileContent content = readWholeFile(file);
  ASSERT_EQ(content.status, FileReadStatus::Ok);
  // The file holds exactly the Windows-1251 form of the text export of the shown entry.
  EXPECT_EQ(content.bytes, toCp1251(exportText(history->shown(), tables->materialSelector, options)));
  EXPECT_NE(content.bytes.find("7\t\xD1\xF2\xE5\xEA\xEB\xEE\t1"), std::string::npos);  // "Стекло" in Windows-1251

  tables->language = Language::Russian;
  EXPECT_EQ(writeExport(*tables, *history, file).message, "Файл экспорта\n" + file.string() + "\nуспешно сформирован");
}

TEST_F(ExportFileTest, UnwritableTargetFailsWithTheSystemsMessage) {
  // A path inside a missing folder fails without creating that folder. An empty path counts as a
  // cancelled choice.
  const ExportReport r = writeExport(*tables, *history, folder / "missing" / "out.cex");
  EXPECT_EQ(r.result, ExportResult::Failed);
  EXPECT_FALSE(r.message.empty());
  EXPECT_FALSE(fs::exists(folder / "missing"));
  EXPECT_EQ(writeExport(*tables, *history, "").result, ExportResult::Cancelled);
}

}  // namespace
}  // namespace tesselo
