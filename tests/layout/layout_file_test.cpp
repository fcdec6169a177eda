/*
 * Round-trips layouts through the layout file and the kerf file saved beside it. encodeLayout
 * writes fixed-size records, each with a kind byte at offset 101, and parseLayout and
 * restoreLayout read them back. saveLayout writes a .sl3 layout and a .kw3 kerf file and reports
 * through the StatusModel. The Bytes helper reads and writes little-endian fields by explicit
 * offset, and sampleLayout gives each stored field a distinct value. The LayoutFileTest fixture
 * owns a fresh temporary folder, the material tables and a LayoutHistory, which showLayout fills
 * the way a finished run does.
 */
#include "layout/layout_file.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <unistd.h>

#include "../engine/job_builder.h"
#include "base/binary_io.h"
#include "base/codec.h"
#include "base/pair_save.h"
#include "engine/placement_engine.h"

namespace tesselo {
namespace {

namespace fs = std::filesystem;
using testing::JobBuilder;

// Record sizes in bytes for the current and the earlier file form. A file is made only of whole
// records, so a current file's length is a multiple of 556.
constexpr std::size_t kCurrent = 556;
constexpr std::size_t kEarlier = 352;

// Little-endian field access on raw record bytes, written independently of
// the code under test so that offsets are checked, not just mirrored.
struct Bytes {
  // The raw record bytes; record() creates them zero-filled at the requested size.
  std::string b;

  static Bytes record(std::size_t size, char kind) {
    Bytes r{std::string(size, '\0')};
    // Both forms keep the record kind at offset 101.
    r.b[101] = kind;
    return r;
  }
  Bytes& put(std::size_t at, std::uint32_t v, int width) {
    // Writes the low `width` bytes of v, least significant first; for example, 0x01020304 at width
    // 2 writes 04 then 03.
    for (int i = 0; i < width; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return *this;
  }
  Bytes& i32(std::size_t at, std::int32_t v) { return put(at, static_cast<std::uint32_t>(v), 4); }
  Bytes& u16(std::size_t at, std::uint16_t v) { return put(at, v, 2); }
  Bytes& u8(std::size_t at, std::uint8_t v) { return put(at, v, 1); }
  // Stores the float's bit pattern unchanged, so the value read back is bit-for-bit the value
  // written.
  Bytes& f32(std::size_t at, float v) { return put(at, std::bit_cast<std::uint32_t>(v), 4); }
  // A string is a length byte followed by the converted bytes. The length counts converted bytes,
  // not UTF-8 bytes, so Cyrillic text gets a shorter count than its UTF-8 form.
  Bytes& text(std::size_t at, const std::string& utf8) {
    const std::string cp = toCp1251(utf8);
    b[at] = static_cast<char>(cp.size());
    b.replace(at + 1, cp.size(), cp);
    return *this;
  }

  std::uint32_t get(std::size_t at, int width) const {
    std::uint32_t v = 0;
    // Each byte goes through unsigned char first, so bytes of 0x80 and above do not sign-extend
    // into the higher bits.
    for (int i = 0; i < width; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)])) << (8 * i);
    return v;
  }
  std::int32_t getI32(std::size_t at) const { return static_cast<std::int32_t>(get(at, 4)); }
  float getF32(std::size_t at) const { return std::bit_cast<float>(get(at, 4)); }
  std::string getText(std::size_t at) const {
    // The length byte is read as unsigned, so lengths up to 255 are taken as they are.
    return fromCp1251(b.substr(at + 1, static_cast<unsigned char>(b[at])));
  }
};

// Offset of the n-th record (0-based) of `kind` in a file of `size`-byte records; npos when none.
std::size_t findRecord(const std::string& file, char kind, int n = 0, std::size_t size = kCurrent) {
  // Steps over whole records only, so a trailing partial record is never matched. n counts down at
  // each record of the kind, so n = 1 returns the second match.
  for (std::size_t at = 0; at + size <= file.size(); at += size) {
    if (file[at + 101] == kind && n-- == 0) return at;
  }
  return std::string::npos;
}

// A layout with every stored field given a value of its own: two active
// materials laid out by the engine, then the fields the engine leaves alone.
HistoryEntry sampleLayout(int materials = MaterialList::builtInCount) {
  // Materials 0 and 3 get sheets and parts. The last part is larger than material 3's 1500 x 1500
  // sheet, so the engine leaves it unplaced.
  HistoryEntry e = JobBuilder(materials)
                       .sheet(0, 2000, 1000, 2, 10, 12, 14, 16)
                       .sheet(3, 1500, 1500)
                       .part(0, 500, 400, 5, 1)
                       .part(0, 300, 200, 3)
                       .part(3, 700, 700, 2, 2)
                       .part(3, 2000, 2000)  // never fits: stays unplaced
                       .build();
  const std::vector<float> kerfOf(static_cast<std::size_t>(materials), 4.0f);
  // Every material gets the same kerf of 4.0 for the run.
  PlacementEngine engine(e, kerfOf, EngineSettings{0, 0, 0, 1});
  // A failed run is reported, but the sample is still returned, so later expectations fail on its
  // contents too.
  EXPECT_TRUE(engine.engineRun());
  int label = 0;
  for (auto& sheets : e.sheets) {
    for (std::size_t j = 0; j < sheets.size(); ++j) {
      SheetPiece& s = sheets[j];
      // Values that depend on the sheet index j show a sheet read back into the wrong slot. The
      // cut line is not stored, and expectSameSheet checks that it comes back empty.
      s.Note = "Лист " + std::to_string(j);
      s.PRT = static_cast<std::uint8_t>(5 + j);
      s.Pr = 'L';
      s.OffcutArea = 12.5f;
      s.CutLength = 4321.25f;
      s.Turned = j == 1;
      s.CutLines.push_back(CutLine{1, 2, 3, 4, true, false, true, false});
    }
  }
  for (auto& parts : e.parts) {
    for (PartPiece& d : parts) {
      // Values that depend on NC keep parts from being swapped unnoticed. Dist1 and Printed are
      // set only so the tests can check they are dropped. LabelNo counts 1, 2, … over placed parts
      // only, and unplaced parts keep -1.
      d.NameE = "Кромка";
      d.EL = true;
      d.EB = d.NC % 2 == 0;
      d.NameEL = "Левая";
      d.NameET = "Top band";
      d.NameER = "R" + std::to_string(d.NC);
      d.NameEB = "Низ";
      d.PD = d.NC == 3 ? 'A' : '\0';
      d.Fold = d.NC == 3 ? 777 : 0;
      d.SetZ = d.NC == 2;
      d.Note = "4-16-4";
      d.NoteG = "группа";
      d.Zakaz = "З-" + std::to_string(d.NC);
      d.DateO = "24.05.2024";
      d.LabelNo = d.Placed ? ++label : -1;
      d.Dist1 = "not stored";
      d.Printed = true;
    }
  }
  // An Id of 70000 does not fit in 16 bits; the file keeps 70000 - 65536 = 4464. The second mark's
  // Num 3 puts it under material 3.
  e.offcuts.push_back(OffcutMark{125000, 1500, 200, 500, 250, 2, 70000, 0, 0, "R17"});
  e.offcuts.push_back(OffcutMark{1000, 10, 20, 100, 10, 1, 5, 0, 3, "R9000"});
  // Three segments of outline 777: a 'b' head giving 700 x 700, a line, and an arc centred on that
  // line's midpoint. After a restore the outlines are compared as a whole.
  OutlineSegment head;
  head.kind = 'b';
  head.width() = 700;
  head.height() = 700;
  head.outline = 777;
  OutlineSegment line;
  line.kind = '1';
  line.startX() = 0;
  line.startY() = 0;
  line.endX() = 700;
  line.endY() = 0;
  line.outline = 777;
  OutlineSegment arc = line;
  arc.kind = '2';
  arc.centreX() = 350;
  arc.centreY() = 0;
  arc.radius() = 350;
  e.outlines = {head, line, arc};
  return e;
}

// Compares each sheet field the file stores, then checks that the fields it does not store come
// back at their defaults.
void expectSameSheet(const SheetPiece& saved, const SheetPiece& back) {
  EXPECT_EQ(back.X, saved.X);
  EXPECT_EQ(back.Y, saved.Y);
  EXPECT_EQ(back.UX, saved.UX);
  EXPECT_EQ(back.UY, saved.UY);
  EXPECT_EQ(back.NC, saved.NC);
  EXPECT_EQ(back.Num, saved.Num);
  EXPECT_EQ(back.PRT, saved.PRT);
  EXPECT_EQ(back.TL, saved.TL);
  EXPECT_EQ(back.TT, saved.TT);
  EXPECT_EQ(back.TR, saved.TR);
  EXPECT_EQ(back.TB, saved.TB);
  EXPECT_EQ(back.PartCount, saved.PartCount);
  EXPECT_EQ(back.InLayout, saved.InLayout);
  EXPECT_EQ(back.Note, saved.Note);
  EXPECT_EQ(back.Area, saved.Area);
  EXPECT_EQ(back.OffcutArea, saved.OffcutArea);
  EXPECT_EQ(back.WasteArea, saved.WasteArea);
  EXPECT_EQ(back.CutLength, saved.CutLength);
  EXPECT_EQ(back.Copies, saved.Copies);
  EXPECT_EQ(back.CopyOf, saved.CopyOf);
  EXPECT_EQ(back.Pr, saved.Pr);
  EXPECT_EQ(back.Turned, saved.Turned);
  // Not stored: derived again or given by the next run.
  EXPECT_EQ(back.Id, 0);
  EXPECT_EQ(back.FirstCut, '\0');
  EXPECT_TRUE(back.CutLines.empty());
}

// The part version of the same check. Dist1, Dist2 and Printed are never stored and come back
// empty or false.
void expectSamePart(const PartPiece& saved, const PartPiece& back) {
  EXPECT_EQ(back.X, saved.X);
  EXPECT_EQ(back.Y, saved.Y);
  EXPECT_EQ(back.Id, saved.Id);
  EXPECT_EQ(back.Num, saved.Num);
  EXPECT_EQ(back.PosX, saved.PosX);
  EXPECT_EQ(back.PosY, saved.PosY);
  EXPECT_EQ(back.NC, saved.NC);
  EXPECT_EQ(back.Sheet, saved.Sheet);
  EXPECT_EQ(back.Rotation, saved.Rotation);
  EXPECT_EQ(back.Rotated, saved.Rotated);
  EXPECT_EQ(back.Placed, saved.Placed);
  EXPECT_EQ(back.Area, saved.Area);
  EXPECT_EQ(back.NameE, saved.NameE);
  EXPECT_EQ(back.EL, saved.EL);
  EXPECT_EQ(back.ET, saved.ET);
  EXPECT_EQ(back.ER, saved.ER);
  EXPECT_EQ(back.EB, saved.EB);
  EXPECT_EQ(back.NameEL, saved.NameEL);
  EXPECT_EQ(back.NameET, saved.NameET);
  EXPECT_EQ(back.NameER, saved.NameER);
  EXPECT_EQ(back.NameEB, saved.NameEB);
  EXPECT_EQ(back.PD, saved.PD);
  EXPECT_EQ(back.Note, saved.Note);
  EXPECT_EQ(back.NoteG, saved.NoteG);
  EXPECT_EQ(back.Fold, saved.Fold);
  EXPECT_EQ(back.SetZ, saved.SetZ);
  EXPECT_EQ(back.Zakaz, saved.Zakaz);
  EXPECT_EQ(back.DateO, saved.DateO);
  EXPECT_EQ(back.LabelNo, saved.LabelNo);
  EXPECT_EQ(back.Dist1, "");
  EXPECT_EQ(back.Dist2, "");
  EXPECT_FALSE(back.Printed);
}

class LayoutFileTest : public ::testing::Test {
 protected:
  // Each test gets its own folder, named by process id and test name and emptied first, so
  // leftovers from an earlier run cannot change results. The destructor removes it. The tables
  // report into the fixture's status, which the tests then read.
  LayoutFileTest() {
    folder = fs::temp_directory_path() / ("tesselo_layout_" + std::to_string(::getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    tables = std::make_unique<ProjectTables>(materials, options, status, folder);
    tables->fillFreshMaterialTable();
    tables->fillMaterialSelectors();
    history = std::make_unique<LayoutHistory>();
  }
  ~LayoutFileTest() override { fs::remove_all(folder); }

  // saveLayout takes kerf widths from this table, not from history->kerfOf, which showLayout sets
  // to zeros.
  void setMaterialKerf(int index, double kerf) {
    tables->materialKerfTable.moveTo(index);
    tables->materialKerfTable.setValue(MaterialField::KW, kerf);
    tables->materialKerfTable.post();
  }

  // Makes `entry` the shown layout the way a finished run does.
  void showLayout(HistoryEntry entry, float commonKerf = 3.5f) {
    // The entry goes into the history's next slot, and advance() makes it the shown one.
    history->next() = std::move(entry);
    history->commonKerf = commonKerf;
    // One zero width per material row.
    history->kerfOf.assign(static_cast<std::size_t>(tables->materialKerfTable.rowCount()), 0.0f);
    history->advance();
  }

  static void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string readFile(const fs::path& path) { return readWholeFile(path).bytes; }

  SaveLayoutReport save(const fs::path& name, const std::string& header = "Заказ 17", bool overwrite = true) {
    // The callback answers the overwrite question and records its text in lastQuestion.
    return saveLayout(*tables, *history, name, header, [overwrite, this](const std::string& question) {
      lastQuestion = question;
      return overwrite;
    });
  }

  MaterialList materials;  // the 25 built-in materials
  AppOptions options;
  StatusModel status;
  std::unique_ptr<ProjectTables> tables;
  std::unique_ptr<LayoutHistory> history;
  fs::path folder;
  std::string lastQuestion;
};

TEST_F(LayoutFileTest, SavedLayoutRestoresFieldByField) {
  const HistoryEntry original = sampleLayout();
  ASSERT_TRUE(original.sheets[0][0].hasOwnLayout());
  showLayout(original, 3.5f);
  setMaterialKerf(0, 4.0);
  setMaterialKerf(3, 2.5);

  // A name without an extension gets .sl3 for the layout and .kw3 for the kerf file.
  const SaveLayoutReport saved = save(folder / "job");
  ASSERT_EQ(saved.result, SaveLayoutResult::Saved);
  EXPECT_EQ(saved.layoutFile, folder / "job.sl3");
  EXPECT_EQ(saved.kerfFile, folder / "job.kw3");
  EXPECT_EQ(status.text(), "Layout \"" + (folder / "job.sl3").string() + "\" saved");
  EXPECT_EQ(status.kind(), StatusKind::Confirmation);
  EXPECT_EQ(readFile(saved.layoutFile).size() % kCurrent, 0u);

  // A restore fills the entry at nextMark: with nextMark set to 7, the layout lands in entry 7,
  // entry 7 becomes shown, and nextMark moves on to 8.
  history->nextMark = 7;  // a few runs later
  const RestoreLayoutReport back = restoreLayout(*tables, *history, saved.layoutFile, "header before");
  ASSERT_EQ(back.result, RestoreLayoutResult::Restored);
  EXPECT_EQ(back.format, LayoutFormat::Current);
  EXPECT_EQ(back.entryIndex, 7);
  EXPECT_EQ(history->shownMark, 7);
  EXPECT_EQ(history->nextMark, 8);
  // The report header is taken from the file, replacing the one passed in.
  EXPECT_EQ(back.reportHeader, "Заказ 17");
  EXPECT_EQ(status.text(), "Open Layout \"" + saved.layoutFile.string() + "\"");
  EXPECT_EQ(status.kind(), StatusKind::Confirmation);

  const HistoryEntry& e = history->shown();
  ASSERT_EQ(e.materialCount(), 25);
  EXPECT_EQ(e.active, original.active);
  for (std::size_t m = 0; m < 25; ++m) {
    ASSERT_EQ(e.sheets[m].size(), original.sheets[m].size()) << m;
    ASSERT_EQ(e.parts[m].size(), original.parts[m].size()) << m;
    for (std::size_t j = 0; j < e.sheets[m].size(); ++j) expectSameSheet(original.sheets[m][j], e.sheets[m][j]);
    for (std::size_t j = 0; j < e.parts[m].size(); ++j) expectSamePart(original.parts[m][j], e.parts[m][j]);
  }
  ASSERT_EQ(e.offcuts.size(), 2u);
  EXPECT_EQ(e.offcuts[0].Id, 4464);  // 70000 keeps its low 16 bits
  EXPECT_EQ(e.offcuts[0].Name, "R17");
  EXPECT_EQ(e.offcuts[0].Copies, 2);
  EXPECT_EQ(e.offcuts[0].PosX, 1500);
  EXPECT_EQ(e.offcuts[0].Length, 500);
  EXPECT_EQ(e.offcuts[0].Height, 250);
  EXPECT_EQ(e.offcuts[0].Area, 125000);
  EXPECT_EQ(e.offcuts[1].Num, 3);
  EXPECT_EQ(e.offcuts[1].PosY, 20);
  EXPECT_EQ(e.outlines, original.outlines);
  // The common kerf comes back as saved. Per-material widths come from the kerf file: 4.0 and 2.5
  // where the table set them, 0 elsewhere.
  EXPECT_EQ(history->commonKerf, 3.5f);
  ASSERT_EQ(history->kerfOf.size(), 25u);
  EXPECT_EQ(history->kerfOf[0], 4.0f);
  EXPECT_EQ(history->kerfOf[3], 2.5f);
  EXPECT_EQ(history->kerfOf[1], 0.0f);
}

TEST_F(LayoutFileTest, WrittenRecordsHoldTheirFieldsAtTheirOffsets) {
  HistoryEntry e = JobBuilder(2).sheet(1, 3000, 2000, 1, 5).part(1, 600, 400).build();
  e.sheets[1][0].InLayout = true;
  e.sheets[1][0].PRT = 9;
  e.sheets[1][0].Pr = 'L';
  PartPiece& d = e.parts[1][0];
  d.Placed = true;
  d.Sheet = 0;
  d.PosX = 5;
  d.LabelNo = 1;
  d.Note = std::string(45, 'n') + "     " + std::string(30, 'x');  // 80 characters
  d.NameEB = "Низ";
  d.DateO = "  01.02.2025  ";
  e.offcuts.push_back(OffcutMark{1, 2, 3, 4, 5, 6, 70000, 0, 1, "R1"});
  OutlineSegment s;
  s.kind = '1';
  s.startX() = std::nanf("");
  s.outline = 42;
  e.outlines.push_back(s);

  const std::string header = std::string(60, 'h') + std::string(170, 'k');  // 230 characters
  // Two materials and a header padded with spaces on both sides; the bytes are checked through
  // Bytes rather than the parser.
  const std::string file = encodeLayout(e, 2, 1.5f, "  " + header + "  ");
  // "1" m0, "1" m1, "M", "2" m0, "2" m1, "D", "R", "A"
  ASSERT_EQ(file.size(), 8 * kCurrent);
  const auto rec = [&](int i) { return Bytes{file.substr(static_cast<std::size_t>(i) * kCurrent, kCurrent)}; };
  const std::string kinds = {file[101], file[kCurrent + 101], file[2 * kCurrent + 101], file[3 * kCurrent + 101],
                             file[4 * kCurrent + 101], file[5 * kCurrent + 101], file[6 * kCurrent + 101], file[7 * kCurrent + 101]};
  EXPECT_EQ(kinds, "11M22DRA");

  const Bytes h = rec(1);
  // Material 1's '1' header holds the common kerf 1.5 at offset 0, the material number at 38 and
  // its count of 1 at 316.
  EXPECT_EQ(h.getF32(0), 1.5f);
  EXPECT_EQ(h.get(38, 1), 1u);
  EXPECT_EQ(h.getI32(316), 1);
  // The trimmed header is split over four 51-byte strings at 102, 153, 204 and 255, each holding
  // at most 50 characters. Only the first 200 characters are kept: 60 'h' and 140 'k'.
  EXPECT_EQ(h.getText(102) + h.getText(153) + h.getText(204) + h.getText(255), header.substr(0, 200));

  const Bytes m = rec(2);
  EXPECT_EQ(m.getF32(0), 3000);
  // UX is 3000 minus the TL of 5 given to the builder: 2995.
  EXPECT_EQ(m.getF32(8), 2995);  // UX
  EXPECT_EQ(m.getF32(40), 5);    // TL
  EXPECT_EQ(m.get(28, 2), 1u);   // NC
  EXPECT_EQ(m.get(58, 1), 1u);   // InLayout
  EXPECT_EQ(m.getI32(68), 9);    // PRT
  // Offset 76 holds the sheet area, 3000 x 2000 = 6e6.
  EXPECT_EQ(m.getF32(76), 6e6f);
  // Offset 96 holds -1 for a sheet that is a copy of no other sheet. The material is at 308 and
  // the sheet index at 312.
  EXPECT_EQ(m.getI32(96), -1);
  EXPECT_EQ(m.getI32(308), 1);
  EXPECT_EQ(m.getI32(312), 0);
  EXPECT_EQ(m.get(348, 1), static_cast<std::uint32_t>('L'));

  // Material 1's '2' record also counts 1 at offset 316.
  EXPECT_EQ(rec(4).getI32(316), 1);
  const Bytes p = rec(5);
  // Part record: X at 0, PosX at 20, sheet index at 32 and the placed flag at 58.
  EXPECT_EQ(p.getF32(0), 600);
  EXPECT_EQ(p.getF32(20), 5);
  EXPECT_EQ(p.getI32(32), 0);
  EXPECT_EQ(p.get(58, 1), 1u);
  // The first 50 characters are 45 'n' and 5 spaces, and trimming drops the spaces.
  EXPECT_EQ(p.getText(102), std::string(45, 'n'));  // first 50 characters, trimmed
  // DateO loses its surrounding spaces; LabelNo is at 344 and NameEB's text at 502.
  EXPECT_EQ(p.getText(320), "01.02.2025");
  EXPECT_EQ(p.getI32(344), 1);
  EXPECT_EQ(p.getText(502), "Низ");

  const Bytes r = rec(6);
  // The offcut Id is kept in 16 bits at offset 28: 70000 becomes 4464.
  EXPECT_EQ(r.get(28, 2), 4464u);
  EXPECT_EQ(r.getF32(8), 4);  // Length
  EXPECT_EQ(r.getText(102), "R1");

  const Bytes a = rec(7);
  EXPECT_EQ(a.getF32(8), -1.0f);  // not a number: written as -1
  // Outline records hold the segment kind at 63 and the outline id at 68.
  EXPECT_EQ(a.get(63, 1), static_cast<std::uint32_t>('1'));
  EXPECT_EQ(a.getI32(68), 42);
}

TEST_F(LayoutFileTest, NamesTheQuestionAndTheKerfFile) {
  showLayout(sampleLayout());
  // The upper-case extension is not taken as .sl3, so both suffixes are appended to "job.SL3".
  ASSERT_EQ(save(folder / "job.SL3").result, SaveLayoutResult::Saved);
  EXPECT_TRUE(fs::exists(folder / "job.SL3.sl3"));
  EXPECT_TRUE(fs::exists(folder / "job.SL3.kw3"));
  EXPECT_EQ(kerfFilePath("/a/раскрой"), fs::path("/a/рас.kw3"));

  const std::string before = readFile(folder / "job.SL3.sl3");
  // Answering no to the overwrite question cancels the save and leaves the file's bytes as they
  // were.
  const SaveLayoutReport refused = save(folder / "job.SL3.sl3", "other header", false);
  EXPECT_EQ(refused.result, SaveLayoutResult::Cancelled);
  EXPECT_EQ(lastQuestion, "Such File Exists. To Rewrite");
  EXPECT_EQ(readFile(folder / "job.SL3.sl3"), before);

  // Status text follows the tables' language.
  tables->language = Language::Russian;
  ASSERT_EQ(save(folder / "job.SL3.sl3", "other header", true).result, SaveLayoutResult::Saved);
  EXPECT_NE(readFile(folder / "job.SL3.sl3"), before);
  EXPECT_EQ(status.text(), "Раскрой \"" + (folder / "job.SL3.sl3").string() + "\" сохранен");
  // An empty name cancels the save.
  EXPECT_EQ(save("").result, SaveLayoutResult::Cancelled);
}

TEST_F(LayoutFileTest, UnwritableFolderFailsAndSaysSo) {
  showLayout(sampleLayout());
  const SaveLayoutReport r = save(folder / "no" / "such" / "job");
  EXPECT_EQ(r.result, SaveLayoutResult::Failed);
  EXPECT_EQ(status.kind(), StatusKind::Error);
  // A failed save creates no folders along the path.
  EXPECT_FALSE(fs::exists(folder / "no"));
}

// A save stopped at any step: the restored layout's kerf widths are those
// saved with it, never those of the other save; or the restore says the save
// was interrupted and changes nothing.
TEST_F(LayoutFileTest, SaveKilledAtAnyStepNeverRestoresAMixedPair) {
  const fs::path path = folder / "job.sl3";
  // The pair save is made to crash once at each step, both with and without its staged copy
  // removed afterwards.
  for (int step = 0; step < kPairSaveSteps; ++step) {
    for (const bool stagedCopyLost : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "step " << step << (stagedCopyLost ? ", staged copy lost" : ""));
      fs::remove_all(folder);
      fs::create_directories(folder);
      history = std::make_unique<LayoutHistory>();
      showLayout(sampleLayout(), 2.0f);
      setMaterialKerf(0, 2.0);
      ASSERT_EQ(save(path).result, SaveLayoutResult::Saved);
      showLayout(sampleLayout(), 5.0f);  // the new save: other widths
      setMaterialKerf(0, 5.0);
      // Only the chosen step crashes. Clearing the probe lets the next iteration's first save run
      // normally.
      setPairSaveProbe([step](PairSaveStep s) { return static_cast<int>(s) == step ? StepFault::Crash : StepFault::None; });
      EXPECT_EQ(save(path).result, SaveLayoutResult::Failed);
      setPairSaveProbe({});
      if (stagedCopyLost) fs::remove(stagedPath(path));

      const int shownBefore = history->shownMark;
      const RestoreLayoutReport back = restoreLayout(*tables, *history, path, "");
      // An interrupted restore may only happen when the staged copy was lost, and it must leave
      // the shown entry alone.
      if (back.result == RestoreLayoutResult::Interrupted) {
        EXPECT_TRUE(stagedCopyLost);
        EXPECT_EQ(history->shownMark, shownBefore);
        EXPECT_NE(back.message.find("was interrupted"), std::string::npos);
        continue;
      }
      ASSERT_EQ(back.result, RestoreLayoutResult::Restored) << back.message;
      // Each save sets material 0's table width equal to its common kerf (2 then 5), so equal
      // values show the layout and the kerf widths came from the same save.
      EXPECT_EQ(history->kerfOf[0], history->commonKerf);  // both from the same save
      // From ReplaceFirst on, the crashed save's new values are the ones restored.
      const bool replaced = step >= static_cast<int>(PairSaveStep::ReplaceFirst);
      EXPECT_EQ(history->commonKerf, replaced ? 5.0f : 2.0f);
    }
  }
}

TEST_F(LayoutFileTest, KerfWidthsComeFromTheKerfFileOrTheCommonWidth) {
  showLayout(sampleLayout(), 3.0f);
  ASSERT_EQ(save(folder / "job").result, SaveLayoutResult::Saved);

  // A kerf file with two widths: materials 0 and 1 take them, and every other material takes the
  // common 3.0.
  writeFile(folder / "job.kw3", encodeKerfFile({1.0f, 2.0f}));
  restoreLayout(*tables, *history, folder / "job.sl3", "");
  ASSERT_EQ(history->kerfOf.size(), 25u);
  EXPECT_EQ(history->kerfOf[1], 2.0f);
  EXPECT_EQ(history->kerfOf[2], 3.0f);  // beyond the file: the common width

  // A short file that is not a kerf file and one holding a negative width are both rejected, so
  // every material falls back to 3.0.
  for (const std::string& kerf : {std::string("abc"), encodeKerfFile({1.0f, -2.0f})}) {
    writeFile(folder / "job.kw3", kerf);  // damaged kerf files count as missing
    const auto r = restoreLayout(*tables, *history, folder / "job.sl3", "");
    EXPECT_EQ(r.result, RestoreLayoutResult::Restored);
    EXPECT_FALSE(r.kerfFileUsed);
    EXPECT_EQ(history->kerfOf, std::vector<float>(25, 3.0f));
  }
  fs::remove(folder / "job.kw3");
  EXPECT_FALSE(restoreLayout(*tables, *history, folder / "job.sl3", "").kerfFileUsed);
  EXPECT_EQ(history->kerfOf, std::vector<float>(25, 3.0f));
  // Cut lines are not restored; they stay empty until they are derived again.
  EXPECT_TRUE(history->shown().sheets[0][0].CutLines.empty());
}

// The earlier form: 352-byte records, no report header, no side names, no PRT.
TEST_F(LayoutFileTest, EarlierFormReadsFromHandBuiltRecords) {
  std::string file;
  // Each material gets a '1' header with common kerf 2.0 and its material number. Only material 2
  // counts one sheet, and its 'M' record follows its header.
  for (int m = 0; m < 25; ++m) {
    Bytes h = Bytes::record(kEarlier, '1').f32(0, 2.0f).u8(38, static_cast<std::uint8_t>(m)).i32(316, m == 2 ? 1 : 0);
    // Text at 102 is not read in this form, so it never becomes the report header.
    h.text(102, "not a header in this form");
    file += h.b;
    if (m == 2) {
      // Offset 84 holds 700000, which comes back as WasteArea.
      file += Bytes::record(kEarlier, 'M')
                  .f32(0, 1000).f32(4, 800).f32(8, 1000).f32(12, 800).u16(28, 4).u8(38, 2).u16(56, 1).u8(58, 1)
                  .i32(68, 9).f32(76, 800000).f32(84, 700000).i32(92, 1).i32(96, -1).text(102, "old sheet")
                  .i32(308, 2).i32(312, 0).u8(348, 'L').b;
    }
  }
  // The sheet-list headers follow, and material 2's one part record comes after its own header.
  for (int m = 0; m < 25; ++m) {
    file += Bytes::record(kEarlier, '2').u8(38, static_cast<std::uint8_t>(m)).i32(316, m == 2 ? 1 : 0).b;
    if (m == 2) {
      file += Bytes::record(kEarlier, 'D')
                  .f32(0, 300).f32(4, 200).i32(16, 0).f32(20, 0).f32(24, 0).u16(28, 6).i32(32, 0).u8(36, 1).u8(37, 1)
                  .u8(38, 2).u8(58, 1).u8(60, 1).i32(68, 0).f32(76, 60000).text(102, " старое ").text(204, "З-1")
                  .i32(308, 2).i32(312, 0).text(320, "01.01.2010").i32(344, 1).b;
    }
  }
  // One offcut with Id 3 on material 2, sheet 0.
  file += Bytes::record(kEarlier, 'R').f32(8, 500).f32(12, 100).u16(28, 3).i32(32, 0).u8(38, 2).text(102, "R3").b;
  writeFile(folder / "old.sl3", file);

  const RestoreLayoutReport r = restoreLayout(*tables, *history, folder / "old.sl3", "kept header");
  ASSERT_EQ(r.result, RestoreLayoutResult::Restored);
  EXPECT_EQ(r.format, LayoutFormat::Earlier);
  EXPECT_EQ(r.reportHeader, "kept header");
  const HistoryEntry& e = history->shown();
  EXPECT_TRUE(e.active[2]);
  EXPECT_FALSE(e.active[0]);
  const SheetPiece& s = e.sheets[2].at(0);
  EXPECT_EQ(s.X, 1000);
  EXPECT_EQ(s.NC, 4);
  EXPECT_EQ(s.PRT, 0);  // not read in this form
  EXPECT_EQ(s.WasteArea, 700000);
  EXPECT_EQ(s.Note, "old sheet");
  EXPECT_EQ(s.Pr, 'L');
  const PartPiece& d = e.parts[2].at(0);
  EXPECT_EQ(d.NC, 6);
  EXPECT_TRUE(d.Rotated);
  EXPECT_TRUE(d.ET);
  EXPECT_EQ(d.Note, "старое");
  EXPECT_EQ(d.Zakaz, "З-1");
  EXPECT_EQ(d.DateO, "01.01.2010");
  // Side names do not exist in this form and read back as "-".
  EXPECT_EQ(d.NameEL, "-");
  EXPECT_EQ(d.NameET, "-");
  EXPECT_EQ(d.NameER, "-");
  EXPECT_EQ(d.NameEB, "-");
  ASSERT_EQ(e.offcuts.size(), 1u);
  EXPECT_EQ(e.offcuts[0].Name, "R3");
  EXPECT_EQ(history->kerfOf, std::vector<float>(25, 2.0f));  // no kerf file
}

TEST_F(LayoutFileTest, EmptySideNamesReadAsDash) {
  HistoryEntry e = sampleLayout();
  // A side name that is empty or only spaces reads back as "-"; other names are kept.
  e.parts[0][0].NameER = "   ";
  e.parts[0][1].NameET = "";
  const auto parsed = parseLayout(encodeLayout(e, 25, 0, ""), 25);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->entry.parts[0][0].NameER, "-");
  EXPECT_EQ(parsed->entry.parts[0][1].NameET, "-");
  EXPECT_EQ(parsed->entry.parts[0][1].NameEL, "Левая");
}

// Damaged files: each is refused with the same message and changes nothing.
TEST_F(LayoutFileTest, DamagedFilesChangeNothing) {
  const std::string good = encodeLayout(sampleLayout(), 25, 3.0f, "");
  ASSERT_TRUE(parseLayout(good, 25));
  const std::size_t sheet = findRecord(good, 'M');
  const std::size_t part = findRecord(good, 'D');
  const std::size_t header = findRecord(good, '1');
  const std::size_t offcut = findRecord(good, 'R');
  // Copies the good file with one record changed in place, so each case differs from a valid file
  // in a single field.
  const auto patched = [&](std::size_t record, const std::function<void(Bytes&)>& change) {
    Bytes rec{good.substr(record, kCurrent)};
    change(rec);
    return good.substr(0, record) + rec.b + good.substr(record + kCurrent);
  };

  struct Case {
    const char* what;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"empty file", ""},
      {"record cut short", good.substr(0, good.size() - 100)},
      {"unknown kind", patched(sheet, [](Bytes& r) { r.b[101] = 'Z'; })},
      {"material of a header beyond the list", patched(header, [](Bytes& r) { r.u8(38, 25); })},
      {"sheet index beyond its header's count", patched(sheet, [](Bytes& r) { r.i32(312, 9); })},
      {"sheet given twice", patched(sheet + kCurrent, [](Bytes& r) { r.i32(312, 0); })},
      {"header count beyond the file", patched(header, [](Bytes& r) { r.i32(316, 0x7FFFFFFF); })},
      {"negative count", patched(header, [](Bytes& r) { r.i32(316, -1); })},
      {"header count above its sheets", patched(header, [](Bytes& r) { r.i32(316, 3); })},
      {"sheet naming two materials", patched(sheet, [](Bytes& r) { r.u8(38, 3); })},
      {"sheet length not a number", patched(sheet, [](Bytes& r) { r.f32(0, std::nanf("")); })},
      {"part on a sheet that is not there", patched(part, [](Bytes& r) { r.i32(32, 40); })},
      {"part with an unknown rotation rule", patched(part, [](Bytes& r) { r.u8(36, 7); })},
      {"part of a material beyond the list", patched(part, [](Bytes& r) { r.i32(308, 300); })},
      {"copy of a sheet that is not there", patched(sheet, [](Bytes& r) { r.i32(96, 5); })},
      {"offcut on a sheet that is not there", patched(offcut, [](Bytes& r) { r.i32(32, 12); })},
      {"no sheet list header", good.substr(findRecord(good, '2'))},
      {"layout of 30 materials", encodeLayout(sampleLayout(30), 30, 3.0f, "")},
  };

  // The state each refused restore must leave untouched: marks, kerf widths, the common kerf, and
  // the shown entry's encoded bytes.
  showLayout(sampleLayout(), 1.25f);
  history->kerfOf = {7.0f};
  const int next = history->nextMark;
  const int shown = history->shownMark;
  const std::string shownBefore = encodeLayout(history->shown(), 25, 0, "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path path = folder / "bad.sl3";
    writeFile(path, c.bytes);
    // A valid kerf file sits next to each bad layout, so any change to kerfOf would show that the
    // refused restore read it.
    writeFile(folder / "bad.kw3", encodeKerfFile({9.0f}));
    const RestoreLayoutReport r = restoreLayout(*tables, *history, path, "header");
    EXPECT_EQ(r.result, RestoreLayoutResult::Destroyed);
    EXPECT_EQ(r.reportHeader, "header");
    EXPECT_EQ(status.text(), "File is Destroyed \"" + path.string() + "\". Input Data Error");
    EXPECT_EQ(status.kind(), StatusKind::Error);
    EXPECT_EQ(history->nextMark, next);
    EXPECT_EQ(history->shownMark, shown);
    EXPECT_EQ(history->kerfOf, std::vector<float>{7.0f});
    EXPECT_EQ(history->commonKerf, 1.25f);
    EXPECT_EQ(encodeLayout(history->shown(), 25, 0, ""), shownBefore);
    // The next entry must also stay empty: a refused file writes nothing into the history.
    EXPECT_EQ(history->next().materialCount(), 0);
  }
}

TEST_F(LayoutFileTest, MissingOrUnreadableFileIsRefused) {
  const RestoreLayoutReport missing = restoreLayout(*tables, *history, folder / "none.sl3", "");
  EXPECT_EQ(missing.result, RestoreLayoutResult::Missing);
  EXPECT_EQ(status.text(), "File not Found \"" + (folder / "none.sl3").string() + "\". Input Data Error");
  // A folder named like a layout file cannot be read as one and counts as destroyed, not missing.
  fs::create_directories(folder / "dir.sl3");
  EXPECT_EQ(restoreLayout(*tables, *history, folder / "dir.sl3", "").result, RestoreLayoutResult::Destroyed);
  // Neither refusal advances nextMark.
  EXPECT_EQ(history->nextMark, 0);
}

}  // namespace
}  // namespace tesselo
