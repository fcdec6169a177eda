/*
 * Tests that the application's data files survive a save and a load. Each test gets its own
 * temporary folder and builds a Session holding a material list, options, a status panel and
 * tables. It fills the Session, writes it with saveApplicationData, then loads a fresh Session
 * with loadApplicationData and compares values, status messages or the raw record bytes. populate
 * moves the lists and options away from a fresh start, so a round trip that loses something fails.
 * intAt, floatAt and slotAt read records at fixed byte offsets, and DamagedAppDataTest damages one
 * file at a time to check what loading reports and what still loads.
 */
#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "base/binary_io.h"
#include "base/codec.h"
#include "base/numbers.h"
#include "project/app_data_files.h"
#include "project/outline_record.h"
#include "project/project_record.h"

namespace tesselo {
namespace {

namespace fs = std::filesystem;

// These are the eight files a save writes. The round-trip test compares each one byte for byte,
// and the write-failure test expects every file except the failing one to exist as a regular file.
const std::vector<std::string> kAllFiles = {"Tesselo3.opt", "Tesselo3.dat", "Tesselo3.dac", "Tesselo3.mat",
                                            "Tesselo3.mtn", "Tesselo3.mkw", "Tesselo3.dst", "Tesselo3.nte"};

// Only the raw, undecoded bytes are kept, so file comparisons are exact to the byte.
std::string readFile(const fs::path& path) { return readWholeFile(path).bytes; }
// Binary mode keeps line ends from being translated, which would change record sizes. The
// temporary stream is flushed and closed when the statement ends, so a read right after sees the
// bytes.
void writeFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Reads four bytes at `at` as a little-endian 32-bit integer, lowest byte first: the bytes 2C 01
// 00 00 give 300. Each byte goes through unsigned char so a byte above 0x7F is not sign-extended
// into the upper bits. The caller must keep at + 3 inside b.
std::int32_t intAt(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
  return static_cast<std::int32_t>(v);
}
// Reinterprets the same four bytes as a float, since int32 and float have the same size. For
// example, the bytes 00 00 C0 3F read back as 1.5f.
float floatAt(const std::string& b, std::size_t at) { return std::bit_cast<float>(intAt(b, at)); }
// Reads a length-prefixed text slot. The byte at `at`, taken as unsigned (0 to 255), gives the
// length, and that many following bytes are decoded from Windows-1251. Bytes left in the slot
// after the text are ignored, so "Aqua" is the byte 4 followed by four letters.
std::string slotAt(const std::string& b, std::size_t at) { return fromCp1251(b.substr(at + 1, static_cast<unsigned char>(b[at]))); }

// The exact not-found status message. It is compared whole with report.messages, so its wording
// must match the loader's.
std::string missing(const char* file) { return std::string("File not Found \"") + file + "\". Input Data Error"; }
// The exact message for a file that loading treats as destroyed.
std::string destroyed(const char* file) { return std::string("File is Destroyed \"") + file + "\". Input Data Error"; }

// One program run: its material list, options, status panel and tables.
struct Session {
  // tables is built from materials, options and status, which are declared before it and so are
  // already constructed. Reordering the fields would hand it unconstructed objects.
  // MaterialList::load reads the folder at construction, so tests that add picture materials
  // create their files before making the Session.
  explicit Session(const fs::path& folder) : materials(MaterialList::load(folder)), tables(materials, options, status, folder) {
    // Every non-empty status text is appended to `shown`, so a test can see each message in order
    // and not only the last one. A cleared status (empty text) adds nothing.
    status.setObserver([this] {
      if (!status.text().empty()) shown.push_back(status.text());
    });
  }
  // Clears `shown` first so it holds only this load's messages, then hands the session's tables
  // and options to loadApplicationData. Most tests pass no widths.
  LoadApplicationDataReport load(SettingsStore& settings, const fs::path& folder, GridColumnWidths* widths = nullptr) {
    shown.clear();
    return loadApplicationData(tables, options, settings, folder, widths);
  }
  MaterialList materials;
  AppOptions options;
  StatusModel status;
  ProjectTables tables;
  std::vector<std::string> shown;
};

class AppDataFilesTest : public ::testing::Test {
 protected:
  // The folder name combines the process id with a counter that grows with each fixture, so tests
  // in one run and test processes running side by side never share a folder. A leftover folder of
  // the same name is removed before the folder is created.
  AppDataFilesTest() {
    static int counter = 0;
    folder = fs::temp_directory_path() / ("tesselo_appdata_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  // Removes the folder and everything the test wrote into it, including "again" subfolders and
  // .damaged copies.
  ~AppDataFilesTest() override { fs::remove_all(folder); }

  // Every list and option set to something a fresh installation does not have.
  static void populate(Session& run) {
    AppOptions& o = run.options;
    ProjectTables& t = run.tables;
    MemorySettingsStore none;
    run.load(none, run.tables.programFolder());  // a fresh start gives the lists to edit
    // The record-offset test reads many of these values back at fixed positions in the .opt
    // record, such as 300, 410, 260, the factors 10 to 10000 and the margins. Changing one here
    // means changing the expected bytes there.
    o.unitsName = "см.";
    o.indent = 1.5f;
    o.minOffcut = 120.0f;
    o.frame2 = 8.0f;
    o.frame3 = 12.5f;
    o.nameOffcuts = o.orderNumbers = o.partsBottomUp = o.genG09 = o.partSortByCustomer = true;
    o.showEdgeColumn = false;
    o.calcLevel = 2;
    o.firstCut = 1;
    o.decimals = 1;
    o.partLenFactor = 10;
    o.partAreaFactor = 100;
    o.sheetLenFactor = 1000;
    o.sheetAreaFactor = 10000;
    o.partLenDecimals = 1;
    o.partAreaDecimals = 2;
    o.sheetLenDecimals = 4;
    o.sheetAreaDecimals = 5;
    o.partLenName = "мм.";
    o.partAreaName = "кв.мм.";
    o.sheetLenName = "м.";
    o.sheetAreaName = "кв.м.";
    o.settingsListWidth = 300;
    o.sheetTableWidth = 410;
    o.storehouseListWidth = 260;
    o.language = 1;
    o.printStyle = 3;
    o.pageWidth = 29700.0f;
    o.pageHeight = 42000.0f;
    o.marginLeft = 500.0f;
    o.marginTop = 600.0f;
    o.marginRight = 700.0f;
    o.marginBottom = 800.0f;
    o.printFont = "Times New Roman";
    o.organisationName = "ООО «Стекло»";
    o.workFolder = "/home/user/стекло";
    o.normativeText = "ГОСТ 24866-2014";
    o.skinName = "Aqua";
    o.keptFlagsA = {3, 4};
    o.keptFlagsB = {0, 2, 5};
    o.keptFlagsC = {6, 7, 8, 9};

    // Row 5 gets a 40-character name and a KW of 3.25, and row 22 a KW of 2.5. The .mkw test reads
    // these at 5 * 56 and 22 * 56, and sheets of material 22 later show the same 2.5 in their own
    // KW field.
    Table& om = t.materialKerfTable;
    om.moveTo(5);
    om.setValue(MaterialField::Mat, std::string("Стекло закалённое с напылением 40 знаков"));  // 40 characters
    om.setValue(MaterialField::KW, 3.25);
    om.post();
    om.moveTo(22);
    om.setValue(MaterialField::KW, 2.5);
    om.post();

    // Three customers replace the defaults. The second name is longer than 20 characters, so the
    // .opt test expects its length byte to be 20 and the reloaded selector shows it cut.
    t.customerTable.clear();
    for (const char* name : {"Заказчик Первый", "Общество с ограниченной ответственностью", "ИП Петров"}) {
      t.customerTable.append();
      t.customerTable.setValue(CustomerField::NameE, std::string(name));
      t.customerTable.post();
    }
    // The empty middle note checks that an empty line survives in the .nte text between CRLF line
    // ends.
    t.noteTable.clear();
    for (const char* note : {"Примечание А", "", "Note B"}) {
      t.noteTable.append();
      t.noteTable.setValue(NoteField::NameN, std::string(note));
      t.noteTable.post();
    }
    // Prices are typed as text. PD comes back as Currency in ten-thousandths: "12.3456" becomes
    // 123456, and "12345678.9012" becomes 123456789012. That second value needs more than 32 bits,
    // so the .dst test reads it as a low and a high 32-bit half. PU "0.5" is expected as 5000.
    const std::tuple<const char*, const char*, const char*> spacers[] = {{"Рамка 16 мм", "12.3456", "0.5"},
                                                                         {"Рамка 10", "12345678.9012", "0"}};
    for (const auto& [name, pd, pu] : spacers) {
      t.spacerTable.append();
      t.spacerTable.setValue(SpacerField::NDist, std::string(name));
      t.spacerTable.setText(SpacerField::PD, pd);
      t.spacerTable.setText(SpacerField::PU, pu);
      t.spacerTable.post();
    }

    // The material is chosen before append so the new row belongs to it. PT is 1 only when a trim
    // is given, so the first sheet (trim 10) gets 1 and the second gets 0.
    const auto sheet = [&](int material, double x, double y, int q, double trim, const char* note) {
      t.chooseMaterial(material);
      t.sheetTable.append();
      t.sheetTable.setValue(SheetField::X, x);
      t.sheetTable.setValue(SheetField::Y, y);
      t.sheetTable.setValue(SheetField::Q, std::int64_t{q});
      t.sheetTable.setValue(SheetField::TL, trim);
      t.sheetTable.setValue(SheetField::PT, std::int64_t{trim > 0 ? 1 : 0});
      t.sheetTable.setValue(SheetField::PRT, std::int64_t{2});
      t.sheetTable.setValue(SheetField::Note, std::string(note));
      t.sheetTable.post();
    };
    sheet(22, 3210, 2250, 4, 10, "Лист");
    sheet(5, 6000.5, 3210, 1, 0, "");
    // Every part gets the same customer, order, note and first spacer. The four side fields get
    // "-", the first entry of the side selector.
    const auto part = [&](int material, double x, double y, const char* date, const char* dist2) {
      t.chooseMaterial(material);
      t.partTable.append();
      t.partTable.setValue(PartField::X, x);
      t.partTable.setValue(PartField::Y, y);
      t.partTable.setValue(PartField::Q, std::int64_t{3});
      t.partTable.setValue(PartField::Rotation, std::int64_t{1});
      t.partTable.setValue(PartField::NameE, std::string("ИП Петров"));
      t.partTable.setValue(PartField::Note, std::string("4-16-4"));
      t.partTable.setValue(PartField::Zakaz, std::string("З-5"));
      t.partTable.setText(PartField::DateO, date);
      t.partTable.setValue(PartField::Dist1, std::string("Рамка 16 мм"));
      t.partTable.setValue(PartField::Dist2, std::string(dist2));
      for (int f : {PartField::NameEL, PartField::NameET, PartField::NameER, PartField::NameEB}) {
        t.partTable.setValue(f, std::string("-"));
      }
      t.partTable.post();
    };
    part(22, 1200, 800, "01.06.2025", "Рамка 10");
    part(5, 450.5, 300, "", "");
    // These edits go to the part appended just before, which is still the current row. Its fold
    // 31337 ties it to the outline segments below.
    t.partTable.setValue(PartField::PD, std::string("A"));
    t.partTable.setValue(PartField::Fold, std::int64_t{31337});
    t.partTable.post();
    // Two segments of outline 31337: a 'b' head with the part's 450.5 by 300 size, and a '2' arc
    // with radius 450.5 / 2 = 225.25. The .dac file is expected to equal encodeOutlineList of this
    // list exactly.
    OutlineSegment head;
    head.kind = 'b';
    head.outline = 31337;
    head.width() = 450.5f;
    head.height() = 300.0f;
    OutlineSegment arc = head;
    arc.kind = '2';
    arc.radius() = 225.25f;
    t.outlineList = {head, arc};

    // Material 22 gets two storehouse rows, X 1500 Q 2 QM 1 and X 800 Q 5 QM 5. Material 5 gets
    // one row with only X and Y set. The .mat test reads the first of these at offset 0.
    t.selectStoreMaterial(22);
    for (auto [x, q, qm] : {std::tuple{1500.0, 2, 1}, {800.0, 5, 5}}) {
      t.storehouseTable.append();
      t.storehouseTable.setValue(StoreField::X, x);
      t.storehouseTable.setValue(StoreField::Y, 700.0);
      t.storehouseTable.setValue(StoreField::Q, std::int64_t{q});
      t.storehouseTable.setValue(StoreField::QM, std::int64_t{qm});
      t.storehouseTable.setValue(StoreField::N, std::string("Остаток " + std::to_string(q)));
      t.storehouseTable.post();
    }
    t.selectStoreMaterial(5);
    t.storehouseTable.append();
    t.storehouseTable.setValue(StoreField::X, 640.0);
    t.storehouseTable.setValue(StoreField::Y, 480.0);
    t.storehouseTable.post();
    t.currentMaterial = 5;  // the material of the last project row, as loading leaves it
  }

  // A sheet, a part and a storehouse row of `material`, with their new-row values.
  static void addRowsOf(Session& run, int material) {
    // chooseMaterial sets the material of the sheet and part rows and selectStoreMaterial that of
    // the storehouse row. No values are set, so only the material distinguishes these rows.
    run.tables.chooseMaterial(material);
    run.tables.sheetTable.append();
    run.tables.sheetTable.post();
    run.tables.partTable.append();
    run.tables.partTable.post();
    run.tables.selectStoreMaterial(material);
    run.tables.storehouseTable.append();
    run.tables.storehouseTable.post();
  }

  // The test's private folder. Every data file and the Materials subfolder are placed under it.
  fs::path folder;
};

TEST_F(AppDataFilesTest, FirstStartInAnEmptyFolder) {
  Session run(folder);
  // A part default left from before the load. It is expected to be empty afterwards, which shows
  // loading resets it.
  run.tables.partDefaults.zakaz = "left over";
  MemorySettingsStore settings;
  GridColumnWidths widths;
  // Every sheet width is set to 50. With nothing stored in settings it must still be 50 after the
  // load.
  widths.sheet.fill(50);
  const auto report = run.load(settings, folder, &widths);

  // Six not-found messages in this order, then the welcome, all in English because no language is
  // stored. The .mkw and .dst files produce no message, yet report.files lists all eight as
  // missing.
  const std::vector<std::string> expected = {missing("Tesselo3.opt"), missing("Tesselo3.mtn"), missing("Tesselo3.dat"),
                                             missing("Tesselo3.mat"), missing("Tesselo3.dac"), missing("Tesselo3.nte"),
                                             "Welcome"};
  EXPECT_EQ(run.shown, expected);
  EXPECT_EQ(report.messages, expected);
  // After the load the status kind is None, even though not-found messages were shown along the
  // way.
  EXPECT_EQ(run.status.kind(), StatusKind::None);
  ASSERT_EQ(report.files.size(), 8u);
  for (const auto& f : report.files) EXPECT_EQ(f.state, DataFileState::Missing) << f.file;

  const ProjectTables& t = run.tables;
  // The 25 built-in materials, each with a KW of 0.
  ASSERT_EQ(t.materialKerfTable.rowCount(), 25);
  for (int i = 0; i < 25; ++i) {
    EXPECT_EQ(t.materialKerfTable.displayText(i, MaterialField::Mat), MaterialList::builtInNames()[static_cast<std::size_t>(i)]);
    EXPECT_EQ(Table::toFloat(t.materialKerfTable.rowAt(i).values[MaterialField::KW]), 0.0);
  }
  EXPECT_EQ(t.materialSelector, MaterialList::builtInNames());
  EXPECT_EQ(t.customerSelector, (std::vector<std::string>{"Customer 1", "Customer 2", "Customer 3"}));
  EXPECT_EQ(t.sideSelector, (std::vector<std::string>{"-", "Customer 1", "Customer 2", "Customer 3"}));
  EXPECT_EQ(t.notePickList, (std::vector<std::string>{"Note 0", "Note 1", "Note 2"}));
  EXPECT_EQ(t.noteTable.rowCount(), 3);
  EXPECT_EQ(t.noteTable.displayText(2, NoteField::NC), "3");
  for (const Table* empty : {&t.sheetTable, &t.partTable, &t.storehouseTable, &t.spacerTable}) EXPECT_TRUE(empty->isEmpty()) << empty->name();
  EXPECT_TRUE(t.outlineList.empty());
  // Comparing the encoded records checks every option against its default in one step.
  EXPECT_EQ(encodeOptionsRecord(run.options, 0), encodeOptionsRecord(AppOptions{}, 0));
  EXPECT_EQ(t.currentMaterial, 0);
  EXPECT_EQ(t.partDefaults.nameE, "Customer 1");
  EXPECT_EQ(t.partDefaults.zakaz, "");
  EXPECT_EQ(t.partDefaults.dateO, Date::today().toText());
  EXPECT_EQ(t.partDefaults.rotation, 0);
  // The last customer row and the last material row are the marked ones after a fresh start.
  EXPECT_EQ(t.customerTable.markedRows(), std::vector<Table::RowId>{t.customerTable.rowAt(2).id});
  EXPECT_EQ(t.materialKerfTable.markedRows(), std::vector<Table::RowId>{t.materialKerfTable.rowAt(24).id});
  EXPECT_EQ(widths.sheet[0], 50);  // nothing stored: the design widths stay
}

TEST_F(AppDataFilesTest, EverythingSurvivesCloseAndStart) {
  Session first(folder);
  populate(first);
  first.options.calcLevel = 3;  // the optimal level and its time limit
  first.options.optimalSeconds = 25;
  first.options.printFontSize = 14;
  MemorySettingsStore settings;
  GridColumnWidths widths;
  // Distinct widths, 40 + i for sheets and 90 + i for parts, so a shifted or swapped column shows
  // up.
  for (std::size_t i = 0; i < widths.sheet.size(); ++i) widths.sheet[i] = 40 + static_cast<int>(i);
  for (std::size_t i = 0; i < widths.part.size(); ++i) widths.part[i] = 90 + static_cast<int>(i);
  const auto saved = saveApplicationData(first.tables, first.options, settings, folder, &widths);
  ASSERT_TRUE(saved.ok()) << saved.message;
  // Saving also records ManyMaterial = "1" in settings. The picture-material tests rely on this
  // setting when rows of unknown materials are dropped.
  EXPECT_EQ(settings.value("ManyMaterial"), "1");

  Session second(folder);
  GridColumnWidths loadedWidths;
  const auto report = second.load(settings, folder, &loadedWidths);
  // Only the welcome appears, in Russian, because populate stored language 1.
  EXPECT_EQ(report.messages, std::vector<std::string>{"Добро пожаловать"});
  EXPECT_EQ(loadedWidths.sheet, widths.sheet);
  EXPECT_EQ(loadedWidths.part, widths.part);

  // Written again by the second run, every file is the same to the byte.
  const fs::path again = folder / "again";
  fs::create_directories(again);
  ASSERT_TRUE(saveApplicationData(second.tables, second.options, settings, again).ok());
  for (const auto& file : kAllFiles) EXPECT_EQ(readFile(again / file), readFile(folder / file)) << file;

  const ProjectTables& t = second.tables;
  // The second argument of encodeOptionsRecord is the current material. Both sides use 5, the
  // material loading restores.
  EXPECT_EQ(encodeOptionsRecord(second.options, 5), encodeOptionsRecord(first.options, 5));
  EXPECT_EQ(second.options.organisationName, "ООО «Стекло»");
  EXPECT_EQ(second.options.calcLevel, 3);
  EXPECT_EQ(second.options.optimalSeconds, 25);
  EXPECT_EQ(second.options.printFontSize, 14);
  EXPECT_EQ(t.language, Language::Russian);  // the stored language is the program's language
  EXPECT_EQ(t.currentMaterial, 5);
  // The second customer is cut to 20 characters by the 20-byte length limit of its slot.
  EXPECT_EQ(t.customerSelector, (std::vector<std::string>{"Заказчик Первый", "Общество с ограничен", "ИП Петров"}));
  EXPECT_EQ(t.materialKerfTable.displayText(5, MaterialField::Mat), "Стекло закалённое с напылением 40 знаков");
  EXPECT_EQ(Table::toFloat(t.materialKerfTable.rowAt(5).values[MaterialField::KW]), 3.25);  // as typed, whatever the decimals
  EXPECT_EQ(t.notePickList, (std::vector<std::string>{"Примечание А", "", "Note B"}));
  ASSERT_EQ(t.spacerTable.rowCount(), 2);
  // Ten-thousandths: 12.3456 × 10000 = 123456, and 12345678.9012 × 10000 = 123456789012, which is
  // above the 32-bit range.
  EXPECT_EQ(std::get<Currency>(t.spacerTable.rowAt(0).values[SpacerField::PD]).tenThousandths, 123456);
  EXPECT_EQ(std::get<Currency>(t.spacerTable.rowAt(1).values[SpacerField::PD]).tenThousandths, 123456789012);
  EXPECT_EQ(t.spacerTable.displayText(1, SpacerField::NC), "2");
  ASSERT_EQ(t.sheetTable.rowCount(), 2);
  EXPECT_DOUBLE_EQ(Table::toFloat(t.sheetTable.rowAt(1).values[SheetField::X]), 6000.5);
  EXPECT_DOUBLE_EQ(Table::toFloat(t.sheetTable.rowAt(0).values[SheetField::KW]), 2.5);
  ASSERT_EQ(t.partTable.rowCount(), 2);
  EXPECT_EQ(t.partTable.displayText(0, PartField::Dist2), "Рамка 10");  // the open project keeps the second spacer
  EXPECT_EQ(t.partTable.displayText(1, PartField::Fold), "31337");
  EXPECT_EQ(t.outlineList, first.tables.outlineList);
  // Part defaults come from the last part row. Its rotation of 1 and its customer, the third in
  // the list (index 2), are restored, while order and note defaults stay empty.
  EXPECT_EQ(t.partDefaults.rotation, 1);
  EXPECT_EQ(t.partDefaults.nameE, "ИП Петров");
  EXPECT_EQ(t.customerSelection, 2);
  EXPECT_EQ(t.partDefaults.zakaz, "");
  EXPECT_EQ(t.partDefaults.note, "");
  // After a load the storehouse shows material 0 with its filter on. All three stored rows are
  // loaded, but none is visible because none belongs to material 0.
  EXPECT_EQ(t.selectedStoreMaterial, 0);
  EXPECT_TRUE(t.storehouseTable.filtered());
  EXPECT_EQ(t.storehouseTable.totalRowCount(), 3);
  EXPECT_EQ(t.storehouseTable.rowCount(), 0);  // material 0 has no stock
}

// Every list and option at its limits, typed as a user types (through
// setText, so the table's own limits apply): a close and a start give back
// every value, or the value was refused when it was typed.
// A field as the files keep it: an empty number or flag is stored as 0 or false.
std::string kept(const Table& table, int row, int field) {
  // Integers, floats and booleans are compared through formatShortest of their float value, so an
  // empty numeric cell and 0 give the same text, as the files store them. Every other type is
  // compared by its display text.
  const Value& v = table.rowAt(row).values.at(static_cast<std::size_t>(field));
  switch (table.field(field).type) {
    case FieldType::Integer:
    case FieldType::Float:
    case FieldType::Boolean: return formatShortest(Table::toFloat(v));
    default: return table.displayText(row, field);
  }
}

TEST_F(AppDataFilesTest, ValuesAtTheirLimitsSurviveARestart) {
  // Repeats unit until the text has at least count UTF-8 characters, then cuts it to exactly
  // count. A 15-character unit with count 50 is repeated 4 times (60 characters) and cut to 50.
  const auto chars = [](const std::string& unit, std::size_t count) {
    std::string text;
    while (utf8Length(text) < count) text += unit;
    return utf8Left(text, count);
  };
  // Each text sits exactly at the length this test expects its field to accept: 50 for names and
  // notes, 20 for customers.
  const std::string material = chars("Стекло 4.0 мм. ", 50);
  const std::string customer = chars("ООО «Окна».", 20);
  const std::string spacer = chars("Рамка 16.5 мм ", 50);
  const std::string note50 = chars("Заметка 1.5 ", 50);
  MemorySettingsStore settings;
  Session first(folder);
  populate(first);
  ProjectTables& t = first.tables;
  // Types through setText, as a user does, and fails the test if the text is refused. Over-long
  // text is cut rather than refused.
  const auto type = [](Table& table, int field, const std::string& text) {
    EXPECT_TRUE(table.setText(field, text)) << text;
  };
  Table& om = t.materialKerfTable;
  om.moveTo(3);
  type(om, MaterialField::Mat, material);
  type(om, MaterialField::KW, "12.75");
  om.post();
  t.customerTable.append();
  type(t.customerTable, CustomerField::NameE, customer + "и ещё десять");  // typing stops at 20 characters
  t.customerTable.post();
  EXPECT_EQ(t.customerTable.asText(CustomerField::NameE), customer);
  EXPECT_FALSE(t.customerTable.setText(CustomerField::NameE, "Müller"));  // refused, the cell keeps its text
  EXPECT_EQ(t.customerTable.asText(CustomerField::NameE), customer);
  t.noteTable.append();
  type(t.noteTable, NoteField::NameN, note50);
  t.noteTable.post();
  t.spacerTable.append();
  // The extra letters beyond 50 characters are dropped while typing. The check after post expects
  // only the 50-character spacer name.
  type(t.spacerTable, SpacerField::NDist, spacer + "лишнее");
  type(t.spacerTable, SpacerField::PD, "12.34");
  type(t.spacerTable, SpacerField::PU, "0.05");
  t.spacerTable.post();
  EXPECT_EQ(t.spacerTable.asText(SpacerField::NDist), spacer);

  t.chooseMaterial(3);
  t.sheetTable.append();
  type(t.sheetTable, SheetField::X, "3210.5");
  type(t.sheetTable, SheetField::Y, "2250");
  type(t.sheetTable, SheetField::Note, note50);
  t.sheetTable.post();
  t.partTable.append();
  type(t.partTable, PartField::X, "1200");
  type(t.partTable, PartField::Y, "800");
  type(t.partTable, PartField::NameE, customer);
  type(t.partTable, PartField::Zakaz, note50);
  type(t.partTable, PartField::Note, "4-16-4-16-4");
  type(t.partTable, PartField::NoteG, chars("Заметка 1.5 ", 30));
  type(t.partTable, PartField::Dist1, spacer);
  type(t.partTable, PartField::Dist2, spacer);
  for (int f : {PartField::NameEL, PartField::NameET, PartField::NameER, PartField::NameEB}) type(t.partTable, f, customer);
  t.partTable.post();
  t.selectStoreMaterial(3);
  t.storehouseTable.append();
  type(t.storehouseTable, StoreField::X, "640");
  type(t.storehouseTable, StoreField::N, note50);
  t.storehouseTable.post();
  t.currentMaterial = 3;

  AppOptions& o = first.options;
  // The work folder has 150 characters after its prefix, more than the 50 a 51-byte .opt text slot
  // holds beside its length byte. It is still expected back whole.
  o.unitsName = chars("мм.", 10);
  o.organisationName = chars("ООО «Стекло.»", 50);
  o.normativeText = chars("ГОСТ 24866-2014. ", 50);
  o.workFolder = "/home/user/" + chars("Заказы цеха. ", 150);
  o.partLenName = chars("мм.", 50);
  ASSERT_TRUE(saveApplicationData(t, o, settings, folder).ok());

  Session second(folder);
  const auto report = second.load(settings, folder);
  EXPECT_EQ(report.messages, std::vector<std::string>{"Добро пожаловать"});
  EXPECT_EQ(encodeOptionsRecord(second.options, 3), encodeOptionsRecord(o, 3));
  EXPECT_EQ(second.options.workFolder, o.workFolder);
  const ProjectTables& u = second.tables;
  // Each before/after pair is compared row by row and field by field through kept, so an empty
  // number equals a stored 0.
  const std::pair<const Table*, const Table*> tables[] = {
      {&t.sheetTable, &u.sheetTable},       {&t.partTable, &u.partTable},     {&t.materialKerfTable, &u.materialKerfTable},
      {&t.customerTable, &u.customerTable}, {&t.noteTable, &u.noteTable},     {&t.spacerTable, &u.spacerTable}};
  for (const auto& [before, after] : tables) {
    ASSERT_EQ(after->rowCount(), before->rowCount()) << before->name();
    for (int row = 0; row < before->rowCount(); ++row) {
      for (int f = 0; f < before->fieldCount(); ++f) {
        if (before == &t.partTable && f == PartField::Q1) continue;  // written by the next run
        EXPECT_EQ(kept(*after, row, f), kept(*before, row, f)) << before->name() << " row " << row << " " << before->field(f).name;
      }
    }
  }
  // The filter is switched off on both sides so rowCount covers every storehouse row. Rows are
  // then compared by index, and only the six listed storehouse fields are checked.
  Table& storeBefore = t.storehouseTable;
  storeBefore.setFiltered(false);
  second.tables.storehouseTable.setFiltered(false);
  ASSERT_EQ(u.storehouseTable.totalRowCount(), storeBefore.totalRowCount());
  for (int row = 0; row < storeBefore.rowCount(); ++row) {
    for (int f : {StoreField::X, StoreField::Y, StoreField::Q, StoreField::QM, StoreField::N, StoreField::Num}) {
      EXPECT_EQ(kept(u.storehouseTable, row, f), kept(storeBefore, row, f)) << row;
    }
  }
}

TEST_F(AppDataFilesTest, RecordsHoldTheirFieldsAtTheirOffsets) {
  Session run(folder);
  populate(run);
  MemorySettingsStore settings;
  ASSERT_TRUE(saveApplicationData(run.tables, run.options, settings, folder).ok());

  const std::string opt = readFile(folder / "Tesselo3.opt");
  // The .opt file holds four 664-byte records. The first holds the options and starts with 'G'.
  // The customer records start with 'T' followed by a name slot, and the second customer's length
  // byte is 20.
  ASSERT_EQ(opt.size(), 4 * 664u);
  EXPECT_EQ(opt[0], 'G');
  EXPECT_EQ(slotAt(opt, 1), "Aqua");
  EXPECT_EQ(slotAt(opt, 22), "см.");
  // The float at 40 is populate's indent of 1.5. The four bytes at 44 are explained by the test's
  // own comment.
  EXPECT_EQ(floatAt(opt, 36), 0.0f);
  EXPECT_EQ(floatAt(opt, 40), 1.5f);
  EXPECT_EQ(opt.substr(44, 4), std::string("\x03\x04\x02\x01", 4));  // kept flags, calcLevel, firstCut
  EXPECT_EQ(intAt(opt, 48), 300);
  EXPECT_EQ(intAt(opt, 52), 410);
  EXPECT_EQ(opt.substr(56, 6), std::string("\x00\x00\x02\x05\x01\x05", 6));  // showEdge, kept flags, decimals, material
  // Ten ints, 4 bytes apart from offset 64. They include populate's storehouse list width 260, the
  // factors 10 to 10000 and the decimals 1, 2, 4 and 5.
  const std::int32_t ints[] = {260, 1, 10, 100, 1000, 10000, 1, 2, 4, 5};
  for (std::size_t k = 0; k < 10; ++k) EXPECT_EQ(intAt(opt, 64 + 4 * k), ints[k]) << k;
  // Ten floats from offset 104. They include the minimum offcut 120, the page size 29700 by 42000,
  // the margins 500 to 800 and the frames 8 and 12.5.
  const float floats[] = {120, 3, 29700, 42000, 500, 600, 700, 800, 8, 12.5};
  for (std::size_t k = 0; k < 10; ++k) EXPECT_EQ(floatAt(opt, 104 + 4 * k), floats[k]) << k;
  // Ten text slots of 51 bytes each, at 144 + 51k. The last two hold a single space.
  const char* texts[] = {"мм.", "кв.мм.", "м.", "кв.м.", "ООО «Стекло»", "Times New Roman", "/home/user/стекло",
                         "ГОСТ 24866-2014", " ", " "};
  for (std::size_t k = 0; k < 10; ++k) EXPECT_EQ(slotAt(opt, 144 + 51 * k), texts[k]) << k;
  EXPECT_EQ(opt.substr(654, 10), std::string("\x01\x00\x01\x06\x01\x07\x01\x01\x08\x09", 10));
  EXPECT_EQ(opt[664], 'T');
  EXPECT_EQ(slotAt(opt, 664 + 1), "Заказчик Первый");
  EXPECT_EQ(static_cast<unsigned char>(opt[2 * 664 + 1]), 20);  // cut to 20 characters

  // Three 124-byte storehouse records. The first holds X 1500, Y 700, Q 2 and QM 1, material 22 at
  // 16, the material's name slot at 20 and the row's N slot at 71 (20 + 51). The third record
  // belongs to material 5, so its slot at 20 holds that material's new name.
  const std::string mat = readFile(folder / "Tesselo3.mat");
  ASSERT_EQ(mat.size(), 3 * 124u);
  EXPECT_EQ(floatAt(mat, 0), 1500.0f);
  EXPECT_EQ(floatAt(mat, 4), 700.0f);
  EXPECT_EQ(intAt(mat, 8), 2);
  EXPECT_EQ(intAt(mat, 12), 1);
  EXPECT_EQ(intAt(mat, 16), 22);
  EXPECT_EQ(slotAt(mat, 20), "Gray");
  EXPECT_EQ(slotAt(mat, 71), "Остаток 2");
  EXPECT_EQ(slotAt(mat, 2 * 124 + 20), "Стекло закалённое с напылением 40 знаков");

  // One 56-byte record for each of the 25 materials: KW as a float at the start and the name slot
  // at +4.
  const std::string mkw = readFile(folder / "Tesselo3.mkw");
  ASSERT_EQ(mkw.size(), 25 * 56u);
  EXPECT_EQ(floatAt(mkw, 22 * 56), 2.5f);
  EXPECT_EQ(slotAt(mkw, 22 * 56 + 4), "Gray");
  EXPECT_EQ(floatAt(mkw, 5 * 56), 3.25f);  // as typed, not rounded to the decimals

  // Two 120-byte spacer records. PD is stored as a 64-bit count of ten-thousandths, split into a
  // low half at 0 and a high half at 4. PU is at 8 (0.5 gives 5000) and the name slot is at 16.
  const std::string dst = readFile(folder / "Tesselo3.dst");
  ASSERT_EQ(dst.size(), 2 * 120u);
  EXPECT_EQ(intAt(dst, 0), 123456);
  EXPECT_EQ(intAt(dst, 4), 0);
  EXPECT_EQ(intAt(dst, 8), 5000);
  EXPECT_EQ(slotAt(dst, 16), "Рамка 16 мм");
  EXPECT_EQ(intAt(dst, 120), static_cast<std::int32_t>(123456789012LL & 0xFFFFFFFF));
  EXPECT_EQ(intAt(dst, 124), static_cast<std::int32_t>(123456789012LL >> 32));

  // Notes are stored as Windows-1251 text with CRLF after every line, the last one included. The
  // empty note is an empty line.
  EXPECT_EQ(readFile(folder / "Tesselo3.nte"), toCp1251("Примечание А\r\n\r\nNote B\r\n"));
  const std::string mtn = readFile(folder / "Tesselo3.mtn");
  // One name per line for each of the 25 materials.
  EXPECT_EQ(splitLines(fromCp1251(mtn)).size(), 25u);
  EXPECT_EQ(mtn.substr(0, 10), "Bkwalnut\r\n");
  EXPECT_EQ(readFile(folder / "Tesselo3.dac"), encodeOutlineList(run.tables.outlineList));
  const std::string dat = readFile(folder / "Tesselo3.dat");
  // Four 840-byte project records: the two sheets, then the two parts. The third record is the
  // first part, whose second spacer slot is at 524.
  ASSERT_EQ(dat.size(), 4 * 840u);
  EXPECT_EQ(slotAt(dat, 2 * 840 + 524), "Рамка 10");
}

TEST_F(AppDataFilesTest, StoredOptionsAreCorrectedOnLoading) {
  // Each stored option is out of range or malformed, so each must be replaced while loading.
  AppOptions stored;
  stored.partLenName = "abc=d";    // the fourth character is "="
  stored.sheetAreaName = "кв.=";
  stored.partAreaName = "a=";
  stored.pageWidth = 1000.4f;      // rounds to 1000
  stored.pageHeight = 5.0f;
  stored.printFont = "  ";
  stored.workFolder = " ";
  stored.calcLevel = 9;
  stored.decimals = 7;
  stored.partAreaFactor = 0;
  stored.storehouseListWidth = 0;
  stored.printStyle = 4;
  // Only the options record is written, with current material 200. Customers therefore fall back
  // to the defaults, and the English defaults show that no stored language was used.
  writeFile(folder / "Tesselo3.opt", encodeOptionsRecord(stored, 200));
  Session run(folder);
  MemorySettingsStore settings;
  settings.setValue("OptimalSeconds", "0");  // below the least time limit
  settings.setValue("PrintFontSize", "9999");
  run.load(settings, folder);
  const AppOptions& o = run.options;
  // The settings values are corrected too: OptimalSeconds 0 is raised to 10, and PrintFontSize
  // 9999 becomes 10.
  EXPECT_EQ(o.optimalSeconds, 10);
  EXPECT_EQ(o.printFontSize, 10);
  // Names with "=" as their fourth character fall back to the defaults, while "a=", which has no
  // fourth character, is kept.
  EXPECT_EQ(o.partLenName, "mm.");
  EXPECT_EQ(o.sheetAreaName, "sq.m.");
  EXPECT_EQ(o.partAreaName, "a=");
  // The page size of 1000.4 by 5 is replaced by 21000 by 29700, a blank font by Arial, and a blank
  // work folder by the program folder.
  EXPECT_EQ(o.pageWidth, 21000.0f);
  EXPECT_EQ(o.pageHeight, 29700.0f);
  EXPECT_EQ(o.printFont, "Arial");
  EXPECT_EQ(o.workFolder, folder.string());
  // Out-of-range choices return to 1, 0, 1000000, 250 and 1 respectively.
  EXPECT_EQ(o.calcLevel, 1);
  EXPECT_EQ(o.decimals, 0);
  EXPECT_EQ(o.partAreaFactor, 1000000);
  EXPECT_EQ(o.storehouseListWidth, 250);
  EXPECT_EQ(o.printStyle, 1);
  EXPECT_EQ(run.tables.currentMaterial, 0);  // material 200 does not exist
  EXPECT_EQ(run.tables.customerSelector, (std::vector<std::string>{"Customer 1", "Customer 2", "Customer 3"}));
}

TEST_F(AppDataFilesTest, RowsOfARemovedPictureMaterialAreDropped) {
  // Two pictures add materials 25 and 26 to the 25 built-in ones, for a total of 27.
  fs::create_directories(folder / "Materials");
  writeFile(folder / "Materials" / "Oak.jpg", "not really a picture");
  writeFile(folder / "Materials" / "Pine.jpg", "not really a picture");
  MemorySettingsStore settings;
  {
    Session run(folder);
    MemorySettingsStore none;
    run.load(none, folder);
    ASSERT_EQ(run.tables.materialCount(), 27);
    // One row set for material 25 and two for material 26, giving three sheets, three parts and
    // three storehouse rows.
    for (int material : {25, 26, 26}) addRowsOf(run, material);
    ASSERT_TRUE(saveApplicationData(run.tables, run.options, settings, folder).ok());
  }
  // Removing a picture removes its material at the next start, leaving its rows without a known
  // material.
  fs::remove(folder / "Materials" / "Pine.jpg");

  Session run(folder);
  const auto report = run.load(settings, folder);
  // Only the first picture's material remains, as row 25 numbered 26.
  EXPECT_EQ(run.tables.materialKerfTable.rowCount(), 26);
  EXPECT_EQ(run.tables.materialKerfTable.displayText(25, MaterialField::Mat), "Oak");
  EXPECT_EQ(run.tables.materialKerfTable.displayText(25, MaterialField::NC), "26");
  EXPECT_EQ(run.tables.sheetTable.rowCount(), 1);
  EXPECT_EQ(run.tables.partTable.rowCount(), 1);
  EXPECT_EQ(run.tables.storehouseTable.totalRowCount(), 1);
  // Both rows of each table belonging to material 26 are dropped and counted.
  EXPECT_EQ(report.droppedSheetRows, 2);
  EXPECT_EQ(report.droppedPartRows, 2);
  EXPECT_EQ(report.droppedStoreRows, 2);
  EXPECT_EQ(run.tables.currentMaterial, 25);
  // The drop is said after the welcome, and the files that held the rows are
  // kept as they were before the next close writes them anew.
  EXPECT_EQ(report.messages.back(),
            "Rows of unknown materials were not loaded: sheets 2, parts 2, storehouse 2. "
            "Copy kept: \"Tesselo3.dat.damaged\", \"Tesselo3.mat.damaged\"");
  EXPECT_EQ(run.status.kind(), StatusKind::Error);
  // The .damaged copies hold the files as saved: six project records (three sheets and three
  // parts) and three storehouse records.
  EXPECT_EQ(readFile(folder / "Tesselo3.dat.damaged").size(), 6 * ProjectRecord::size);
  EXPECT_EQ(readFile(folder / "Tesselo3.mat.damaged").size(), 3 * storeRecordSize);

  // Without the ManyMaterial rule, unknown storehouse rows stay, on material 0.
  settings.remove("ManyMaterial");
  // With ManyMaterial removed from settings, the two storehouse rows of material 26 load onto
  // material 0. The storehouse then holds 3 rows, 2 of them visible under material 0.
  Session lenient(folder);
  lenient.load(settings, folder);
  ASSERT_EQ(lenient.tables.storehouseTable.rowCount(), 2);
  EXPECT_EQ(lenient.tables.storehouseTable.totalRowCount(), 3);
}

TEST_F(AppDataFilesTest, PictureMaterialsKeepTheirRowsThroughRenamesAndForeignLetters) {
  fs::create_directories(folder / "Materials");
  // A name with a letter outside Windows-1251 and an upper-case extension, so both ways of
  // matching a file to its material are tested.
  writeFile(folder / "Materials" / "Müller Glas.jpg", "not really a picture");  // ü is no Windows-1251 letter
  writeFile(folder / "Materials" / "Oak.JPG", "not really a picture");
  MemorySettingsStore settings;
  {
    Session run(folder);
    MemorySettingsStore none;
    run.load(none, folder);
    ASSERT_EQ(run.tables.materialCount(), 27);
    ASSERT_EQ(run.tables.materialSelector[25], "Müller Glas");
    // One row set for each picture material. Row 26 then gets a KW of 7.5, which must survive the
    // renames.
    for (int material : {25, 26}) addRowsOf(run, material);
    Table& om = run.tables.materialKerfTable;
    om.moveTo(26);
    om.setValue(MaterialField::KW, 7.5);
    om.post();
    // Names that would not come back at the next start are refused; the row keeps "Oak".
    for (const char* refused : {"Stopsol 6.0", "Oak ", " Oak", "Green"}) {
      // Each of these names is refused after post: the cell keeps "Oak", and the status becomes an
      // error containing the refused name.
      om.moveTo(26);
      om.setValue(MaterialField::Mat, std::string(refused));
      om.post();
      EXPECT_EQ(om.displayText(26, MaterialField::Mat), "Oak") << refused;
      EXPECT_EQ(run.status.kind(), StatusKind::Error) << refused;
      EXPECT_NE(run.status.text().find(refused), std::string::npos) << run.status.text();
    }
    EXPECT_TRUE(fs::exists(folder / "Materials" / "Oak.JPG"));
    // A plain name moves the file with its own extension.
    om.moveTo(26);
    // A plain new name renames the picture file and keeps its ".JPG" extension as it was.
    om.setValue(MaterialField::Mat, std::string("Stopsol"));
    om.post();
    EXPECT_TRUE(fs::exists(folder / "Materials" / "Stopsol.JPG"));
    EXPECT_FALSE(fs::exists(folder / "Materials" / "Oak.JPG"));
    om.moveTo(26);
    om.setValue(MaterialField::Mat, std::string("Stopsol Blue"));
    om.post();
    EXPECT_TRUE(fs::exists(folder / "Materials" / "Stopsol Blue.JPG"));
    // The save happens after both renames, so the files name the material "Stopsol Blue".
    ASSERT_TRUE(saveApplicationData(run.tables, run.options, settings, folder).ok());
  }
  Session run(folder);
  const auto report = run.load(settings, folder);
  // Nothing is dropped on reload: rows keep their material, whether it was renamed or has a name
  // outside Windows-1251.
  EXPECT_EQ(report.droppedSheetRows + report.droppedPartRows + report.droppedStoreRows, 0);
  EXPECT_EQ(run.tables.materialSelector[26], "Stopsol Blue");
  EXPECT_EQ(Table::toFloat(run.tables.materialKerfTable.rowAt(26).values[MaterialField::KW]), 7.5);
  const Table& m = run.tables.sheetTable;
  ASSERT_EQ(m.rowCount(), 2);
  EXPECT_EQ(m.displayText(0, SheetField::Name), "Müller Glas");
  EXPECT_EQ(m.displayText(1, SheetField::Name), "Stopsol Blue");
  EXPECT_EQ(run.tables.partTable.displayText(0, PartField::Name), "Müller Glas");
  EXPECT_EQ(run.tables.storehouseTable.totalRowCount(), 2);
}

TEST_F(AppDataFilesTest, TheWholeWorkFolderComesBack) {
  // The path is longer than a record slot and contains letters outside Windows-1251, yet it must
  // come back unchanged.
  const std::string longFolder = "/home/user/Заказы стекольного цеха/2026/Müller und Söhne/очень длинный путь к папке";
  MemorySettingsStore settings;
  {
    Session first(folder);
    populate(first);
    first.options.workFolder = longFolder;
    ASSERT_TRUE(saveApplicationData(first.tables, first.options, settings, folder).ok());
  }
  {
    Session run(folder);
    run.load(settings, folder);
    EXPECT_EQ(run.options.workFolder, longFolder);
  }
  // A record written since by a program that knows only the record: its folder wins.
  std::string opt = readFile(folder / "Tesselo3.opt");
  // Only the first optionsRecordSize bytes, the options record, are replaced. The customer records
  // behind it stay.
  AppOptions other;
  other.workFolder = "/srv/other";
  opt.replace(0, optionsRecordSize, encodeOptionsRecord(other, 0));
  writeFile(folder / "Tesselo3.opt", opt);
  Session run(folder);
  run.load(settings, folder);
  EXPECT_EQ(run.options.workFolder, "/srv/other");
}

TEST_F(AppDataFilesTest, TheBarcodeChoiceOfTheLabelsComesBack) {
  MemorySettingsStore settings;
  // Both values are checked, so neither one can pass just by being the default.
  for (const bool barcodes : {true, false}) {
    {
      Session first(folder);
      populate(first);
      first.options.labelBarcodes = barcodes;
      ASSERT_TRUE(saveApplicationData(first.tables, first.options, settings, folder).ok());
    }
    Session run(folder);
    // The Session starts with the opposite value, so only the load can set the expected one.
    run.options.labelBarcodes = !barcodes;
    run.load(settings, folder);
    EXPECT_EQ(run.options.labelBarcodes, barcodes);
  }
}

TEST_F(AppDataFilesTest, WithoutTheNameFileNamesAndWidthsComeBackFromTheKerfFile) {
  // The .mtn file is first removed, then on the second pass truncated to empty. Each pass starts
  // again from an empty folder and fresh settings.
  for (const bool damage : {false, true}) {  // the name file removed, then empty
    fs::remove_all(folder);
    fs::create_directories(folder);
    MemorySettingsStore settings;
    {
      Session first(folder);
      populate(first);
      ASSERT_TRUE(saveApplicationData(first.tables, first.options, settings, folder).ok());
    }
    if (damage) {
      writeFile(folder / "Tesselo3.mtn", "");
    } else {
      fs::remove(folder / "Tesselo3.mtn");
    }
    Session run(folder);
    const auto report = run.load(settings, folder);
    // Both the removed and the empty name file give the same not-found message before the welcome.
    EXPECT_EQ(report.messages, (std::vector<std::string>{missing("Tesselo3.mtn"), "Добро пожаловать"}));
    const Table& om = run.tables.materialKerfTable;
    EXPECT_EQ(om.displayText(5, MaterialField::Mat), "Стекло закалённое с напылением 40 знаков");
    EXPECT_EQ(Table::toFloat(om.rowAt(5).values[MaterialField::KW]), 3.25);
    EXPECT_EQ(Table::toFloat(om.rowAt(22).values[MaterialField::KW]), 2.5);
    // Sheets of the renamed material keep their rows and carry the KW of 2.5 set for material 22.
    EXPECT_EQ(run.tables.sheetTable.rowCount(), 2);  // the renamed material keeps its rows
    EXPECT_EQ(Table::toFloat(run.tables.sheetTable.rowAt(0).values[SheetField::KW]), 2.5);

    // The next close writes both files whole again.
    ASSERT_TRUE(saveApplicationData(run.tables, run.options, settings, folder).ok());
    EXPECT_EQ(splitLines(fromCp1251(readFile(folder / "Tesselo3.mtn"))).at(5), "Стекло закалённое с напылением 40 знаков");
  }
}

TEST_F(AppDataFilesTest, MaterialValuesAreStoredAsTyped) {
  // At 0 decimals a price of 12.75 stays 12.75 and a kerf of 3.2 stays 3.2.
  const double values[] = {12.75, 3.2, 0.001, 1234.5};
  // With decimals at 0, these KW values must still come back exactly as typed, not rounded.
  MemorySettingsStore settings;
  {
    Session first(folder);
    MemorySettingsStore none;
    first.load(none, folder);
    first.options.decimals = 0;
    Table& om = first.tables.materialKerfTable;
    for (int i = 0; i < 4; ++i) {
      om.moveTo(i);
      om.setValue(MaterialField::KW, values[i]);
      om.post();
    }
    ASSERT_TRUE(saveApplicationData(first.tables, first.options, settings, folder).ok());
  }
  Session run(folder);
  run.load(settings, folder);
  for (int i = 0; i < 4; ++i) {
    // The displayed text equals formatShortest of the typed value, so 12.75 still shows as 12.75.
    EXPECT_EQ(run.tables.materialKerfTable.displayText(i, MaterialField::KW), formatShortest(values[i])) << i;
  }
}

// One damage case. `name` becomes the test's name, `file` is the file that gets damaged, `damage`
// changes that file, `messages` are expected before the final message, and `check` tests what
// loaded.
struct Damage {
  const char* name;
  const char* file;
  std::function<void(const fs::path&)> damage;
  std::vector<std::string> messages;  // before the welcome
  std::function<void(const Session&)> check;
};

// Drops the last byte, so a file of fixed-size records is one byte short of whole records.
void cutOneByte(const fs::path& p) {
  const std::string bytes = readFile(p);
  writeFile(p, bytes.substr(0, bytes.size() - 1));
}
// Appends one byte, so a file of fixed-size records has one byte beyond whole records.
void addOneByte(const fs::path& p) { writeFile(p, readFile(p) + "x"); }
void makeEmpty(const fs::path& p) { writeFile(p, ""); }
// Replaces the file with a directory that has a subdirectory inside, so it is a non-empty
// directory where the file was.
void makeDirectory(const fs::path& p) {
  fs::remove(p);
  fs::create_directories(p / "inside");
}

// Combines the fixture's folder with one Damage value per test instance.
class DamagedAppDataTest : public AppDataFilesTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedAppDataTest, ReportedReplacedAndTheRestLoads) {
  MemorySettingsStore settings;
  {
    Session first(folder);
    populate(first);
    ASSERT_TRUE(saveApplicationData(first.tables, first.options, settings, folder).ok());
  }
  // Each instance starts from a full save of populate's data and damages only one file before
  // loading.
  const Damage& d = GetParam();
  d.damage(folder / d.file);
  Session run(folder);
  const auto report = run.load(settings, folder);
  // The final message is taken from the report itself, so only the messages before the welcome are
  // fixed by the case.
  std::vector<std::string> expected = d.messages;
  expected.push_back(report.messages.back());
  EXPECT_EQ(report.messages, expected);
  EXPECT_EQ(run.status.text(), report.messages.back());
  d.check(run);
  // Whatever was damaged, the rest of the data is there.
  if (std::string(d.file) != "Tesselo3.dat" && std::string(d.file) != "Tesselo3.mtn") {
    // Part rows are checked unless the damaged file is the .dat or the .mtn file.
    EXPECT_EQ(run.tables.partTable.rowCount(), 2);
  }
  // The first note is checked unless the damaged file is the .nte file.
  if (std::string(d.file) != "Tesselo3.nte") {
    EXPECT_EQ(run.tables.noteTable.displayText(0, NoteField::NameN), "Примечание А");
  }
}

// An empty spacer table is the expected result for an empty .dst or a directory in its place.
const auto kNoSpacers = [](const Session& r) { EXPECT_EQ(r.tables.spacerTable.rowCount(), 0); };
// A damaged options file leaves both the options and the customer list at their defaults.
const auto kFreshOptions = [](const Session& r) {
  EXPECT_EQ(encodeOptionsRecord(r.options, 0), encodeOptionsRecord(AppOptions{}, 0));
  EXPECT_EQ(r.tables.customerSelector, (std::vector<std::string>{"Customer 1", "Customer 2", "Customer 3"}));
};
// Without the name file the names come back from the kerf file.
const auto kNamesFromKerfs = [](const Session& r) {
  // The name of material 5 comes from the .mkw file when the .mtn file is unusable.
  EXPECT_EQ(r.tables.materialKerfTable.displayText(5, MaterialField::Mat), "Стекло закалённое с напылением 40 знаков");
};
// A bad kerf file keeps the names from the .mtn file but sets the KW of material 22 back to 0.
const auto kNoKerfs = [](const Session& r) {
  EXPECT_EQ(r.tables.materialKerfTable.displayText(5, MaterialField::Mat), "Стекло закалённое с напылением 40 знаков");
  EXPECT_EQ(Table::toFloat(r.tables.materialKerfTable.rowAt(22).values[MaterialField::KW]), 0.0);
};
// A damaged project file leaves both the sheet and part tables empty.
const auto kNoProject = [](const Session& r) {
  EXPECT_TRUE(r.tables.sheetTable.isEmpty());
  EXPECT_TRUE(r.tables.partTable.isEmpty());
};
// A damaged storehouse file leaves no storehouse rows at all, whatever the filter.
const auto kNoStore = [](const Session& r) { EXPECT_EQ(r.tables.storehouseTable.totalRowCount(), 0); };
// A damaged .dac file leaves no outline segments.
const auto kNoOutlines = [](const Session& r) { EXPECT_TRUE(r.tables.outlineList.empty()); };
// A damaged notes file brings back the three default notes.
const auto kDefaultNotes = [](const Session& r) {
  EXPECT_EQ(r.tables.notePickList, (std::vector<std::string>{"Note 0", "Note 1", "Note 2"}));
};
// The message is in Russian because populate stored language 1.
const std::string kSpacerError = "Ошибка при обработке файла \"Tesselo3.dst\"";

// One test per damage, named by Damage::name. The table shows that empty .dst and .opt files load
// silently while cut ones are reported, that a cut .mkw is reported as missing, and that a cut
// .dst keeps the record before the break.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedAppDataTest,
    ::testing::Values(
        Damage{"SpacersCut", "Tesselo3.dst", cutOneByte, {kSpacerError},
               [](const Session& r) {
                 ASSERT_EQ(r.tables.spacerTable.rowCount(), 1);  // the record before the failure stays
                 EXPECT_EQ(r.tables.spacerTable.displayText(0, SpacerField::NDist), "Рамка 16 мм");
               }},
        Damage{"SpacersLong", "Tesselo3.dst", addOneByte, {kSpacerError},
               [](const Session& r) { EXPECT_EQ(r.tables.spacerTable.rowCount(), 2); }},
        Damage{"SpacersEmpty", "Tesselo3.dst", makeEmpty, {}, kNoSpacers},
        Damage{"SpacersDirectory", "Tesselo3.dst", makeDirectory, {kSpacerError}, kNoSpacers},
        Damage{"OptionsEmpty", "Tesselo3.opt", makeEmpty, {}, kFreshOptions},
        Damage{"OptionsCut", "Tesselo3.opt", cutOneByte, {destroyed("Tesselo3.opt")}, kFreshOptions},
        Damage{"OptionsDirectory", "Tesselo3.opt", makeDirectory, {destroyed("Tesselo3.opt")}, kFreshOptions},
        Damage{"NamesEmpty", "Tesselo3.mtn", makeEmpty, {missing("Tesselo3.mtn")}, kNamesFromKerfs},
        Damage{"NamesDirectory", "Tesselo3.mtn", makeDirectory, {missing("Tesselo3.mtn")}, kNamesFromKerfs},
        Damage{"KerfsCut", "Tesselo3.mkw", cutOneByte, {missing("Tesselo3.mkw")}, kNoKerfs},
        Damage{"KerfsEmpty", "Tesselo3.mkw", makeEmpty, {missing("Tesselo3.mkw")}, kNoKerfs},
        Damage{"KerfsMissing", "Tesselo3.mkw", [](const fs::path& p) { fs::remove(p); }, {missing("Tesselo3.mkw")},
               kNoKerfs},
        Damage{"ProjectEmpty", "Tesselo3.dat", makeEmpty, {destroyed("Tesselo3.dat")}, kNoProject},
        Damage{"ProjectCut", "Tesselo3.dat", cutOneByte, {destroyed("Tesselo3.dat")}, kNoProject},
        Damage{"ProjectDirectory", "Tesselo3.dat", makeDirectory, {destroyed("Tesselo3.dat")}, kNoProject},
        Damage{"StoreLong", "Tesselo3.mat", addOneByte, {destroyed("Tesselo3.mat")}, kNoStore},
        Damage{"StoreEmpty", "Tesselo3.mat", makeEmpty, {destroyed("Tesselo3.mat")}, kNoStore},
        Damage{"OutlinesCut", "Tesselo3.dac", cutOneByte, {destroyed("Tesselo3.dac")}, kNoOutlines},
        Damage{"OutlinesEmpty", "Tesselo3.dac", makeEmpty, {destroyed("Tesselo3.dac")}, kNoOutlines},
        Damage{"NotesEmpty", "Tesselo3.nte", makeEmpty, {missing("Tesselo3.nte")}, kDefaultNotes},
        Damage{"NotesDirectory", "Tesselo3.nte", makeDirectory, {missing("Tesselo3.nte")}, kDefaultNotes}),
    [](const ::testing::TestParamInfo<Damage>& param) { return std::string(param.param.name); });

// The damaged project file is copied before anything can overwrite it, so the bad bytes can still
// be inspected.
TEST_F(AppDataFilesTest, DamagedFileIsKeptBeforeItIsOverwritten) {
  MemorySettingsStore settings;
  {
    Session first(folder);
    populate(first);
    ASSERT_TRUE(saveApplicationData(first.tables, first.options, settings, folder).ok());
  }
  // Removing one byte leaves the .dat file short of whole 840-byte records, so loading treats it
  // as destroyed.
  cutOneByte(folder / "Tesselo3.dat");
  const std::string damaged = readFile(folder / "Tesselo3.dat");
  Session run(folder);
  const auto report = run.load(settings, folder);
  // Only the destroyed file gets a .damaged copy, and the copy holds its exact bytes.
  ASSERT_EQ(report.damagedCopies, std::vector<fs::path>{folder / "Tesselo3.dat.damaged"});
  EXPECT_EQ(readFile(folder / "Tesselo3.dat.damaged"), damaged);
  // The fifth entry of report.files is the project file.
  EXPECT_EQ(report.files[4].file, "Tesselo3.dat");
  EXPECT_EQ(report.files[4].state, DataFileState::Destroyed);
}

// A directory where one file should be must not stop the other files from being written.
TEST_F(AppDataFilesTest, AFileThatCannotBeWrittenDoesNotStopTheOthers) {
  Session run(folder);
  populate(run);
  // A non-empty directory stands where the project file would be written.
  makeDirectory(folder / "Tesselo3.dat");
  MemorySettingsStore settings;
  // English is set so the failure message can be compared with its English text.
  run.tables.language = Language::English;
  const auto report = saveApplicationData(run.tables, run.options, settings, folder);
  // Only the blocked file is reported, and its message is also shown as an error in the status
  // panel.
  EXPECT_EQ(report.failedFiles, std::vector<std::string>{"Tesselo3.dat"});
  EXPECT_EQ(report.message, "Could not write \"Tesselo3.dat\": it is a folder");
  EXPECT_EQ(run.status.text(), report.message);
  EXPECT_EQ(run.status.kind(), StatusKind::Error);
  for (const auto& file : kAllFiles) {
    if (file != "Tesselo3.dat") {
      EXPECT_TRUE(fs::is_regular_file(folder / file)) << file;
    }
  }
  // Settings are still written even though one file failed.
  EXPECT_EQ(settings.value("ManyMaterial"), "1");
}

// Cases for readColumnWidths. A missing or non-numeric sheet width among GMW0 to GMW6 stops all
// reading, GMW7 included, and no part widths are read. A missing GMW7 skips only itself. Part
// widths stop at the first missing GDW key.
TEST(ColumnWidths, ReadingStopsAtTheFirstMissingWidthButGMW7) {
  // A case gives the keys to remove and how many of each kind of width must then be read.
  struct Case {
    const char* name;
    std::vector<std::string> absent;
    int sheetRead;   // how many of GMW0..GMW6 are read
    bool gmw7Read;
    int partRead;
  };
  // For example, "GMW3" removed reads GMW0 to GMW2 only (3 widths) and nothing after, while "GDW5"
  // removed reads all sheet widths and part widths 0 to 4.
  const Case cases[] = {
      {"all", {}, 7, true, 12},
      {"GMW3", {"GMW3"}, 3, false, 0},
      {"GMW7 alone", {"GMW7"}, 7, false, 12},
      {"GDW5", {"GDW5"}, 7, true, 5},
      {"GDW0 and GMW7", {"GDW0", "GMW7"}, 7, false, 0},
      {"GMW0 no number", {}, 0, false, 0},
  };
  // Each case writes 10 + i for sheet widths and 30 + i for part widths. Every width starts at -1,
  // so an unread width shows as -1.
  for (const Case& c : cases) {
    MemorySettingsStore settings;
    GridColumnWidths stored;
    for (std::size_t i = 0; i < 8; ++i) stored.sheet[i] = 10 + static_cast<int>(i);
    for (std::size_t i = 0; i < 12; ++i) stored.part[i] = 30 + static_cast<int>(i);
    writeColumnWidths(settings, stored);
    for (const auto& key : c.absent) settings.remove(key);
    // A value that is not a number counts as missing, so GMW0 "wide" stops all reading.
    if (std::string(c.name) == "GMW0 no number") settings.setValue("GMW0", "wide");
    GridColumnWidths widths;
    widths.sheet.fill(-1);
    widths.part.fill(-1);
    // The reading stays in the settings store, so no files are involved.
    readColumnWidths(settings, widths);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(widths.sheet[static_cast<std::size_t>(i)], i < c.sheetRead ? 10 + i : -1) << c.name << i;
    EXPECT_EQ(widths.sheet[7], c.gmw7Read ? 17 : -1) << c.name;
    for (int i = 0; i < 12; ++i) EXPECT_EQ(widths.part[static_cast<std::size_t>(i)], i < c.partRead ? 30 + i : -1) << c.name << i;
  }
}

// Language 2 makes the welcome English. A later change to the program language before the load is
// overridden by the stored one.
TEST_F(AppDataFilesTest, TheStoredLanguageGreetsAndStaysAndPartDefaultsFromTheLastPart) {
  MemorySettingsStore settings;
  {
    Session first(folder);
    populate(first);
    // The last part gets the customer "Nobody", who is not in the customer list, and rotation -4,
    // so both defaults must fall back.
    first.options.language = 2;
    first.tables.partTable.last();
    first.tables.partTable.setValue(PartField::NameE, std::string("Nobody"));
    first.tables.partTable.setValue(PartField::Rotation, std::int64_t{-4});
    first.tables.partTable.post();
    ASSERT_TRUE(saveApplicationData(first.tables, first.options, settings, folder).ok());
  }
  Session run(folder);
  // Russian is set before the load to show that the stored English replaces it.
  run.tables.language = Language::Russian;
  run.load(settings, folder);
  EXPECT_EQ(run.status.text(), "Welcome");  // greeted in the stored language
  EXPECT_EQ(run.tables.language, Language::English);  // and it stays the program's language
  // A rotation of -4 gives a default of 0. The unknown customer gives selection 0 and the first
  // customer's name.
  EXPECT_EQ(run.tables.partDefaults.rotation, 0);
  EXPECT_EQ(run.tables.customerSelection, 0);  // "Nobody" is no customer: the first one
  EXPECT_EQ(run.tables.partDefaults.nameE, "Заказчик Первый");
  const Table& d = run.tables.partTable;
  // The last part row, index 1, is both marked and current after loading.
  EXPECT_EQ(d.markedRows(), std::vector<Table::RowId>{d.rowAt(1).id});
  EXPECT_EQ(d.recNo(), 1);
}

}  // namespace
}  // namespace tesselo
