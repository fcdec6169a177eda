/*
 * Tests the saw program writer end to end. It covers rounding values to tenths, cut blocks built
 * from a sheet's CutLines and from indented parts, and letter strokes for part notes. It also
 * covers numbered .iso file names, the closing message, and writeSawPrograms turning a
 * LayoutHistory into files. Coordinates in the expected text are in tenths, so 10 appears as 100,
 * and expected lines end in CR LF. The fixture gives each file test its own temporary folder.
 */
#include "output/saw_program.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "base/binary_io.h"

namespace tesselo {
namespace {

namespace fs = std::filesystem;

// The flags are left, top, right and bottom. The top side lies at y and the bottom side at y + h,
// as the cut block test shows.
CutLine record(float x, float y, float w, float h, bool l, bool t, bool r, bool b) {
  return CutLine{x, y, w, h, l, t, r, b};
}

SheetPiece ownSheet(float x = 1000, float y = 500) {
  SheetPiece s;
  s.X = x;
  s.Y = y;
  s.UX = x;
  s.UY = y;
  s.InLayout = true;
  s.PartCount = 1;
  s.Copies = 1;
  return s;
}

PartPiece partAt(float posX, float posY, float x, float y, const char* noteG = "", int sheet = 0) {
  PartPiece d;
  d.X = x;
  d.Y = y;
  d.PosX = posX;
  d.PosY = posY;
  d.Placed = true;
  d.Sheet = sheet;
  d.NoteG = noteG;
  return d;
}

TEST(SawProgram, RoundsCutsHalfAwayFromZeroAndLettersHalfToEven) {
  struct Case {
    double value;
    std::int64_t cut;
    std::int64_t letter;
  };
  // Every value except 0 ends in .5 once multiplied by ten. For example, 1200.25 gives 12002.5,
  // which rounds away from zero to 12003 for cuts and to the even 12002 for letters. Likewise
  // -0.25 gives -3 against -2.
  for (const Case& c : {Case{1200.25, 12003, 12002}, Case{0.75, 8, 8}, Case{-0.25, -3, -2}, Case{0.25, 3, 2},
                        Case{1.75, 18, 18}, Case{-1200.25, -12003, -12002}, Case{0, 0, 0}}) {
    EXPECT_EQ(tenthsForCut(c.value), c.cut) << c.value;
    EXPECT_EQ(tenthsForLetter(c.value), c.letter) << c.value;
  }
}

TEST(SawProgram, OneCutWithTheTwoSwitches) {
  struct Case {
    bool g09;
    bool m02;
    const char* text;
  };
  for (const Case& c : {Case{false, false, "G00 X12003 Y0\r\nG01 Y25000\r\nM03\r\nM04\r\n"},
                        Case{true, false, "G00 X12003 Y0\r\nG01 G09 Y25000\r\nM03\r\nM04\r\n"},
                        Case{false, true, "G00 X12003 Y0\r\nG01 Y25000\r\nM02\r\nM03\r\nM04\r\n"},
                        Case{true, true, "G00 X12003 Y0\r\nG01 G09 Y25000\r\nM02\r\nM03\r\nM04\r\n"}}) {
    SheetPiece sheet = ownSheet(3000, 2500);
    // A vertical cut at x 1200.25 over the full height 2500 becomes X12003 and Y25000.
    sheet.CutLines = {record(1200.25f, 0, 0, 2500, true, false, false, false)};
    AppOptions options;
    options.genG09 = c.g09;
    options.genM02 = c.m02;
    // genG09 adds G09 to the feed move, and genM02 puts M02 before the closing M03/M04 pair.
    EXPECT_EQ(sawProgramText(sheet, 0, {}, options), c.text) << c.g09 << c.m02;
  }
}

TEST(SawProgram, CutBlockWritesEveryFlaggedSideInOrderOfY) {
  SheetPiece sheet = ownSheet();
  sheet.CutLines = {record(10, 20, 30, 40, true, true, true, true), record(0, 5, 100, 0, false, true, false, false)};
  AppOptions options;
  // The horizontal record at y 5 sorts ahead of the box at y 20. The box then writes its left,
  // top, right and bottom sides; for example, the left side runs from (10, 20) to (10, 60).
  EXPECT_EQ(cutBlock(sheet, 0, {}, options),
            "G00 X0 Y50\r\nG01 X1000\r\n"
            "G00 X100 Y200\r\nG01 Y600\r\n"
            "G00 X100 Y200\r\nG01 X400\r\n"
            "G00 X400 Y200\r\nG01 Y600\r\n"
            "G00 X100 Y600\r\nG01 X400\r\n");
  // The list itself is left sorted by y.
  EXPECT_FLOAT_EQ(sheet.CutLines[0].Y, 5);
}

TEST(SawProgram, IndentedPartsAreTracedInsideTheirIndent) {
  AppOptions options;
  options.indent = 5;
  options.genG09 = true;
  SheetPiece sheet = ownSheet();
  PartPiece flat = partAt(10.25f, 20, 110, 60);
  flat.SetZ = true;
  PartPiece turned = partAt(200, 0, 110, 60);
  turned.SetZ = true;
  turned.Rotated = true;
  PartPiece plain = partAt(400, 0, 100, 50);
  PartPiece elsewhere = flat;
  elsewhere.Sheet = 1;
  // flat is traced 5 inside its edges. Its x runs from 10.25 + 5 to 10.25 + 110 - 5, which gives
  // 152.5 and 1152.5, rounded away from zero to 153 and 1153; its y runs from 25 to 75. turned
  // spans 60 across and 110 up, so x runs 205 to 255 and y runs 5 to 105. plain has no SetZ and
  // elsewhere lies on sheet 1, so neither is traced.
  EXPECT_EQ(cutBlock(sheet, 0, {flat, turned, plain, elsewhere}, options),
            "G00 X153 Y250\r\nG01 G09 X1153\r\nG01 G09 Y750\r\nG01 G09 X153\r\nG01 G09 Y250\r\n"
            "G00 X2050 Y50\r\nG01 G09 X2550\r\nG01 G09 Y1050\r\nG01 G09 X2050\r\nG01 G09 Y50\r\n");
  // Indented parts alone still give a cut block, closed by M02 when asked.
  options.genM02 = true;
  EXPECT_EQ(sawProgramText(sheet, 0, {turned}, options),
            "G00 X2050 Y50\r\nG01 G09 X2550\r\nG01 G09 Y1050\r\nG01 G09 X2050\r\nG01 G09 Y50\r\nM02\r\nM03\r\nM04\r\n");
}

TEST(SawProgram, LetterStrokes) {
  // glyph takes its origin in tenths and adds fixed offsets. For А at (1000, 3000), the strokes
  // run in x from 1200 to 1500 and in y from 2800 down to 2300, which is 200 to 700 below the
  // origin. The last stroke has no line end; callers add it.
  EXPECT_EQ(glyph(1000, 3000, U'А'),
            "G00 X1200 Y2300\r\nG01 X1350 Y2800\r\nG01 X1500 Y2300\r\nG00 X1260 Y2500\r\nG01 X1440");
  EXPECT_EQ(glyph(1400, 3000, U'Б'),
            "G00 X1900 Y2800\r\nG01 X1600\r\nG01 Y2300\r\nG01 X1900\r\nG01 Y2600\r\nG01 X1600");
  EXPECT_EQ(glyph(0, 0, U'Д'), "G00 X200 Y-700\r\nG01 X350 Y-200\r\nG01 X500 Y-700\r\nG00 X150\r\nG01 X550");
  EXPECT_EQ(glyph(-100, 50, U'Я'),
            "G00 X400 Y-650\r\nG01 Y-150\r\nG01 X100\r\nG01 Y-450\r\nG01 X400\r\nG01 X100 Y-650");
  // Letters outside the drawn set give an empty string, and so do lower case, Latin letters,
  // digits and space.
  for (char32_t none : {U'Й', U'Ц', U'Щ', U'Ъ', U'Ы', U'Ь', U'Э', U'Ё', U'а', U'A', U'1', U' '}) {
    EXPECT_EQ(glyph(0, 0, none), "") << static_cast<std::uint32_t>(none);
  }
}

TEST(SawProgram, PartsAreLetteredFromTheirEdgeWithTheLargerY) {
  AppOptions options;
  SheetPiece sheet = ownSheet();
  // The part at x 100 with height 300 puts its first letter at (1000, 3000) in tenths, on its top
  // edge. The second letter starts 400 tenths further along x.
  const std::string a = glyph(1000, 3000, U'А');
  const std::string b = glyph(1400, 3000, U'Б');
  // Two letters; a third is not written.
  EXPECT_EQ(sawProgramText(sheet, 0, {partAt(100, 0, 500, 300, "АБВ")}, options),
            "M03\r\n" + a + "\r\n" + b + "\r\nM04\r\n");
  // A turned part's X runs along y.
  EXPECT_EQ(sawProgramText(sheet, 0, {partAt(100, 0, 300, 500, "А")}, options),
            "M03\r\n" + glyph(1000, 5000, U'А') + "\r\nM04\r\n");
  PartPiece turned = partAt(100, 0, 300, 500, "А");
  turned.Rotated = true;
  // Turned, the 300 x 500 part spans only 300 in y, so its letter sits at y 3000, as for the first
  // part.
  EXPECT_EQ(sawProgramText(sheet, 0, {turned}, options), "M03\r\n" + a + "\r\nM04\r\n");
  // Letter positions round halves to even: 0.25 -> 2 tenths.
  EXPECT_EQ(sawProgramText(sheet, 0, {partAt(0.25f, 0, 10, 0.25f, "Г")}, options),
            "M03\r\n" + glyph(2, 2, U'Г') + "\r\nM04\r\n");
  // A letter without strokes leaves an empty line; no note, no line.
  EXPECT_EQ(sawProgramText(sheet, 0, {partAt(0, 0, 10, 10, "Ц"), partAt(0, 0, 10, 10, "")}, options),
            "M03\r\n\r\nM04\r\n");
  // Unplaced parts and parts of other sheets are not lettered.
  PartPiece unplaced = partAt(0, 0, 10, 10, "А");
  unplaced.Placed = false;
  EXPECT_EQ(sawProgramText(sheet, 0, {unplaced, partAt(0, 0, 10, 10, "А", 1)}, options), "M03\r\nM04\r\n");
}

TEST(SawProgram, FileNamesAreNumberedWithAtLeastTwoDigits) {
  // Surrounding spaces are trimmed and the number is padded to two digits. An existing .iso ending
  // is kept and a second one is added.
  EXPECT_EQ(sawProgramFileName("  /jobs/glass ", 0), "/jobs/glass00.iso");
  EXPECT_EQ(sawProgramFileName("glass.iso", 1), "glass.iso01.iso");
  EXPECT_EQ(sawProgramFileName("glass", 10), "glass10.iso");
  EXPECT_EQ(sawProgramFileName("glass", 100), "glass100.iso");
}

TEST(SawProgram, ClosingMessage) {
  EXPECT_EQ(sawProgramsMessage({"a00.iso"}, Language::English), "File\na00.iso\nis successfully create");
  EXPECT_EQ(sawProgramsMessage({"a00.iso", "a01.iso"}, Language::Russian),
            "Файлы\na00.iso\na01.iso\nуспешно сформированы");
  EXPECT_EQ(sawProgramsMessage({}, Language::English), "Files\n\nare successfully create");
  std::vector<std::string> many;
  for (int i = 0; i < 102; ++i) many.push_back(sawProgramFileName("a", i));
  const std::string text = sawProgramsMessage(many, Language::English);
  // 102 names are given. The list stops after a100.iso, and an ellipsis line stands for the rest.
  EXPECT_NE(text.find("a100.iso\n...\nare"), std::string::npos);
  EXPECT_EQ(text.find("a101.iso"), std::string::npos);
}

class SawProgramFiles : public ::testing::Test {
 protected:
  SawProgramFiles() {
    // The process id and a per-process counter keep apart the folders of parallel runs and of
    // successive tests.
    static int counter = 0;
    folder =
        fs::temp_directory_path() / ("tesselo_saw_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    fs::create_directories(folder);

    // Material 0: an own layout and a repeat of it; material 1 not active;
    // material 2: one own layout.
    HistoryEntry& e = history.entry(3);
    e.reset(3);
    e.sheets[0] = {ownSheet(), ownSheet()};
    // The repeat has no parts and no copies and points back to sheet 0 through CopyOf, and the
    // tests expect no file for it.
    e.sheets[0][0].Copies = 2;
    e.sheets[0][1].PartCount = 0;
    e.sheets[0][1].Copies = 0;
    e.sheets[0][1].CopyOf = 0;
    e.parts[0] = {partAt(0, 0, 300, 200, "А"), partAt(-1, -1, 300, 200, "А", 1)};
    e.sheets[1] = {ownSheet()};
    e.parts[1] = {partAt(0, 0, 300, 200)};
    e.sheets[2] = {ownSheet()};
    e.sheets[2][0].CutLines = {record(1, 1, 1, 1, true, true, true, true)};  // stale: derived again
    e.parts[2] = {partAt(0, 0, 300, 200)};
    e.active = {true, false, true};
    // Material 0 is cut with a kerf of 4 and material 2 with none, which explains the expected cut
    // positions 304 and 300.
    history.kerfOf = {4, 4, 0};
    history.shownMark = 3;
  }
  ~SawProgramFiles() override {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

  std::string base() const { return (folder / "glass").string(); }

  fs::path folder;
  LayoutHistory history;
  AppOptions options;
};

TEST_F(SawProgramFiles, OneFilePerOwnLayout) {
  // The spaces around the path are trimmed. Material 0 gives file 00, material 1 is inactive, and
  // material 2 gives 01.
  const SawProgramResult result = writeSawPrograms(history, options, " " + base() + " ");
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.files, (std::vector<std::string>{base() + "00.iso", base() + "01.iso"}));
  EXPECT_FALSE(fs::exists(base() + "02.iso"));

  const FileContent first = readWholeFile(base() + "00.iso");
  ASSERT_EQ(first.status, FileReadStatus::Ok);
  EXPECT_EQ(first.bytes,
            "G00 X3040 Y0\r\nG01 Y5000\r\nG00 X0 Y2040\r\nG01 X3040\r\nM03\r\n" + glyph(0, 2000, U'А') + "\r\nM04\r\n");
  const FileContent second = readWholeFile(base() + "01.iso");
  ASSERT_EQ(second.status, FileReadStatus::Ok);
  EXPECT_EQ(second.bytes, "G00 X3000 Y0\r\nG01 Y5000\r\nG00 X0 Y2000\r\nG01 X3000\r\nM03\r\nM04\r\n");
  // CutLines for material 2 are derived again, replacing the stale record: 500 for the vertical
  // cut plus 300 for the horizontal cut gives 800.
  EXPECT_FLOAT_EQ(history.shown().sheets[2][0].CutLength, 800);
}

TEST_F(SawProgramFiles, AFileThatCannotBeWrittenStopsTheCommand) {
  fs::create_directory(base() + "01.iso");  // a folder where the second file should go
  const SawProgramResult result = writeSawPrograms(history, options, base());
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.failedFile, base() + "01.iso");
  EXPECT_FALSE(result.error.empty());
  // Writing stops at the first failure, and files already written stay listed and on disk.
  EXPECT_EQ(result.files, (std::vector<std::string>{base() + "00.iso"}));
  EXPECT_TRUE(fs::is_regular_file(base() + "00.iso"));

  // A missing parent folder is not created, so the very first file already fails.
  const SawProgramResult nowhere = writeSawPrograms(history, options, (folder / "missing" / "glass").string());
  EXPECT_FALSE(nowhere.ok);
  EXPECT_TRUE(nowhere.files.empty());
}

}  // namespace
}  // namespace tesselo
