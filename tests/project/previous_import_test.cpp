/*
 * Checks the import of a previous project file: a run of fixed-size records where header records
 * named TesseloMaterial and TesseloDetail switch the rows that follow between the sheet table and
 * the part table. The fixture builds ProjectTables in a fresh temporary folder. The record helper
 * encodes one record with RecordWriter, and importBytes writes the file and runs
 * importPreviousProject on it. Each test then checks the returned counts and status, the status
 * line and the tables' display text.
 */
#include "project/previous_import.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <unistd.h>

#include "base/binary_io.h"
#include "project/project_tables.h"

namespace tesselo {
namespace {

namespace fs = std::filesystem;

// Each record fills PreviousRecord::size bytes, with 51-byte slots for the text and the note. The
// quantity is written low byte first, so 300 is stored as 0x2C then 0x01.
std::string record(const std::string& text, float x = 0, float y = 0, std::uint16_t q = 0, std::uint8_t rotation = 0,
                   const std::string& note = "") {
  RecordWriter w(PreviousRecord::size);
  w.str(PreviousRecord::text, 51, text);
  w.f32(PreviousRecord::x, x);
  w.f32(PreviousRecord::y, y);
  w.u8(PreviousRecord::quantity, static_cast<std::uint8_t>(q & 0xFF));
  w.u8(PreviousRecord::quantity + 1, static_cast<std::uint8_t>(q >> 8));
  w.u8(PreviousRecord::rotation, rotation);
  w.str(PreviousRecord::note, 51, note);
  return w.bytes();
}

class PreviousImportTest : public ::testing::Test {
 protected:
  // The tables are built in the constructor with a fresh material table and its selectors filled,
  // so every import sees the built-in materials. The folder name joins the process id and the test
  // name, so tests and parallel runs never share a folder.
  PreviousImportTest() {
    folder = fs::temp_directory_path() / ("tesselo_tes2_" + std::to_string(::getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    path = folder / "old.tes2";
    tables = std::make_unique<ProjectTables>(materials, options, status, folder);
    tables->fillFreshMaterialTable();
    tables->fillMaterialSelectors();
  }
  ~PreviousImportTest() override { fs::remove_all(folder); }

  PreviousImportResult importBytes(const std::string& bytes) {
    // A std::string written with << puts out all its bytes, zeros included, which the binary
    // records need.
    std::ofstream(path, std::ios::binary) << bytes;
    return importPreviousProject(*tables, path);
  }

  std::string addedMessage() const { return "Project is Added \"" + path.string() + "\" ."; }
  std::string destroyedMessage() const { return "File is Destroyed \"" + path.string() + "\". Input Data Error"; }
  std::string sheet(int row, int field) const { return tables->sheetTable.displayText(row, field); }
  std::string part(int row, int field) const { return tables->partTable.displayText(row, field); }

  fs::path folder;
  fs::path path;
  MaterialList materials;
  AppOptions options;
  StatusModel status;
  // Declared last, so tables is destroyed before the materials, options and status it was given.
  std::unique_ptr<ProjectTables> tables;
};

TEST_F(PreviousImportTest, SheetsAndPartsTakeTheCurrentMaterial) {
  // Material 7 is given a kerf width of 4 and made current. The later checks expect its name,
  // Kiefer, and its width on every imported row.
  tables->materialKerfTable.moveTo(7);
  tables->materialKerfTable.setValue(MaterialField::KW, 4.0);
  tables->materialKerfTable.post();
  tables->currentMaterial = 7;
  // In these expectations the quantity of the TesseloMaterial record, 2, comes back as decimals,
  // while the TesseloDetail-only file gives 0. Header text is matched with its surrounding blanks
  // ignored but its letter case kept.
  const std::string bytes = record("anything before a header", 1, 1, 1) +  // ignored
                            record("TesseloMaterial", 0, 0, 2) +
                            record("sheet", 2800.456f, 2070.004f, 3, 0, "  stock  ") +
                            record("  TesseloDetail "),  // surrounding blanks do not matter
      parts = record("part", 1200.125f, 800.5f, 12, 1, "4-16-4") + record("p", 10, 20, 1, 9, "") +
              record("tesselodetail", 5, 6, 2);  // not a header: a part
  const auto result = importBytes(bytes + parts);
  EXPECT_EQ(result.status, ImportStatus::Ok);
  EXPECT_EQ(result.sheetsAdded, 1);
  EXPECT_EQ(result.partsAdded, 3);
  EXPECT_EQ(result.decimals, 2);
  EXPECT_EQ(status.text(), addedMessage());
  EXPECT_EQ(status.kind(), StatusKind::Confirmation);

  ASSERT_EQ(tables->sheetTable.rowCount(), 1);
  EXPECT_EQ(sheet(0, SheetField::X), "2800.46");
  EXPECT_EQ(sheet(0, SheetField::Y), "2070");
  EXPECT_EQ(sheet(0, SheetField::Q), "3");
  EXPECT_EQ(sheet(0, SheetField::Note), "stock");
  EXPECT_EQ(sheet(0, SheetField::Num), "7");
  EXPECT_EQ(sheet(0, SheetField::Name), "Kiefer");
  EXPECT_EQ(sheet(0, SheetField::KW), "4");
  EXPECT_EQ(sheet(0, SheetField::Pr), "L");

  ASSERT_EQ(tables->partTable.rowCount(), 3);
  EXPECT_EQ(part(0, PartField::X), "1200.12");  // halves to even
  EXPECT_EQ(part(0, PartField::Y), "800.5");
  EXPECT_EQ(part(0, PartField::Q), "12");
  EXPECT_EQ(part(0, PartField::Rotation), "1");
  EXPECT_EQ(part(0, PartField::Note), "4-16-4");
  EXPECT_EQ(part(0, PartField::Name), "Kiefer");
  EXPECT_EQ(part(0, PartField::PD), "D");
  EXPECT_EQ(part(0, PartField::SetZ), "False");
  EXPECT_EQ(part(1, PartField::Rotation), "2");  // lowered when posted
  EXPECT_EQ(part(2, PartField::X), "5");
}

TEST_F(PreviousImportTest, OnlyAPartHeaderGivesWholeNumbers) {
  // Whole numbers are expected to round half to even: 800.5 gives 800, 801.5 gives 802, and 1200.6
  // gives 1201.
  const auto result = importBytes(record("TesseloDetail") + record("a", 1200.6f, 800.5f, 1) + record("b", 801.5f, 0.4f, 1));
  EXPECT_EQ(result.decimals, 0);
  EXPECT_EQ(part(0, PartField::X), "1201");
  EXPECT_EQ(part(0, PartField::Y), "800");
  EXPECT_EQ(part(1, PartField::X), "802");
  EXPECT_EQ(part(1, PartField::Y), "0");
  EXPECT_TRUE(tables->sheetTable.isEmpty());
}

TEST_F(PreviousImportTest, FileCutInsideARecordKeepsTheRowsBefore) {
  const std::string whole = record("TesseloMaterial", 0, 0, 1) + record("s", 1000, 500, 2) + record("s", 900, 400, 1);
  // Three whole records and a fourth cut at 100 bytes. The failure is counted from 1 as record 4,
  // and the two sheets read before it are kept.
  const auto result = importBytes(whole + record("s", 700, 300, 1).substr(0, 100));
  EXPECT_EQ(result.status, ImportStatus::BadData);
  EXPECT_EQ(result.failedRecord, 4u);
  EXPECT_EQ(tables->sheetTable.rowCount(), 2);
  EXPECT_EQ(status.text(), destroyedMessage());
  EXPECT_EQ(status.kind(), StatusKind::Error);
}

TEST_F(PreviousImportTest, SizeThatIsNotANumberEndsTheImport) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Either coordinate being NaN or infinite stops the import at that record, and the later record
  // is never added. The part table is cleared first so each pass counts afresh.
  for (const auto& bad : {record("s", nan, 1, 1), record("s", 1, inf, 1)}) {
    tables->partTable.clear();
    const auto result = importBytes(record("TesseloDetail") + record("ok", 10, 20, 1) + bad + record("later", 1, 2, 1));
    EXPECT_EQ(result.status, ImportStatus::BadData);
    EXPECT_EQ(result.failedRecord, 3u);
    EXPECT_EQ(tables->partTable.rowCount(), 1);
    EXPECT_EQ(status.text(), destroyedMessage());
  }
}

TEST_F(PreviousImportTest, LengthBytesBeyondTheRecordAreCutAtItsEnd) {
  std::string header = record("TesseloDetail");
  std::string data = record("", 100, 200, 1);
  // The first byte of both string slots is set to 255, more than either slot can hold. The rest of
  // the record is filled with 'n', so an unbounded read would run on into the next record.
  data[PreviousRecord::text] = static_cast<char>(255);
  data[PreviousRecord::note] = static_cast<char>(255);
  for (std::size_t i = PreviousRecord::note + 1; i < PreviousRecord::size; ++i) data[i] = 'n';
  // The next record's bytes must not be read into this one's note.
  const auto result = importBytes(header + data + record("q", 1, 1, 1, 0, "next"));
  EXPECT_EQ(result.status, ImportStatus::Ok);
  ASSERT_EQ(tables->partTable.rowCount(), 2);
  EXPECT_EQ(part(0, PartField::Note), std::string(50, 'n'));  // 51 bytes in the slot, the table keeps 50
  EXPECT_EQ(part(0, PartField::X), "100");
  EXPECT_EQ(part(1, PartField::Note), "next");
}

TEST_F(PreviousImportTest, MissingAndEmptyFiles) {
  // A missing file reports FileMissing with its own message. An empty file counts as a successful
  // import that adds nothing, with the message in the current language.
  const auto missing = importPreviousProject(*tables, folder / "none.tes2");
  EXPECT_EQ(missing.status, ImportStatus::FileMissing);
  EXPECT_EQ(status.text(), "File not Found \"" + (folder / "none.tes2").string() + "\". Input Data Error");

  tables->language = Language::Russian;
  const auto empty = importBytes("");
  EXPECT_EQ(empty.status, ImportStatus::Ok);
  EXPECT_EQ(status.text(), "Добавлена спецификация \"" + path.string() + "\" .");
  EXPECT_TRUE(tables->sheetTable.isEmpty() && tables->partTable.isEmpty());
}

}  // namespace
}  // namespace tesselo
