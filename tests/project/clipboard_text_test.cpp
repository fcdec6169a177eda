/*
 * Tests the tab-separated clipboard text for sheets, parts and storehouse rows. The copy functions
 * write one line per marked row, or the current row for the storehouse. The paste functions append
 * rows through ProjectTables and report rowsAdded, failed, failedLine and failedField. Imported
 * parts carry their outlines through tables.clipboardOutlines, which copyParts fills and pasting
 * only reads. A paste stops at the first line it cannot take: it keeps the rows before that line,
 * discards the half-built row and sets the corrupted-format error status.
 */
#include "project/clipboard_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "project/project_tables.h"

namespace tesselo {
namespace {

class ClipboardTextTest : public ::testing::Test {
 protected:
  // Members are initialized in declaration order, and tables is declared last, so materials,
  // options and status already exist when it is given them.
  ClipboardTextTest() : tables(materials, options, status, std::filesystem::temp_directory_path()) {
    options.decimals = 1;  // pasted lengths are rounded to the project's decimals
    tables.fillFreshMaterialTable();
    tables.fillMaterialSelectors();
    // Outline numbers 1001, 2001, 3001, … in the order they are drawn.
    tables.setRandom([this](int) { return 1000 * ++draws; });
  }

  void addSheet(int material, double x, double y, double tl, double tb, int q, const std::string& note) {
    Table& m = tables.sheetTable;
    // currentMaterial is set before append, and the new row takes that material. That is why the
    // copied text in SheetsRoundTrip begins with 3 and 22.
    tables.currentMaterial = static_cast<std::uint8_t>(material);
    ASSERT_TRUE(m.append());
    m.setValue(SheetField::X, x);
    m.setValue(SheetField::Y, y);
    m.setValue(SheetField::TL, tl);
    m.setValue(SheetField::TB, tb);
    m.setValue(SheetField::Q, std::int64_t{q});
    m.setValue(SheetField::Note, note);
    m.post();
  }

  // A part with every field of the full layout set.
  void addPart(int material, double x, const std::string& note, const std::string& pd = "D", std::int64_t fold = 0) {
    Table& d = tables.partTable;
    tables.currentMaterial = static_cast<std::uint8_t>(material);
    ASSERT_TRUE(d.append());
    d.setValue(PartField::X, x);
    d.setValue(PartField::Y, 640.5);
    d.setValue(PartField::Q, std::int64_t{3});
    d.setValue(PartField::Rotation, std::int64_t{2});
    d.setValue(PartField::NameE, std::string("Иванов И.И."));
    d.setValue(PartField::EL, true);
    d.setValue(PartField::ET, false);
    d.setValue(PartField::SetZ, true);
    d.setValue(PartField::Zakaz, std::string("Z-17"));
    d.setValue(PartField::Note, note);
    d.setValue(PartField::PD, pd);
    // Fold is set only for PD "A" parts, the imported kind, whose Fold names a group in
    // outlineList. Other parts leave it empty.
    if (pd == "A") d.setValue(PartField::Fold, fold);
    d.setValue(PartField::NoteG, std::string("кухня"));
    // DateO is set as text so the table parses the dd.mm.yyyy form. The assertion catches a date
    // it refuses.
    ASSERT_TRUE(d.setText(PartField::DateO, "05.06.2026"));
    d.post();
  }

  static void markAll(Table& t) {
    // Rows are marked by id, not by position.
    for (int i = 0; i < t.rowCount(); ++i) t.setMarked(t.rowAt(i).id, true);
  }

  static std::vector<std::string> rowTexts(const Table& t, int row, std::initializer_list<int> fields) {
    std::vector<std::string> texts;
    for (int f : fields) texts.push_back(t.displayText(row, f));
    return texts;
  }

  // Builds a segment in outline group `outline` with the given width. kind defaults to '1'; 'b'
  // and 'E' appear below as other kinds.
  static OutlineSegment segment(std::int32_t outline, float width, char kind = '1') {
    OutlineSegment s;
    s.kind = kind;
    s.width() = width;
    s.outline = outline;
    return s;
  }

  // Every refused paste in these tests ends with this error status.
  void expectCorrupted() {
    EXPECT_EQ(status.text(), "Clipboard format is corrupted");
    EXPECT_EQ(status.kind(), StatusKind::Error);
  }

  // Counts calls to the random source, so the n-th outline number drawn is based on 1000 * n.
  int draws = 0;
  MaterialList materials;
  AppOptions options;
  StatusModel status;
  ProjectTables tables;
};

TEST_F(ClipboardTextTest, SheetsRoundTrip) {
  // Material 3 gets a kerf width of 2.5, which pasted rows of that material must show in their KW
  // column.
  tables.materialKerfTable.moveTo(3);
  tables.materialKerfTable.setValue(MaterialField::KW, 2.5);
  tables.materialKerfTable.post();
  addSheet(3, 3210, 2250.5, 10, 0, 4, "  Float  M1 ");
  addSheet(0, 100, 100, 0, 0, 1, "not copied");
  addSheet(22, 2550, 1605, 0, 15, 2, "Low-E");
  Table& m = tables.sheetTable;
  // The rows are marked in reverse order. The copy still writes them in table order, row 0 before
  // row 2, and skips the unmarked row 1.
  m.setMarked(m.rowAt(2).id, true);
  m.setMarked(m.rowAt(0).id, true);
  const std::string text = copySheets(tables);
  // Each line holds Num, X, Y, TL, TT, TR, TB, Q and Note and ends in CR LF. The note loses its
  // outer spaces but keeps the inner pair.
  EXPECT_EQ(text, "3\t3210\t2250.5\t10\t0\t0\t0\t4\tFloat  M1\r\n22\t2550\t1605\t0\t0\t0\t15\t2\tLow-E\r\n");

  const auto result = pasteSheets(tables, text);
  EXPECT_EQ(result.rowsAdded, 2);
  EXPECT_FALSE(result.failed);
  // The two pasted rows join the three existing ones as rows 3 and 4, copies of rows 0 and 2.
  ASSERT_EQ(m.rowCount(), 5);
  using namespace SheetField;
  const std::initializer_list<int> fields = {Num, Name, X, Y, TL, TT, TR, TB, Q, KW};
  EXPECT_EQ(rowTexts(m, 3, fields), rowTexts(m, 0, fields));
  EXPECT_EQ(rowTexts(m, 4, fields), rowTexts(m, 2, fields));
  EXPECT_EQ(m.displayText(3, Note), "Float M1");  // space runs shortened by the paste
  EXPECT_EQ(m.displayText(3, KW), "2.5");
  EXPECT_EQ(m.displayText(3, PT), "1");
  EXPECT_EQ(m.displayText(4, PT), "8");
  EXPECT_EQ(status.text(), "");
}

TEST_F(ClipboardTextTest, NothingMarkedCopiesNothingAndAnEmptyPasteAddsNothing) {
  addSheet(0, 100, 100, 0, 0, 1, "");
  EXPECT_EQ(copySheets(tables), "");
  EXPECT_EQ(copyPartsLite(tables), "");
  // A stale clipboard outline is put in first to show that copyParts clears the list even when
  // nothing is marked.
  tables.clipboardOutlines.push_back(segment(0, 1));
  EXPECT_EQ(copyParts(tables), "");
  EXPECT_TRUE(tables.clipboardOutlines.empty());
  // An empty paste adds no row and reports rowsAdded 0.
  EXPECT_EQ(pasteSheets(tables, "").rowsAdded, 0);
  EXPECT_EQ(tables.sheetTable.rowCount(), 1);
}

TEST_F(ClipboardTextTest, PartsRoundTripInBothLayouts) {
  addPart(5, 1450, "4-16-4");
  markAll(tables.partTable);
  const std::string full = copyParts(tables);
  // The full layout has sixteen fields: Num, X, Y, Q, Rotation, NameE, EL, ET, ER, EB, SetZ,
  // Zakaz, Note, PD, NoteG and DateO. Booleans are written as True or False, and the unset ER and
  // EB are empty.
  EXPECT_EQ(full, "5\t1450\t640.5\t3\t2\tИванов И.И.\tTrue\tFalse\t\t\tTrue\tZ-17\t4-16-4\tD\tкухня\t05.06.2026\r\n");
  const std::string lite = copyPartsLite(tables);
  // The lite layout keeps nine fields in a different order: Num, X, Y, Q, Note, NameE, Zakaz,
  // DateO and NoteG.
  EXPECT_EQ(lite, "5\t1450\t640.5\t3\t4-16-4\tИванов И.И.\tZ-17\t05.06.2026\tкухня\r\n");

  tables.partDefaults = {};  // pasted rows must not owe their values to the defaults
  EXPECT_EQ(pasteParts(tables, full).rowsAdded, 1);
  EXPECT_EQ(pastePartsLite(tables, lite).rowsAdded, 1);
  Table& d = tables.partTable;
  // Row 0 is the original, row 1 comes from the full text and row 2 from the lite text.
  ASSERT_EQ(d.rowCount(), 3);
  using namespace PartField;
  const std::initializer_list<int> all = {Num, Name, X, Y, Q, Rotation, NameE, EL, ET, ER, EB, SetZ, Zakaz, Note, PD, Fold, NoteG, DateO};
  EXPECT_EQ(rowTexts(d, 1, all), rowTexts(d, 0, all));
  const std::initializer_list<int> liteFields = {Num, Name, X, Y, Q, Note, NameE, Zakaz, DateO, NoteG};
  EXPECT_EQ(rowTexts(d, 2, liteFields), rowTexts(d, 0, liteFields));
}

TEST_F(ClipboardTextTest, ImportedPartPastedTwiceGetsTwoOutlines) {
  // Outline 55 has three segments and outline 66 has one. They are interleaved to show that the
  // copy gathers each group's segments in list order.
  tables.outlineList = {segment(55, 1, 'b'), segment(66, 9), segment(55, 2), segment(55, 3, 'E')};
  addPart(0, 500, "bracket.dxf", "A", 55);
  addPart(0, 600, "plain");
  addPart(0, 700, "other.dxf", "A", 66);
  markAll(tables.partTable);
  const std::string text = copyParts(tables);
  // copyParts renumbers the groups in the order of their parts: 55 becomes 0 and 66 becomes 1. The
  // plain part adds nothing, so the list holds 3 + 1 segments.
  ASSERT_EQ(tables.clipboardOutlines.size(), 4u);
  EXPECT_EQ(tables.clipboardOutlines[0], segment(0, 1, 'b'));
  EXPECT_EQ(tables.clipboardOutlines[2], segment(0, 3, 'E'));
  EXPECT_EQ(tables.clipboardOutlines[3], segment(1, 9));
  const OutlineList privateCopy = tables.clipboardOutlines;

  EXPECT_EQ(pasteParts(tables, text).rowsAdded, 3);
  EXPECT_EQ(pasteParts(tables, text).rowsAdded, 3);
  EXPECT_EQ(tables.clipboardOutlines, privateCopy);  // pasting never changes the private list

  const Table& d = tables.partTable;
  // Three original rows plus two pastes of three rows each give nine. Rows 3 and 5 are the first
  // paste's imported parts, and rows 6 and 8 are the second paste's.
  ASSERT_EQ(d.rowCount(), 9);
  // Drawn in paste order: 1001 and 2001 for the first paste, 3001 and 4001 for the second.
  const std::pair<int, std::int32_t> imported[] = {{3, 1001}, {5, 2001}, {6, 3001}, {8, 4001}};
  for (const auto& [row, fold] : imported) {
    EXPECT_EQ(d.displayText(row, PartField::PD), "A");
    EXPECT_EQ(d.displayText(row, PartField::Fold), std::to_string(fold));
    // For imported rows, NF is expected to match the pasted Note.
    EXPECT_EQ(d.displayText(row, PartField::NF), d.displayText(row, PartField::Note));
  }
  EXPECT_EQ(d.displayText(4, PartField::Fold), "");
  auto count = [&](std::int32_t fold) {
    return std::count_if(tables.outlineList.begin(), tables.outlineList.end(), [fold](const auto& s) { return s.outline == fold; });
  };
  // Group 0 held three segments and group 1 held one, so each paste adds 3 + 1 segments under
  // fresh numbers and the list grows from 4 to 12.
  EXPECT_EQ(count(1001), 3);
  EXPECT_EQ(count(2001), 1);
  EXPECT_EQ(count(3001), 3);
  EXPECT_EQ(count(4001), 1);
  EXPECT_EQ(tables.outlineList.size(), 4u + 8u);
}

TEST_F(ClipboardTextTest, StorehouseRowsOfAnotherMaterial) {
  // The storehouse shows one material at a time, and the rows appended here take material 4.
  tables.selectStoreMaterial(4);
  Table& s = tables.storehouseTable;
  for (double x : {1200.0, 800.0}) {
    ASSERT_TRUE(s.append());
    s.setValue(StoreField::X, x);
    s.setValue(StoreField::Y, 600.0);
    s.setValue(StoreField::Q, std::int64_t{5});
    s.setValue(StoreField::QM, std::int64_t{2});
    s.setValue(StoreField::N, std::string("rest"));
    s.post();
  }
  // With no mark, the copy takes only the current row, row 1, and writes it without a line end.
  s.clearMarks();
  s.moveTo(1);
  const std::string current = copyStorehouse(tables);
  EXPECT_EQ(current, "4\t800\t600\t5\t2\trest");
  markAll(s);
  const std::string both = copyStorehouse(tables);
  // Once rows are marked, each line ends in CR LF and the lines follow table order.
  EXPECT_EQ(both, "4\t1200\t600\t5\t2\trest\r\n" + current + "\r\n");

  tables.selectStoreMaterial(9);
  // Each pasted line's own material decides where its row goes, not the selected material 9.
  const auto result = pasteStorehouse(tables, both);
  EXPECT_EQ(result.rowsAdded, 2);
  EXPECT_TRUE(s.isEmpty());  // appended to material 4, not shown under material 9
  tables.selectStoreMaterial(4);
  ASSERT_EQ(s.rowCount(), 4);
  EXPECT_EQ(rowTexts(s, 3, {StoreField::X, StoreField::Q, StoreField::QM, StoreField::N}),
            (std::vector<std::string>{"800", "5", "2", "rest"}));

  // With material -1 selected, the paste is refused before any row is added. totalRowCount, which
  // also counts rows hidden by the material filter, stays at 4.
  tables.selectStoreMaterial(-1);
  const auto refused = pasteStorehouse(tables, both);
  EXPECT_TRUE(refused.appendRefused);
  EXPECT_EQ(refused.rowsAdded, 0);
  EXPECT_EQ(s.totalRowCount(), 4);
}

TEST_F(ClipboardTextTest, LineEnds) {
  // The last line needs no line end.
  EXPECT_EQ(pasteSheets(tables, "1\t100\t200\t0\t0\t0\t0\t1\ta\r\n2\t300\t400\t0\t0\t0\t0\t1\tb").rowsAdded, 2);
  // Row 1 comes from the second line, the one with no line end.
  EXPECT_EQ(tables.sheetTable.displayText(1, SheetField::X), "300");

  // CR LF, LF and CR each end one line: no line loses its first character
  // (material 12 stays 12), and an empty line between them is still refused.
  for (const char* end : {"\r\n", "\n", "\r"}) {
    // The table is cleared for each line-end style, so row indexes start at 0 again.
    tables.sheetTable.clear();
    const std::string e = end;
    const auto result = pasteSheets(tables, "0\t100\t1\t0\t0\t0\t0\t1\tfirst" + e + "12\t200\t2\t0\t0\t0\t0\t1\tsecond" + e +
                                                "3\t300\t3\t0\t0\t0\t0\t1\tthird" + e + e + "4\t400\t4\t0\t0\t0\t0\t1\tfourth" + e);
    EXPECT_EQ(result.rowsAdded, 3) << "line end " << static_cast<int>(e.back());
    EXPECT_EQ(result.failedLine, 4);
    ASSERT_EQ(tables.sheetTable.rowCount(), 3);
    EXPECT_EQ(tables.sheetTable.displayText(1, SheetField::Num), "12");
    EXPECT_EQ(tables.sheetTable.displayText(2, SheetField::Num), "3");
    EXPECT_EQ(tables.sheetTable.displayText(2, SheetField::Note), "third");
  }
  // Only the last pass's status is checked. Every pass stops on its empty line the same way.
  expectCorrupted();
}

TEST_F(ClipboardTextTest, CharactersOutsideWindows1251AreRefusedWithLineAndField) {
  const auto result = pasteSheets(tables, "0\t100\t1\t0\t0\t0\t0\t1\tЛист\n1\t200\t2\t0\t0\t0\t0\t1\tMüller\n");
  EXPECT_EQ(result.rowsAdded, 1);
  EXPECT_EQ(result.failedLine, 2);
  // Fields are numbered from 1, so the note, ninth in the sheet layout, is field 9.
  EXPECT_EQ(result.failedField, 9);
  ASSERT_EQ(tables.sheetTable.rowCount(), 1);
  EXPECT_EQ(tables.sheetTable.displayText(0, SheetField::Note), "Лист");
  EXPECT_EQ(tables.status().text(), "A character outside Windows-1251 cannot be stored: \"Müller\" (line 2, field 9)");
  EXPECT_EQ(tables.status().kind(), StatusKind::Error);
}

TEST_F(ClipboardTextTest, FieldsThatCannotBeTakenDiscardTheirRow) {
  const std::string goodSheet = "0\t100\t200\t0\t0\t0\t0\t1\tok\r\n";
  const std::string goodPart = "0\t100\t200\t1\t0\tc\tFalse\tFalse\tFalse\tFalse\tFalse\tz\tn\tD\tg\t01.02.2026\r\n";
  struct Case {
    const char* name;
    ClipboardLayout layout;
    std::string text;
    int failedField;
  } cases[] = {
      {"comma in a size", ClipboardLayout::Sheets, goodSheet + "0\t12,5\t200\t0\t0\t0\t0\t1\tx\r\n", 2},
      {"material beyond the selector", ClipboardLayout::Sheets, goodSheet + "25\t100\t200\t0\t0\t0\t0\t1\tx\r\n", 1},
      {"negative material", ClipboardLayout::Parts, goodPart + "-1\t100\r\n", 1},
      {"empty line", ClipboardLayout::Sheets, goodSheet + "\r\n" + goodSheet, 1},
      {"size beyond a float", ClipboardLayout::Sheets, goodSheet + "0\t1e40\t200\r\n", 2},
      {"fractional quantity", ClipboardLayout::Sheets, goodSheet + "0\t1\t2\t0\t0\t0\t0\t1.5\tx\r\n", 8},
      {"missing quantity", ClipboardLayout::Sheets, goodSheet + "0\t1\t2\t0\t0\t0\t0\r\n", 8},
      {"boolean the table refuses", ClipboardLayout::Parts,
       goodPart + "0\t100\t200\t1\t0\tc\tYes\tFalse\tFalse\tFalse\tFalse\tz\tn\tD\tg\t01.02.2026\r\n", 7},
      {"empty field 14", ClipboardLayout::Parts,
       goodPart + "0\t100\t200\t1\t0\tc\tFalse\tFalse\tFalse\tFalse\tFalse\tz\tn\t\tg\t01.02.2026\r\n", 14},
      {"date the table refuses", ClipboardLayout::Parts,
       goodPart + "0\t100\t200\t1\t0\tc\tFalse\tFalse\tFalse\tFalse\tFalse\tz\tn\tA\tg\t32.01.2026\r\n", 16},
      {"Lite text in the full layout", ClipboardLayout::Parts,
       goodPart + "0\t100\t200\t1\t4-16-4\tc\tz\t01.02.2026\tg\r\n", 5},
      {"storehouse material beyond the list", ClipboardLayout::Storehouse, "0\t1\t2\t1\t1\tn\r\n99\t1\t2\t1\t1\tn\r\n", 1},
  };
  // A storehouse material is selected because with -1 the storehouse paste is refused outright.
  tables.selectStoreMaterial(0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tables.sheetTable.clear();
    tables.partTable.clear();
    tables.storehouseTable.clear();
    tables.outlineList.clear();
    // One clipboard outline is offered so that an imported part (PD "A", as in the refused-date
    // case) takes an outline group before its row is discarded. The check below then shows the
    // outline goes with the row.
    tables.clipboardOutlines = {segment(0, 1)};
    // The status is cleared so that expectCorrupted checks this case's paste, not the previous
    // case's.
    status.showStatus("", StatusKind::None, 0);
    // pasteRows picks the sheet, part or storehouse parser according to the layout.
    const auto result = pasteRows(tables, c.layout, c.text);
    EXPECT_TRUE(result.failed);
    EXPECT_EQ(result.failedLine, 2);
    EXPECT_EQ(result.failedField, c.failedField);
    // Each case's first line is valid and stays. Only the second line's row is dropped, and no
    // table is left mid-edit.
    EXPECT_EQ(result.rowsAdded, 1);
    EXPECT_EQ(tables.sheetTable.totalRowCount() + tables.partTable.totalRowCount() + tables.storehouseTable.totalRowCount(), 1);
    EXPECT_FALSE(tables.sheetTable.isEditing() || tables.partTable.isEditing() || tables.storehouseTable.isEditing());
    EXPECT_TRUE(tables.outlineList.empty());  // a discarded imported part leaves no outline behind
    expectCorrupted();
  }
}

TEST_F(ClipboardTextTest, SpaceRunsAndCharactersOutsideTheCodePage) {
  // Runs of spaces shrink to one space, but a single leading or trailing space is kept.
  const auto result = pasteSheets(tables, "0\t100\t200\t0\t0\t0\t0\t1\t Лист   №1  \r\n");
  EXPECT_EQ(result.rowsAdded, 1);
  EXPECT_EQ(tables.sheetTable.displayText(0, SheetField::Note), " Лист №1 ");
  // Ω is outside Windows-1251, so the paste refuses the line rather than storing a replacement.
  EXPECT_TRUE(pasteSheets(tables, "0\t100\t200\t0\t0\t0\t0\t1\tΩ\r\n").failed);  // refused, not stored as "?"
  EXPECT_EQ(tables.sheetTable.rowCount(), 1);
  tables.sheetTable.setMarked(tables.sheetTable.rowAt(0).id, true);
  tables.sheetTable.moveTo(0);
  // The note is stored directly, without pasting, so it can hold a tab and Ω.
  tables.sheetTable.setValue(SheetField::Note, std::string("a\tb Ω"));
  tables.sheetTable.post();
  // The copy turns the tab into a space, since tabs separate fields, and writes ? for Ω.
  EXPECT_EQ(copySheets(tables), "0\t100\t200\t0\t0\t0\t0\t1\ta b ?\r\n");
}

}  // namespace
}  // namespace tesselo
