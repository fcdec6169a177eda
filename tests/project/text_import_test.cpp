/*
 * Drives importTextFile end to end: each test writes a file into its own temporary folder, imports
 * it into ProjectTables and checks the sheet and part tables, the returned TextImportResult and
 * the StatusModel message. The fixture fills the material table and selectors before any import,
 * because imported rows take their material names from them. importLines writes Windows-1251 text
 * with CR LF line ends, while importBytes writes raw bytes for binary input. Rows are read only
 * after an exact [Material] or [Detail] line; material lines split at spaces, detail lines at the
 * bullet, and the first field that fails ends the import.
 */
#include "project/text_import.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "base/codec.h"
#include "project/project_tables.h"

namespace tesselo {
namespace {

namespace fs = std::filesystem;

class TextImportTest : public ::testing::Test {
 protected:
  TextImportTest() {
    // The folder name joins the process id and the test name, so concurrent runs and different
    // tests use different folders; removing it first starts each test from an empty folder even if
    // an earlier run left files there.
    folder = fs::temp_directory_path() / ("tesselo_tc3_" + std::to_string(::getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    // Tests change options and read status after this point and the import sees both, so these
    // members are shared with tables; tables is declared after them and is therefore destroyed
    // first.
    tables = std::make_unique<ProjectTables>(materials, options, status, folder);
    // Material numbers in the lines resolve through the table and selectors filled here, for
    // example 23 to Gray.
    tables->fillFreshMaterialTable();
    tables->fillMaterialSelectors();
  }
  ~TextImportTest() override { fs::remove_all(folder); }

  // Writes `utf8` as a Windows-1251 file with CR LF line ends and imports it.
  TextImportResult importLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += toCp1251(line) + "\r\n";
    return importBytes(text);
  }

  TextImportResult importBytes(const std::string& bytes) {
    path = folder / "import.tc3";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // importTextFile opens the file.
    std::ofstream(path, std::ios::binary) << bytes;
    return importTextFile(*tables, path);
  }

  // The expected English error text is built from the path of the last importBytes call, so it
  // only matches after an import through the fixture.
  std::string destroyedMessage() const { return "File is Destroyed \"" + path.string() + "\". Input Data Error"; }

  // Both helpers read display text, so sizes appear already rounded and formatted.
  std::string sheet(int row, int field) const { return tables->sheetTable.displayText(row, field); }
  std::string part(int row, int field) const { return tables->partTable.displayText(row, field); }

  fs::path folder;
  fs::path path;
  MaterialList materials;  // the 25 built-in materials
  AppOptions options;
  StatusModel status;
  std::unique_ptr<ProjectTables> tables;
};

TEST_F(TextImportTest, SheetLines) {
  // Row 22 of the kerf table gets KW 3.5, which the second case, material 23, is expected to copy;
  // currentMaterial 4 is what a line without a material number falls back to.
  tables->materialKerfTable.moveTo(22);
  tables->materialKerfTable.setValue(MaterialField::KW, 3.5);
  tables->materialKerfTable.post();
  tables->currentMaterial = 4;
  struct Case {
    std::string line;
    const char* x;
    const char* y;
    const char* num;
    const char* name;
    const char* q;
    const char* trims;  // TL TT TR TB
    const char* pt;
    const char* note;
    const char* kw;
  } cases[] = {
      {"2800  2070 1 3", "2800", "2070", "0", "Bkwalnut", "3", "0 0 0 0", "0", "", "0"},
      {"3210 2250 23 10 x 10 0 5 20 Float 4 mm extra", "3210", "2250", "22", "Gray", "10", "10 0 5 20", "13",
       "Float 4 mm ", "3.5"},
      {"1000 500 2 1 0 0 0 0 0 first second", "1000", "500", "1", "Brett", "1", "0 0 0 0", "0", "first second ", "0"},
      // A separator at the end adds no field: the row keeps the current material.
      {"1000 500 ", "1000", "500", "4", "Eichesil", "1", "0 0 0 0", "0", "", "0"},
      {"1000.4 500.6 25", "1000", "501", "24", "Blue", "1", "0 0 0 0", "0", "", "0"},
  };
  // Material numbers in a line are 1-based while Num is 0-based: 1 gives 0, 2 gives 1, 23 gives 22
  // and 25 gives 24, whereas a missing number takes currentMaterial 4 as it is. With no decimals,
  // 1000.4 and 500.6 round to 1000 and 501. The note joins the words after the trims, each
  // followed by a space, and in the second case the fourth word, extra, is left out.
  std::vector<std::string> lines = {"[Material]"};
  for (const auto& c : cases) lines.push_back(c.line);
  const auto result = importLines(lines);
  // sheetsAdded counts all five rows, and an empty status text means no message was shown.
  EXPECT_EQ(result.status, ImportStatus::Ok);
  EXPECT_EQ(result.sheetsAdded, 5);
  EXPECT_EQ(status.text(), "");
  ASSERT_EQ(tables->sheetTable.rowCount(), 5);
  for (int i = 0; i < 5; ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.line);
    EXPECT_EQ(sheet(i, SheetField::X), c.x);
    EXPECT_EQ(sheet(i, SheetField::Y), c.y);
    EXPECT_EQ(sheet(i, SheetField::Num), c.num);
    EXPECT_EQ(sheet(i, SheetField::Name), c.name);
    EXPECT_EQ(sheet(i, SheetField::Q), c.q);
    EXPECT_EQ(sheet(i, SheetField::TL) + " " + sheet(i, SheetField::TT) + " " + sheet(i, SheetField::TR) + " " +
                  sheet(i, SheetField::TB),
              c.trims);
    EXPECT_EQ(sheet(i, SheetField::PT), c.pt);
    EXPECT_EQ(sheet(i, SheetField::Note), c.note);
    EXPECT_EQ(sheet(i, SheetField::KW), c.kw);
    EXPECT_EQ(sheet(i, SheetField::NC), std::to_string(i + 1));
  }
}

TEST_F(TextImportTest, SizesAreRoundedToTheProjectDecimalsHalvesToEven) {
  // The option is changed after the tables exist and the import still uses it: with one decimal,
  // 1000.25 and 2.25 go down to the even digit (1000.2, 2.2) while 500.35 goes up to 500.4.
  options.decimals = 1;
  importLines({"[Material]", "1000.25 500.35 1 1 0 2.25 0 0 0"});
  EXPECT_EQ(sheet(0, SheetField::X), "1000.2");
  EXPECT_EQ(sheet(0, SheetField::Y), "500.4");
  EXPECT_EQ(sheet(0, SheetField::TL), "2.2");
}

TEST_F(TextImportTest, PartLinesSplitAtTheBullet) {
  // These new-row values supply the customer for a line that has no such field, as row 2 shows
  // below.
  tables->partDefaults = {1, "Default customer", "Z-0", "01.01.2026", "4-16-4"};
  const auto result = importLines({
      "[Detail]",
      "1200•800•23•2•1•ООО Окна  Плюс•Z-101•10.03.2026•4-10-4-10-4•кухня•ignored",
      "600•450•2•1•7••Z-102•11.03.2026•4-16-4•",  // empty customer, trailing bullet, rotation 7
      "700•300",                                   // the rest from the new-row values
      "500•400•1•1•0•A•B• •x",                     // a blank date is no date
  });
  // Trace of the first line: material 23 becomes Num 22 and name Gray, the double space inside the
  // customer name is collapsed to one, the eleventh field is dropped, and the imported part
  // displays PD as D.
  EXPECT_EQ(result.status, ImportStatus::Ok);
  ASSERT_EQ(tables->partTable.rowCount(), 4);
  EXPECT_EQ(part(0, PartField::X), "1200");
  EXPECT_EQ(part(0, PartField::Y), "800");
  EXPECT_EQ(part(0, PartField::Num), "22");
  EXPECT_EQ(part(0, PartField::Name), "Gray");
  EXPECT_EQ(part(0, PartField::Q), "2");
  EXPECT_EQ(part(0, PartField::Rotation), "1");
  EXPECT_EQ(part(0, PartField::NameE), "ООО Окна Плюс");
  EXPECT_EQ(part(0, PartField::Zakaz), "Z-101");
  EXPECT_EQ(part(0, PartField::DateO), "10.03.2026");
  EXPECT_EQ(part(0, PartField::Note), "4-10-4-10-4");
  EXPECT_EQ(part(0, PartField::NoteG), "кухня");
  EXPECT_EQ(part(0, PartField::PD), "D");

  // Row 1's customer field is present but empty, so it stays empty instead of taking the default
  // customer that row 2, whose line has no such field, receives.
  EXPECT_EQ(part(1, PartField::NameE), "");
  EXPECT_EQ(part(1, PartField::Rotation), "2");
  EXPECT_EQ(part(1, PartField::NoteG), "");

  // A short line keeps what the last posted part left as defaults.
  EXPECT_EQ(part(2, PartField::X), "700");
  EXPECT_EQ(part(2, PartField::Num), "0");
  EXPECT_EQ(part(2, PartField::Rotation), "2");
  EXPECT_EQ(part(2, PartField::Zakaz), "Z-102");
  EXPECT_EQ(part(2, PartField::DateO), "11.03.2026");
  EXPECT_EQ(part(2, PartField::NameE), "Default customer");

  // The ninth field, x, still lands in Note although the date before it was blank.
  EXPECT_EQ(part(3, PartField::DateO), "");
  EXPECT_EQ(part(3, PartField::Note), "x");
}

TEST_F(TextImportTest, SectionsAndLinesThatAreNoRows) {
  const auto result = importLines({
      "2800 2070 1 1",  // before any section
      "[detail]",       // not a section line: case matters
      "",
      "[Material]",
      "   ",  // shortened to one space: a row whose X is empty
  });
  EXPECT_EQ(result.status, ImportStatus::BadData);
  EXPECT_EQ(result.failedLine, 5);
  EXPECT_EQ(tables->sheetTable.rowCount(), 1);
  EXPECT_TRUE(tables->partTable.isEmpty());

  // The tables and status are reset by hand because both halves of this test share the fixture.
  tables->sheetTable.clear();
  status.showStatus("", StatusKind::None, 0);
  // No line here is an exact section header, so none becomes a row, and the result is still Ok
  // with no message.
  const auto none = importLines({"2800 2070 1 1", "1200•800•1•1", "Material"});
  EXPECT_EQ(none.status, ImportStatus::Ok);
  EXPECT_EQ(none.sheetsAdded + none.partsAdded, 0);
  EXPECT_TRUE(tables->sheetTable.isEmpty());
  EXPECT_EQ(status.text(), "");
}

TEST_F(TextImportTest, FirstFieldThatCannotBeConvertedEndsTheImport) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    int failedLine;
    int failedField;
    int sheets;
    int parts;
  } cases[] = {
      {"part line with spaces", {"[Detail]", "1200•800•1•1", "1200 800 1 1", "900•700"}, 3, 1, 0, 2},
      {"section line with a space", {"[Material]", "[Material] ", "2800 2070 1 1"}, 2, 1, 1, 0},
      {"material 0", {"[Material]", "2800 2070 0 1"}, 2, 3, 1, 0},
      {"material beyond the list", {"[Material]", "2800 2070 26 1"}, 2, 3, 1, 0},
      {"comma in a size", {"[Detail]", "12,5•800"}, 2, 1, 0, 1},
      {"size beyond a float", {"[Material]", "1e39 2070"}, 2, 1, 1, 0},
      {"quantity beyond 32 bits", {"[Detail]", "100•200•1•99999999999"}, 2, 4, 0, 1},
      {"fractional quantity", {"[Material]", "100 200 1 2.5"}, 2, 4, 1, 0},
      {"impossible date", {"[Detail]", "100•200•1•1•0•c•o•31.02.2026"}, 2, 8, 0, 1},
      {"trim not a number", {"[Material]", "100 200 1 1 0 10 x"}, 2, 7, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from empty tables and a blank status, so the expected counts and message
    // belong to that case alone.
    tables->sheetTable.clear();
    tables->partTable.clear();
    status.showStatus("", StatusKind::None, 0);
    const auto result = importLines(c.lines);
    EXPECT_EQ(result.status, ImportStatus::BadData);
    EXPECT_EQ(result.failedLine, c.failedLine);
    EXPECT_EQ(result.failedField, c.failedField);
    EXPECT_EQ(tables->sheetTable.rowCount(), c.sheets);
    EXPECT_EQ(tables->partTable.rowCount(), c.parts);
    EXPECT_EQ(status.text(), destroyedMessage());
    EXPECT_EQ(status.kind(), StatusKind::Error);
    // After a failure neither table is still being edited, even though the failing row was kept.
    EXPECT_FALSE(tables->sheetTable.isEditing() || tables->partTable.isEditing());
  }
}

TEST_F(TextImportTest, FailingRowKeepsTheFieldsBeforeTheFailure) {
  // With the Russian language the same corrupted-file message is given in Russian.
  tables->language = Language::Russian;
  // The fields before field 7 are stored before bad fails: X 3000, material 3 (Cherry), quantity 4
  // and TL 15, while TR, which comes after the failure, keeps 0.
  importLines({"[Material]", "1000 500 1 2", "3000 2000 3 4 0 15 bad 20 20"});
  ASSERT_EQ(tables->sheetTable.rowCount(), 2);
  EXPECT_EQ(sheet(1, SheetField::X), "3000");
  EXPECT_EQ(sheet(1, SheetField::Name), "Cherry");
  EXPECT_EQ(sheet(1, SheetField::Q), "4");
  EXPECT_EQ(sheet(1, SheetField::TL), "15");
  EXPECT_EQ(sheet(1, SheetField::TR), "0");
  EXPECT_EQ(sheet(1, SheetField::PT), "1");  // the mask matches the trims the row kept
  EXPECT_EQ(status.text(), "Разрушен файл \"" + path.string() + "\". Ошибка в исходных данных");
}

TEST_F(TextImportTest, MissingFileAndBinaryJunk) {
  // A path that does not exist gives FileMissing and a not-found message instead of the
  // corrupted-file one.
  const auto missing = importTextFile(*tables, folder / "none.tc3");
  EXPECT_EQ(missing.status, ImportStatus::FileMissing);
  EXPECT_EQ(status.text(), "File not Found \"" + (folder / "none.tc3").string() + "\". Input Data Error");

  std::string junk = "[Detail]\r\n";
  // 4096 generated bytes follow a valid [Detail] header; the import stops at the first unusable
  // field and keeps the one row it had opened.
  for (int i = 0; i < 4096; ++i) junk.push_back(static_cast<char>((i * 131 + 7) % 256));
  const auto result = importBytes(junk);
  EXPECT_EQ(result.status, ImportStatus::BadData);
  EXPECT_EQ(tables->partTable.rowCount(), 1);
  EXPECT_EQ(status.text(), destroyedMessage());
}

TEST_F(TextImportTest, DemonstrationFileImportsTwice) {
  // TESSELO_EXAMPLES is a compile-time macro; the second import appends to the first instead of
  // replacing it, so the totals double to 8 sheets and 60 parts.
  const fs::path demo = fs::path(TESSELO_EXAMPLES) / "demo.tc3";
  for (int round = 1; round <= 2; ++round) {
    const auto result = importTextFile(*tables, demo);
    ASSERT_EQ(result.status, ImportStatus::Ok) << status.text();
    EXPECT_EQ(result.sheetsAdded, 4);
    EXPECT_EQ(result.partsAdded, 30);
  }
  EXPECT_EQ(tables->sheetTable.rowCount(), 8);
  EXPECT_EQ(tables->partTable.rowCount(), 60);
  EXPECT_EQ(status.text(), "");

  EXPECT_EQ(sheet(0, SheetField::X), "3210");
  EXPECT_EQ(sheet(0, SheetField::Y), "2250");
  EXPECT_EQ(sheet(0, SheetField::Name), "Gray");
  EXPECT_EQ(sheet(0, SheetField::Q), "10");
  EXPECT_EQ(sheet(0, SheetField::PT), "15");
  EXPECT_EQ(sheet(0, SheetField::Note), "Float M1 4mm ");
  EXPECT_EQ(sheet(1, SheetField::Name), "Silver");

  EXPECT_EQ(part(0, PartField::X), "1200");
  EXPECT_EQ(part(0, PartField::Y), "800");
  EXPECT_EQ(part(0, PartField::Name), "Gray");
  EXPECT_EQ(part(0, PartField::NameE), "ООО Окна Плюс");
  EXPECT_EQ(part(0, PartField::Zakaz), "Z-101");
  EXPECT_EQ(part(0, PartField::DateO), "10.03.2026");
  EXPECT_EQ(part(0, PartField::Note), "4-16-4");
  EXPECT_EQ(part(0, PartField::NoteG), "кухня");
  EXPECT_EQ(part(3, PartField::Note), "4-10-4-10-4");
  EXPECT_EQ(part(30, PartField::X), "1200");  // the second import starts over
}

}  // namespace
}  // namespace tesselo
