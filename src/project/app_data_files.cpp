/*
 * Loads and saves the program's data files in the program folder: options with customers, material
 * names and kerf widths, spacers, project rows, storehouse rows, outlines and notes, plus a few
 * values kept in the settings store. loadApplicationData clears the tables and runs one Loader in
 * a fixed order. Spacers come first, then options and customers, then materials and their
 * selectors. After these come project, storehouse, outlines and notes, and finish selects current
 * rows, customer and language and reports dropped rows. Every file's read state goes into the
 * report, and a file that is damaged or lost rows gets a ".damaged" copy before the close rewrites
 * it. saveApplicationData writes each file atomically on its own and gathers the failures into one
 * status message.
 */
#include "project/app_data_files.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "base/binary_io.h"
#include "base/file_messages.h"
#include "base/codec.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/text_table.h"
#include "project/outline_record.h"
#include "project/project_record.h"

namespace tesselo {
namespace {

namespace fs = std::filesystem;

// Head of the save failure message. It is followed by the quoted file names and the first error's
// reason.
constexpr BiText kNotWritten{"Не удалось записать", "Could not write"};
// Shown the same in both languages.
constexpr const char* kSpacerFileError = "Ошибка при обработке файла \"Tesselo3.dst\"";

// Rows of the open project and the storehouse whose material the list no longer has.
constexpr BiText kRowsDropped{"Не загружены строки неизвестных материалов: листов ",
                              "Rows of unknown materials were not loaded: sheets "};
constexpr BiText kPartsDropped{", деталей ", ", parts "};
constexpr BiText kStoreDropped{", склада ", ", storehouse "};
constexpr BiText kCopiesKept{". Копия: ", ". Copy kept: "};

// A text slot holds up to 50 characters. asStoredInSlot needs kTextSlot + 1 bytes for one slot,
// and the slots in the options record lie 51 bytes apart.
constexpr std::size_t kTextSlot = 50;
// In the order partLen, partArea, sheetLen, sheetArea, matching the names array in
// fixUpLoadedOptions.
constexpr std::array<const char*, 4> kFreshUnitNames = {"mm.", "sq.m.", "m.", "sq.m."};
// Upper bounds that settleOptions enforces on the loaded decimals, unit factors and result
// decimals.
constexpr std::uint8_t kMaxDecimals = 3;
constexpr std::int32_t kMaxFactor = 1000000;
constexpr std::int32_t kMaxResultDecimals = 6;

// Options record offsets.
enum : std::size_t {
  // Byte 0 holds the 'G' marker. Ten 4-byte integers run from 64 to 104 (oFloats), ten floats from
  // 104 to 144 (oTexts), and ten 51-byte text slots from 144 to 654 (oFlags), where ten flag bytes
  // follow.
  oSkin = 1, oUnits = 22, oKerf = 36, oIndent = 40, oFlagsA = 44, oCalcLevel = 46, oFirstCut = 47,
  oSettingsListWidth = 48, oSheetTableWidth = 52, oShowEdge = 56, oFlagsB = 57, oDecimals = 60,
  oCurrentMaterial = 61, oInts = 64, oFloats = 104, oTexts = 144, oFlags = 654,
};
// A customer record has the options record's size, a 'T' at byte 0 and a name of at most 20
// characters from byte 1.
constexpr std::size_t oCustomerName = 1;
constexpr std::size_t kCustomerNameMax = 20;

// Storehouse, kerf and spacer record offsets.
enum : std::size_t { sX = 0, sY = 4, sQ = 8, sQM = 12, sNum = 16, sMaterial = 20, sN = 71 };
// Kerf record: a 4-byte float width at 0, then the material name.
enum : std::size_t { kKW = 0, kMat = 4 };
// Spacer record: two 64-bit currency amounts in ten-thousandths, then a name of up to 100
// characters.
enum : std::size_t { dPD = 0, dPU = 8, dName = 16 };
constexpr std::size_t kSpacerNameMax = 100;

// Slot k starts 51 bytes after slot k-1. For example, slot 6 (the work folder) starts at 144 + 306
// = 450.
std::size_t textSlot(std::size_t k) { return oTexts + 51 * k; }

// Joins the names as "a", "b" with quotes and comma-space between them. An empty list gives an
// empty string.
std::string quotedList(const std::vector<std::string>& names) {
  std::string text;
  for (const auto& name : names) text += (text.empty() ? "\"" : ", \"") + name + "\"";
  return text;
}

// One entry per line, CR LF, Windows-1251. A line break inside an entry
// would split it into two entries at the next start: it becomes a space.
std::string textLines(const std::vector<std::string>& entries) {
  std::string text;
  for (std::string entry : entries) {
    std::replace(entry.begin(), entry.end(), '\r', ' ');
    std::replace(entry.begin(), entry.end(), '\n', ' ');
    // Each entry is converted to the code page and ended with CR LF. An empty list therefore
    // writes an empty file.
    text += toCp1251(entry) + "\r\n";
  }
  return text;
}

// Counts UTF-8 characters, not bytes. The fourth character is the bytes between the three- and
// four-character prefixes, so "abc=x" is true and "ab=" is false.
bool fourthCharacterIsEquals(const std::string& text) {
  const std::string three = utf8Left(text, 3);
  return utf8Length(text) >= 4 && utf8Left(text, 4).substr(three.size()) == "=";
}

// A Currency passes through unchanged. Any other value is scaled to ten-thousandths with
// half-to-even rounding, so 12.75 becomes 127500.
Currency currencyOf(const Value& value) {
  if (const auto* c = std::get_if<Currency>(&value)) return *c;
  return Currency{roundHalfEven(Table::toFloat(value) * 10000.0)};
}

// Index of the first equal item, or -1 when there is none or the list is empty.
int positionIn(const std::vector<std::string>& items, const std::string& name) {
  const auto it = std::find(items.begin(), items.end(), name);
  return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

// A text as it comes back from a str[50] slot of a record.
std::string asStoredInSlot(const std::string& text) {
  // Writes the text into a one-slot record and reads it back, so the result carries whatever the
  // writer cut off or could not encode.
  RecordWriter w(kTextSlot + 1);
  w.str(0, kTextSlot, text);
  return RecordReader(w.bytes()).str(0, kTextSlot);
}

// The material a stored name stands for. A picture file may be named with
// letters Windows-1251 lacks ("Müller Glas"); its rows were stored under the
// name the code page could hold ("M?ller Glas"). Such a name finds its
// material when exactly one material would have been stored that way.
int materialPosition(const std::vector<std::string>& items, const std::string& stored) {
  const int exact = positionIn(items, stored);
  if (exact >= 0) return exact;
  int found = -1;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Only names the code page cannot hold are tried. A name that fits is stored unchanged, so the
    // exact lookup above already covers it.
    if (fitsCp1251(items[i]) || asStoredInSlot(items[i]) != stored) continue;
    if (found >= 0) return -1;  // two materials alike once stored: neither can be told
    found = static_cast<int>(i);
  }
  return found;
}

// Moves to the last row and marks it. An empty table gets no mark.
void markLastRow(Table& table) {
  table.last();
  if (!table.isEmpty()) table.setMarked(table.currentId(), true);
}

// A value read from a damaged or foreign file that lies outside what the
// program can work with falls back to the fresh-installation value.
void settleOptions(AppOptions& o) {
  // Any non-finite float, any integer outside its range and a zero storehouse list width take the
  // value a default AppOptions has. For example, the printStyle 0 that decoding gives for a bad
  // float becomes the fresh style.
  const AppOptions fresh;
  const auto finite = [](float& value, float freshValue) {
    if (!std::isfinite(value)) value = freshValue;
  };
  finite(o.kerfWidth, fresh.kerfWidth);
  finite(o.indent, fresh.indent);
  finite(o.minOffcut, fresh.minOffcut);
  finite(o.frame2, fresh.frame2);
  finite(o.frame3, fresh.frame3);
  finite(o.pageWidth, fresh.pageWidth);
  finite(o.pageHeight, fresh.pageHeight);
  finite(o.marginLeft, fresh.marginLeft);
  finite(o.marginTop, fresh.marginTop);
  finite(o.marginRight, fresh.marginRight);
  finite(o.marginBottom, fresh.marginBottom);
  const auto within = [](auto& value, auto low, auto high, auto freshValue) {
    if (value < low || value > high) value = freshValue;
  };
  // The calculation level must lie between 0 and CalcLevel::Optimal.
  within(o.calcLevel, 0, static_cast<int>(CalcLevel::Optimal), fresh.calcLevel);
  within(o.firstCut, 0, 2, fresh.firstCut);
  within(o.decimals, 0, kMaxDecimals, fresh.decimals);
  within(o.partLenFactor, 1, kMaxFactor, fresh.partLenFactor);
  within(o.partAreaFactor, 1, kMaxFactor, fresh.partAreaFactor);
  within(o.sheetLenFactor, 1, kMaxFactor, fresh.sheetLenFactor);
  within(o.sheetAreaFactor, 1, kMaxFactor, fresh.sheetAreaFactor);
  within(o.partLenDecimals, 0, kMaxResultDecimals, fresh.partLenDecimals);
  within(o.partAreaDecimals, 0, kMaxResultDecimals, fresh.partAreaDecimals);
  within(o.sheetLenDecimals, 0, kMaxResultDecimals, fresh.sheetLenDecimals);
  within(o.sheetAreaDecimals, 0, kMaxResultDecimals, fresh.sheetAreaDecimals);
  within(o.printStyle, 1, 3, fresh.printStyle);
  within(o.language, 0, 2, fresh.language);
  if (o.storehouseListWidth == 0) o.storehouseListWidth = fresh.storehouseListWidth;
}

// The corrections loading makes to a stored options record.
void fixUpLoadedOptions(AppOptions& o, const fs::path& programFolder) {
  // Each unit name whose fourth character is '=' is replaced by the fresh name at the same index.
  std::string* names[] = {&o.partLenName, &o.partAreaName, &o.sheetLenName, &o.sheetAreaName};
  for (std::size_t k = 0; k < 4; ++k) {
    if (fourthCharacterIsEquals(*names[k])) *names[k] = kFreshUnitNames[k];
  }
  // Sizes are in hundredths of a millimetre, so a width of 10 mm or less resets the page to 210 x
  // 297 mm, height included.
  if (roundHalfEven(o.pageWidth) <= 1000) {
    o.pageWidth = 21000.0f;
    o.pageHeight = 29700.0f;
  }
  if (trim(o.printFont).empty()) o.printFont = "Arial";
  // An empty work folder falls back to the program folder.
  if (trim(o.workFolder).empty()) o.workFolder = programFolder.string();
  // Runs last, so it also checks the values already corrected above.
  settleOptions(o);
}

// Holds references to the tables, options, settings and report that one load fills. It is built
// and run once per loadApplicationData call.
class Loader {
 public:
  Loader(ProjectTables& tables, AppOptions& options, SettingsStore& settings, fs::path folder,
         LoadApplicationDataReport& report)
      : t_(tables), o_(options), settings_(settings), folder_(std::move(folder)), report_(report) {}

  void run(GridColumnWidths* widths);

 private:
  // The bytes are only filled when the file could be read and was not empty, which includes a file
  // marked Destroyed for a cut record.
  struct Read {
    DataFileState state = DataFileState::Missing;
    std::string bytes;
  };

  // A whole file checked against its record size (0 for text files).
  Read read(std::string_view file, std::size_t recordSize);
  // Appends one entry per file. loadSpacers relies on the latest entry being its own.
  void outcome(std::string_view file, DataFileState state) { report_.files.push_back({std::string(file), state}); }
  // Every message goes both to the status panel and into the report.
  void show(const std::string& text, StatusKind kind, int seconds) {
    t_.status().showStatus(text, kind, seconds);
    report_.messages.push_back(text);
  }
  void problem(const BiText& head, std::string_view file) {
    show(messages::fileProblem(head, std::string(file), t_.language), StatusKind::Error, 20);
  }
  void keepDamagedCopy(std::string_view file);

  void loadSpacers();
  void loadOptionsAndCustomers();
  void addDefaultCustomers();
  void loadMaterials();
  void loadProject();
  void loadStorehouse();
  void loadOutlines();
  void loadNotes();
  void reportDroppedRows();
  void finish(GridColumnWidths* widths);

  ProjectTables& t_;
  AppOptions& o_;
  SettingsStore& settings_;
  fs::path folder_;
  LoadApplicationDataReport& report_;
};

// Missing, unreadable and empty files return no bytes. Otherwise the whole content comes back with
// Loaded or Destroyed.
Loader::Read Loader::read(std::string_view file, std::size_t recordSize) {
  FileContent content = readWholeFile(folder_ / file);
  Read result;
  if (content.status == FileReadStatus::Missing) return result;
  // A read error counts as Destroyed rather than Missing.
  if (content.status == FileReadStatus::Error) {
    result.state = DataFileState::Destroyed;
    return result;
  }
  if (content.bytes.empty()) {
    result.state = DataFileState::Empty;
    return result;
  }
  // A record cut short: the file cannot be read to the end.
  result.state = (recordSize != 0 && content.bytes.size() % recordSize != 0) ? DataFileState::Destroyed
                                                                            : DataFileState::Loaded;
  result.bytes = std::move(content.bytes);
  return result;
}

// The file is rewritten at close; a copy keeps what a damaged file still holds.
void Loader::keepDamagedCopy(std::string_view file) {
  const fs::path source = folder_ / file;
  std::error_code ec;
  if (!fs::is_regular_file(source, ec) || fs::file_size(source, ec) == 0 || ec) return;
  fs::path copy = source;
  copy += ".damaged";
  if (fs::copy_file(source, copy, fs::copy_options::overwrite_existing, ec) && !ec) {
    report_.damagedCopies.push_back(copy);
  }
}

void Loader::run(GridColumnWidths* widths) {
  // Every table and the outline list start empty, so nothing from an earlier load remains.
  for (Table* table : {&t_.sheetTable, &t_.partTable, &t_.materialKerfTable, &t_.customerTable, &t_.noteTable, &t_.spacerTable, &t_.storehouseTable}) table->clear();
  t_.outlineList.clear();
  loadSpacers();
  loadOptionsAndCustomers();
  // The optimal time and print font size are not in the options record. They come from the
  // settings store over the defaults that o_.reset() gave.
  readOptionsKeptBeside(settings_, o_);
  // A file with no customer records, or no options file, gives three default customers.
  if (t_.customerTable.isEmpty()) addDefaultCustomers();
  loadMaterials();
  // Must follow loadMaterials and come before the project and storehouse, which look up their
  // material names in materialSelector.
  t_.fillMaterialSelectors();
  t_.partDefaults.dateO = Date::today().toText();
  loadProject();
  loadStorehouse();
  loadOutlines();
  loadNotes();
  finish(widths);
}

// Read as a text file (size 0), so read never flags a cut record. The whole-record length is
// worked out here instead.
void Loader::loadSpacers() {
  Read r = read(app_files::spacers, 0);
  outcome(app_files::spacers, r.state);
  if (r.state == DataFileState::Missing || r.state == DataFileState::Empty) return;
  Table& d = t_.spacerTable;
  // The records before a failure stay.
  const std::size_t whole = r.bytes.size() - r.bytes.size() % spacerRecordSize;
  for (std::size_t at = 0; at < whole; at += spacerRecordSize) {
    const RecordReader rec(std::string_view(r.bytes).substr(at, spacerRecordSize));
    // If a row cannot be added, loading stops with the rows read so far.
    if (!d.append()) break;
    // Spacers are numbered from 1 by their row position, not by anything in the file.
    d.setValue(SpacerField::NC, std::int64_t{d.recNo() + 1});
    d.setValue(SpacerField::NDist, rec.str(dName, kSpacerNameMax));
    d.setValue(SpacerField::PD, Currency{rec.i64(dPD)});
    d.setValue(SpacerField::PU, Currency{rec.i64(dPU)});
    d.post();
  }
  // files.back() is the spacer entry that outcome pushed above. An unreadable file loads no rows
  // and takes this path too.
  if (whole != r.bytes.size() || r.state == DataFileState::Destroyed) {
    report_.files.back().state = DataFileState::Destroyed;
    keepDamagedCopy(app_files::spacers);
    show(kSpacerFileError, StatusKind::Error, 20);
  }
}

void Loader::loadOptionsAndCustomers() {
  // Reset first, so a missing, empty or damaged file leaves the fresh options in force.
  o_.reset();
  Read r = read(app_files::options, optionsRecordSize);
  outcome(app_files::options, r.state);
  if (r.state == DataFileState::Missing) problem(messages::fileNotFound, app_files::options);
  if (r.state == DataFileState::Destroyed) {
    keepDamagedCopy(app_files::options);
    problem(messages::fileDestroyed, app_files::options);
  }
  // An empty file gives no message and keeps the defaults. Corrections are only made when a 'G'
  // record is decoded.
  if (r.state != DataFileState::Loaded) return;
  // Both selectors are cleared only when the file loaded. The side selector starts with the single
  // entry "-".
  t_.customerSelector.clear();
  t_.sideSelector.assign(1, "-");
  for (std::size_t at = 0; at < r.bytes.size(); at += optionsRecordSize) {
    const std::string_view record = std::string_view(r.bytes).substr(at, optionsRecordSize);
    // The record kind is its first byte. A record that is neither 'G' nor 'T' is skipped, and a
    // second 'G' decodes over the first.
    if (record[0] == 'G') {
      t_.currentMaterial = decodeOptionsRecord(record, o_);
      // The record keeps 50 Windows-1251 characters of the work folder; the
      // settings store keeps the whole path. The whole path wins while the
      // record still holds what it would store of it (no other program
      // wrote the record since).
      const auto whole = settings_.value(settings_keys::workFolder);
      if (whole && !whole->empty() && asStoredInSlot(*whole) == o_.workFolder) o_.workFolder = *whole;
      // Barcodes on labels are on only when the settings store holds exactly "1".
      o_.labelBarcodes = settings_.value(settings_keys::labelBarcodes) == "1";
      fixUpLoadedOptions(o_, folder_);
    } else if (record[0] == 'T') {
      Table& c = t_.customerTable;
      // A customer row that cannot be added is skipped, and the next record is still tried.
      if (!c.append()) continue;
      c.setValue(CustomerField::NameE, RecordReader(record).str(oCustomerName, kCustomerNameMax));
      c.post();
    }
  }
}

// Three customers named with the Customer text and 1, 2, 3 in the language then current.
void Loader::addDefaultCustomers() {
  t_.sideSelector.assign(1, "-");
  for (int i = 1; i <= 3; ++i) {
    if (!t_.customerTable.append()) return;
    t_.customerTable.setValue(CustomerField::NameE, text(TextId::Customer, t_.language) + " " + std::to_string(i));
    t_.customerTable.post();
  }
}

// Builds one kerf-table row per material. Names come from the names file, or from the kerf file
// when the names file is unavailable. Widths are then matched to rows by name.
void Loader::loadMaterials() {
  t_.materialSelector.clear();
  t_.materialCaptions.clear();
  Read names = read(app_files::materialNames, 0);
  outcome(app_files::materialNames, names.state);
  std::vector<std::string> builtInNames;
  if (names.state == DataFileState::Loaded) {
    // Any state other than Loaded, including an empty file, counts as not found.
    builtInNames = splitLines(fromCp1251(names.bytes));
  } else {
    problem(messages::fileNotFound, app_files::materialNames);
  }

  // The kerf file is read in any case: it keeps every material row in row
  // order, so without the name file the built-in names come back from it
  // and no kerf width or price is lost.
  Read kerf = read(app_files::kerfWidths, kerfRecordSize);
  outcome(app_files::kerfWidths, kerf.state);
  if (kerf.state == DataFileState::Destroyed) keepDamagedCopy(app_files::kerfWidths);
  // A missing kerf file is only reported when the names file loaded; otherwise the names message
  // already went out.
  if (kerf.state != DataFileState::Loaded && names.state == DataFileState::Loaded) {
    problem(messages::fileNotFound, app_files::kerfWidths);
  }
  std::vector<std::pair<std::string, float>> widths;
  if (kerf.state == DataFileState::Loaded) {
    for (std::size_t at = 0; at < kerf.bytes.size(); at += kerfRecordSize) {
      const RecordReader rec(std::string_view(kerf.bytes).substr(at, kerfRecordSize));
      widths.emplace_back(rec.str(kMat, kTextSlot), rec.f32(kKW));
    }
  }
  // Without the names file, the first builtInCount kerf records, in file order, give the built-in
  // names.
  if (names.state != DataFileState::Loaded) {
    for (std::size_t i = 0; i < widths.size() && i < MaterialList::builtInCount; ++i) builtInNames.push_back(widths[i].first);
  }

  // The file names the built-in materials; a short file leaves the rest
  // their built-in names, extra lines are not materials.
  Table& om = t_.materialKerfTable;
  std::vector<std::string> rowNames;
  // Row i gets a file name only when it is a built-in material and the file has a line i. All
  // other rows keep the material list's own name.
  for (int i = 0; i < t_.materialCount(); ++i) {
    const bool named = i < MaterialList::builtInCount && static_cast<std::size_t>(i) < builtInNames.size();
    if (!om.append()) break;
    om.setValue(MaterialField::NC, std::int64_t{i + 1});
    om.setValue(MaterialField::Mat, named ? builtInNames[static_cast<std::size_t>(i)] : t_.materials().at(i).name);
    // Every row starts at 0, so a material with no kerf record keeps 0.
    om.setValue(MaterialField::KW, 0.0);
    om.post();
    // The name as the table shows it, which is also what the kerf records are matched against.
    rowNames.push_back(om.asText(MaterialField::Mat));
  }
  // The value is kept as it was typed (a price of 12.75 stays 12.75 whatever
  // the number of decimals). A width keyed by a name no material has changes nothing.
  for (const auto& [name, width] : widths) {
    // When two kerf records match the same row, the later one wins.
    const int row = materialPosition(rowNames, name);
    if (row >= 0) om.setValueAt(row, MaterialField::KW, fromStoredFloat(width));
  }
}

void Loader::loadProject() {
  Read r = read(app_files::project, ProjectRecord::size);
  outcome(app_files::project, r.state);
  if (r.state == DataFileState::Missing) problem(messages::fileNotFound, app_files::project);
  if (r.state == DataFileState::Destroyed) keepDamagedCopy(app_files::project);
  // Unlike the options file, an empty project file is also reported as destroyed.
  if (r.state == DataFileState::Empty || r.state == DataFileState::Destroyed) {
    problem(messages::fileDestroyed, app_files::project);
  }
  if (r.state != DataFileState::Loaded) return;
  for (std::size_t at = 0; at < r.bytes.size(); at += ProjectRecord::size) {
    ProjectRecord rec = ProjectRecord::decode(std::string_view(r.bytes).substr(at, ProjectRecord::size), true);
    const bool sheet = rec.kind == ProjectRecord::sheetKind;
    // Records of any other kind are skipped without being counted.
    if (!sheet && rec.kind != ProjectRecord::partKind) continue;
    // Rows of a material that is gone (its picture file was removed) are dropped.
    const int position = materialPosition(t_.materialSelector, rec.name);
    // Rows of an unknown material are counted per kind for reportDroppedRows.
    if (position < 0) {
      ++(sheet ? report_.droppedSheetRows : report_.droppedPartRows);
      continue;
    }
    // A name found through the code-page match is replaced by the material's own spelling.
    rec.name = t_.materialSelector[static_cast<std::size_t>(position)];  // the name as the material has it
    // The row's material is chosen before its row is put.
    t_.chooseMaterial(position);
    Table& table = sheet ? t_.sheetTable : t_.partTable;
    if (!table.append()) continue;
    if (sheet) {
      putSheetRecord(t_, rec);
      // Num is the material's index in materialSelector.
      table.setValue(SheetField::Num, std::int64_t{position});
    } else {
      // A part with an unreadable date is counted but still added.
      if (!putPartRecord(t_, rec, true)) ++report_.unreadableDates;
      table.setValue(PartField::Num, std::int64_t{position});
    }
    table.post();
  }
}

void Loader::loadStorehouse() {
  Read r = read(app_files::storehouse, storeRecordSize);
  outcome(app_files::storehouse, r.state);
  if (r.state == DataFileState::Missing) problem(messages::fileNotFound, app_files::storehouse);
  if (r.state == DataFileState::Destroyed) keepDamagedCopy(app_files::storehouse);
  if (r.state == DataFileState::Empty || r.state == DataFileState::Destroyed) {
    problem(messages::fileDestroyed, app_files::storehouse);
  }
  if (r.state != DataFileState::Loaded) return;
  t_.selectedStoreMaterial = 0;
  // Unknown-material rows are dropped only when the settings store holds "1", which every save
  // writes. Otherwise they are kept under material 0.
  const bool dropUnknown = settings_.value(settings_keys::manyMaterial) == "1";
  Table& st = t_.storehouseTable;
  // Every row is added unfiltered; finish filters again and renumbers.
  st.setFiltered(false);
  for (std::size_t at = 0; at < r.bytes.size(); at += storeRecordSize) {
    const RecordReader rec(std::string_view(r.bytes).substr(at, storeRecordSize));
    const int position = materialPosition(t_.materialSelector, rec.str(sMaterial, kTextSlot));
    if (dropUnknown && position < 0) {
      ++report_.droppedStoreRows;
      continue;
    }
    if (!st.append()) break;
    // Sizes are rounded to the decimals just loaded with the options.
    st.setValue(StoreField::X, roundTo(rec.f32(sX), o_.decimals));
    st.setValue(StoreField::Y, roundTo(rec.f32(sY), o_.decimals));
    st.setValue(StoreField::Q, std::int64_t{rec.i32(sQ)});
    st.setValue(StoreField::QM, std::int64_t{rec.i32(sQM)});
    // An unknown material, where the row is kept, becomes material 0.
    st.setValue(StoreField::Num, std::int64_t{std::max(position, 0)});
    st.setValue(StoreField::N, rec.str(sN, kTextSlot));
    st.post();
  }
}

void Loader::loadOutlines() {
  Read r = read(app_files::outlines, outlineRecordSize);
  outcome(app_files::outlines, r.state);
  if (r.state == DataFileState::Missing) problem(messages::fileNotFound, app_files::outlines);
  if (r.state == DataFileState::Destroyed) keepDamagedCopy(app_files::outlines);
  if (r.state == DataFileState::Empty || r.state == DataFileState::Destroyed) {
    problem(messages::fileDestroyed, app_files::outlines);
  }
  if (r.state != DataFileState::Loaded) return;
  // A list that fails to decode leaves the outline list empty, as run cleared it.
  if (auto list = decodeOutlineList(r.bytes)) t_.outlineList = std::move(*list);
}

void Loader::loadNotes() {
  Read r = read(app_files::notes, 0);
  outcome(app_files::notes, r.state);
  Table& n = t_.noteTable;
  // A missing, empty or damaged notes file gives three default notes, "Note 0" to "Note 2", and
  // the not-found message.
  if (r.state != DataFileState::Loaded) {
    problem(messages::fileNotFound, app_files::notes);
    for (int i = 0; i < 3; ++i) {
      if (!n.append()) return;
      n.setValue(NoteField::NameN, "Note " + std::to_string(i));
      n.post();
    }
    return;
  }
  // Each line of the code-page text becomes one note, in file order.
  for (const std::string& line : splitLines(fromCp1251(r.bytes))) {
    if (!n.append()) return;
    n.setValue(NoteField::NameN, line);
    n.post();
  }
}

// Rows that could not be loaded are named after the welcome, and the files
// that held them are kept as they are before the close writes them anew.
void Loader::reportDroppedRows() {
  const int sheets = report_.droppedSheetRows;
  const int parts = report_.droppedPartRows;
  const int store = report_.droppedStoreRows;
  // With nothing dropped, no copy and no message are made.
  if (sheets + parts + store == 0) return;
  // Marks where this call's copies start, so the message names only the copies made here.
  const std::size_t copiesBefore = report_.damagedCopies.size();
  if (sheets + parts > 0) keepDamagedCopy(app_files::project);
  if (store > 0) keepDamagedCopy(app_files::storehouse);
  const Language l = t_.language;
  // For example: the rows-dropped text with "2", the parts text with "0" and the storehouse text
  // with "1", then the copy names.
  std::string message = kRowsDropped.in(l) + std::to_string(sheets) + kPartsDropped.in(l) + std::to_string(parts) +
                        kStoreDropped.in(l) + std::to_string(store);
  for (std::size_t i = copiesBefore; i < report_.damagedCopies.size(); ++i) {
    message += (i == copiesBefore ? kCopiesKept.in(l) : std::string(", ")) + "\"" +
               report_.damagedCopies[i].filename().string() + "\"";
  }
  show(message, StatusKind::Error, 20);
}

void Loader::finish(GridColumnWidths* widths) {
  t_.notePickList.clear();
  // The note pick list repeats the notes as the table displays them.
  for (int i = 0; i < t_.noteTable.rowCount(); ++i) t_.notePickList.push_back(t_.noteTable.displayText(i, NoteField::NameN));

  // A stored material beyond the list (a picture file was removed) would give
  // new rows a material that does not exist.
  if (t_.currentMaterial >= t_.materialSelector.size()) t_.currentMaterial = 0;
  // Selects the stored material, or the first one when it lay beyond the list.
  t_.chooseMaterial(t_.currentMaterial);

  t_.selectedStoreMaterial = 0;
  // The storehouse is shown filtered on material 0 and renumbered over the rows visible.
  t_.storehouseTable.setFiltered(true);
  ProjectTables::renumberVisible(t_.storehouseTable);
  // The last row of each table is marked. Customers are only marked when there are any.
  for (Table* table : {&t_.storehouseTable, &t_.materialKerfTable, &t_.sheetTable, &t_.partTable}) markLastRow(*table);
  if (!t_.customerTable.isEmpty()) markLastRow(t_.customerTable);

  const Table& d = t_.partTable;
  const std::int64_t lastRotation = d.isEmpty() ? 0 : Table::toInt(d.rowAt(d.rowCount() - 1).values[PartField::Rotation]);
  // The rotation for new parts follows the last part, clamped to 0..2, so 5 gives 2 and -1 gives
  // 0.
  t_.partDefaults.rotation = lastRotation < 0 ? 0 : static_cast<int>(std::min<std::int64_t>(lastRotation, 2));
  t_.fillCustomerSelectors();
  if (!t_.customerTable.isEmpty()) {
    const std::string lastCustomer = d.isEmpty() ? std::string() : d.displayText(d.rowCount() - 1, PartField::NameE);
    // Selects the last part's customer, or the first customer when it is not in the selector or
    // there are no parts.
    t_.selectCustomer(std::max(positionIn(t_.customerSelector, lastCustomer), 0));
  }

  // The language chosen last (at the first start or on the settings page)
  // stays the program's language.
  t_.language = languageFromNumber(o_.language);
  // The welcome goes first, so the dropped-rows message below shows after it.
  show(text(TextId::Welcome, t_.language), StatusKind::None, 10);
  reportDroppedRows();
  // New-part defaults start with no order number and no note, dated today.
  t_.partDefaults.zakaz.clear();
  t_.partDefaults.note.clear();
  t_.partDefaults.dateO = Date::today().toText();
  // Column widths are read only when the caller passes a target.
  if (widths != nullptr) readColumnWidths(settings_, *widths);
}

}  // namespace

// Writes one 'G' record in the layout decodeOptionsRecord reads. The order of the ints, floats,
// texts and flags here must match the decoder's.
std::string encodeOptionsRecord(const AppOptions& o, std::uint8_t currentMaterial) {
  RecordWriter w(optionsRecordSize);
  w.u8(0, 'G');
  w.str(oSkin, 20, o.skinName);
  w.str(oUnits, AppOptions::unitsNameMax, o.unitsName);
  w.f32(oKerf, o.kerfWidth);
  w.f32(oIndent, o.indent);
  w.u8(oFlagsA, o.keptFlagsA[0]);
  w.u8(oFlagsA + 1, o.keptFlagsA[1]);
  w.u8(oCalcLevel, o.calcLevel);
  w.u8(oFirstCut, o.firstCut);
  w.i32(oSettingsListWidth, o.settingsListWidth);
  w.i32(oSheetTableWidth, o.sheetTableWidth);
  w.u8(oShowEdge, o.showEdgeColumn);
  for (std::size_t k = 0; k < 3; ++k) w.u8(oFlagsB + k, o.keptFlagsB[k]);
  w.u8(oDecimals, o.decimals);
  w.u8(oCurrentMaterial, currentMaterial);
  const std::int32_t ints[10] = {o.storehouseListWidth, o.language,         o.partLenFactor,    o.partAreaFactor,
                                 o.sheetLenFactor,      o.sheetAreaFactor,  o.partLenDecimals,  o.partAreaDecimals,
                                 o.sheetLenDecimals,    o.sheetAreaDecimals};
  for (std::size_t k = 0; k < 10; ++k) w.i32(oInts + 4 * k, ints[k]);
  // The print style is stored as a float in the second float slot, and the decoder rounds it back.
  const float floats[10] = {o.minOffcut,  static_cast<float>(o.printStyle), o.pageWidth,   o.pageHeight,
                            o.marginLeft, o.marginTop, o.marginRight, o.marginBottom, o.frame2, o.frame3};
  for (std::size_t k = 0; k < 10; ++k) w.f32(oFloats + 4 * k, floats[k]);
  const std::string* texts[8] = {&o.partLenName,      &o.partAreaName, &o.sheetLenName, &o.sheetAreaName,
                                 &o.organisationName, &o.printFont,    &o.workFolder,   &o.normativeText};
  for (std::size_t k = 0; k < 8; ++k) w.str(textSlot(k), kTextSlot, *texts[k]);
  // Slots 8 and 9 are written as a single space and are not read back.
  w.str(textSlot(8), kTextSlot, " ");
  w.str(textSlot(9), kTextSlot, " ");
  // Flag byte k goes to oFlags + k. The decoder reads genG09 at 0, partSortByCustomer at 4 and the
  // kept flags at 3, 5, 8 and 9.
  const std::uint8_t flags[10] = {o.genG09,        o.genM02,        o.partsBottomUp, o.keptFlagsC[0],
                                  o.partSortByCustomer, o.keptFlagsC[1], o.orderNumbers, o.nameOffcuts,
                                  o.keptFlagsC[2], o.keptFlagsC[3]};
  for (std::size_t k = 0; k < 10; ++k) w.u8(oFlags + k, flags[k]);
  return std::move(w.bytes());
}

// Same size as an options record, so the options file is a run of equal-sized 'G' and 'T' records.
std::string encodeCustomerRecord(const std::string& name) {
  RecordWriter w(optionsRecordSize);
  w.u8(0, 'T');
  w.str(oCustomerName, kCustomerNameMax, name);
  return std::move(w.bytes());
}

// Fills the options from one 'G' record and returns the stored current material byte. Range checks
// are left to settleOptions.
std::uint8_t decodeOptionsRecord(std::string_view record, AppOptions& o) {
  const RecordReader r(record);
  o.skinName = r.str(oSkin, 20);
  o.unitsName = r.str(oUnits, AppOptions::unitsNameMax);
  o.kerfWidth = r.f32(oKerf);
  o.indent = r.f32(oIndent);
  o.keptFlagsA = {r.u8(oFlagsA), r.u8(oFlagsA + 1)};
  o.calcLevel = r.u8(oCalcLevel);
  o.firstCut = r.u8(oFirstCut);
  o.settingsListWidth = r.i32(oSettingsListWidth);
  o.sheetTableWidth = r.i32(oSheetTableWidth);
  o.showEdgeColumn = r.u8(oShowEdge) != 0;
  o.keptFlagsB = {r.u8(oFlagsB), r.u8(oFlagsB + 1), r.u8(oFlagsB + 2)};
  o.decimals = r.u8(oDecimals);
  std::int32_t* ints[10] = {&o.storehouseListWidth, &o.language,         &o.partLenFactor,   &o.partAreaFactor,
                            &o.sheetLenFactor,      &o.sheetAreaFactor,  &o.partLenDecimals, &o.partAreaDecimals,
                            &o.sheetLenDecimals,    &o.sheetAreaDecimals};
  for (std::size_t k = 0; k < 10; ++k) *ints[k] = r.i32(oInts + 4 * k);
  o.minOffcut = r.f32(oFloats);
  const float style = r.f32(oFloats + 4);
  // A non-finite style or one of magnitude 1e6 or more becomes 0. Otherwise the style rounds half
  // to even, so 2.5 becomes 2.
  o.printStyle = std::isfinite(style) && std::fabs(style) < 1e6f ? static_cast<std::int32_t>(roundHalfEven(style)) : 0;
  float* floats[8] = {&o.pageWidth,   &o.pageHeight,   &o.marginLeft, &o.marginTop,
                      &o.marginRight, &o.marginBottom, &o.frame2,     &o.frame3};
  for (std::size_t k = 0; k < 8; ++k) *floats[k] = r.f32(oFloats + 8 + 4 * k);
  std::string* texts[8] = {&o.partLenName,      &o.partAreaName, &o.sheetLenName, &o.sheetAreaName,
                           &o.organisationName, &o.printFont,    &o.workFolder,   &o.normativeText};
  for (std::size_t k = 0; k < 8; ++k) *texts[k] = r.str(textSlot(k), kTextSlot);
  o.genG09 = r.u8(oFlags) != 0;
  o.genM02 = r.u8(oFlags + 1) != 0;
  o.partsBottomUp = r.u8(oFlags + 2) != 0;
  o.partSortByCustomer = r.u8(oFlags + 4) != 0;
  o.orderNumbers = r.u8(oFlags + 6) != 0;
  o.nameOffcuts = r.u8(oFlags + 7) != 0;
  o.keptFlagsC = {r.u8(oFlags + 3), r.u8(oFlags + 5), r.u8(oFlags + 8), r.u8(oFlags + 9)};
  return r.u8(oCurrentMaterial);
}

// The report comes back filled with each file's state, the messages shown, the dropped-row counts
// and the damaged copies.
LoadApplicationDataReport loadApplicationData(ProjectTables& tables, AppOptions& options, SettingsStore& settings,
                                              const fs::path& programFolder, GridColumnWidths* widths) {
  LoadApplicationDataReport report;
  Loader(tables, options, settings, programFolder, report).run(widths);
  return report;
}

SaveApplicationDataReport saveApplicationData(ProjectTables& tables, const AppOptions& options,
                                              SettingsStore& settings, const fs::path& programFolder,
                                              const GridColumnWidths* widths) {
  SaveApplicationDataReport report;
  // Each file on its own: one that fails keeps its old content and the others are still written.
  std::error_code firstError;  // the reason the message gives
  // A failed file is listed, and only the first error code is kept for the message.
  const auto write = [&](std::string_view file, const std::string& bytes) {
    std::error_code ec;
    if (writeFileAtomically(programFolder / file, bytes, &ec)) return;
    report.failedFiles.emplace_back(file);
    if (!firstError) firstError = ec;
  };
  const int decimals = options.decimals;

  // One 'G' record followed by one 'T' record per customer, in table order.
  std::string opt = encodeOptionsRecord(options, tables.currentMaterial);
  for (int i = 0; i < tables.customerTable.rowCount(); ++i) opt += encodeCustomerRecord(tables.customerTable.displayText(i, CustomerField::NameE));
  write(app_files::options, opt);

  std::vector<std::string> notes;
  for (int i = 0; i < tables.noteTable.rowCount(); ++i) notes.push_back(tables.noteTable.displayText(i, NoteField::NameN));
  // Saving no notes writes an empty file, which the next load treats as not loaded and replaces
  // with the three default notes.
  write(app_files::notes, textLines(notes));

  const Table& om = tables.materialKerfTable;
  std::vector<std::string> builtInNames;
  std::string kerf;
  for (int i = 0; i < om.rowCount(); ++i) {
    const std::string name = om.displayText(i, MaterialField::Mat);
    // The names file holds only the built-in rows. The kerf file holds every row with its width.
    if (i < MaterialList::builtInCount) builtInNames.push_back(name);
    RecordWriter w(kerfRecordSize);
    w.f32(kKW, static_cast<float>(Table::toFloat(om.rowAt(i).values[MaterialField::KW])));
    w.str(kMat, kTextSlot, name);
    kerf += w.bytes();
  }
  write(app_files::materialNames, textLines(builtInNames));
  write(app_files::kerfWidths, kerf);

  std::string spacers;
  for (int i = 0; i < tables.spacerTable.rowCount(); ++i) {
    const auto& values = tables.spacerTable.rowAt(i).values;
    RecordWriter w(spacerRecordSize);
    // Spacer amounts are written in ten-thousandths, whether the cell holds a Currency or a
    // number.
    w.i64(dPD, currencyOf(values[SpacerField::PD]).tenThousandths);
    w.i64(dPU, currencyOf(values[SpacerField::PU]).tenThousandths);
    w.str(dName, kSpacerNameMax, Table::toText(values[SpacerField::NDist]));
    spacers += w.bytes();
  }
  write(app_files::spacers, spacers);
  write(app_files::project, encodeProjectRows(tables, true));

  settings.setValue(settings_keys::workFolder, options.workFolder);
  settings.setValue(settings_keys::labelBarcodes, options.labelBarcodes ? "1" : "0");
  // Always "1", so the next load drops storehouse rows whose material is unknown.
  settings.setValue(settings_keys::manyMaterial, "1");
  Table& st = tables.storehouseTable;
  const bool wasFiltered = st.filtered();
  // Switched to unfiltered so that every row is written, not just the material on show; the filter
  // is restored after.
  st.setFiltered(false);
  std::string store;
  for (int i = 0; i < st.rowCount(); ++i) {
    const auto& values = st.rowAt(i).values;
    const std::int64_t num = Table::toInt(values[StoreField::Num]);
    RecordWriter w(storeRecordSize);
    w.f32(sX, static_cast<float>(roundTo(Table::toFloat(values[StoreField::X]), decimals)));
    w.f32(sY, static_cast<float>(roundTo(Table::toFloat(values[StoreField::Y]), decimals)));
    w.i32(sQ, static_cast<std::int32_t>(Table::toInt(values[StoreField::Q])));
    w.i32(sQM, static_cast<std::int32_t>(Table::toInt(values[StoreField::QM])));
    w.i32(sNum, static_cast<std::int32_t>(num));
    // The material name comes from the kerf table row at Num. A Num outside the table writes an
    // empty name.
    w.str(sMaterial, kTextSlot, num >= 0 && num < om.rowCount() ? om.displayText(static_cast<int>(num), MaterialField::Mat) : std::string());
    w.str(sN, kTextSlot, Table::toText(values[StoreField::N]));
    store += w.bytes();
  }
  st.setFiltered(wasFiltered);
  write(app_files::storehouse, store);
  write(app_files::outlines, encodeOutlineList(tables.outlineList));

  settings.setValue(settings_keys::optimalSeconds, std::to_string(options.optimalSeconds));
  settings.setValue(settings_keys::printFontSize, std::to_string(options.printFontSize));
  if (widths != nullptr) writeColumnWidths(settings, *widths);
  // If the settings store fails to sync, its location is listed with the failed files.
  if (!settings.sync()) report.failedFiles.push_back(settings.location());

  if (!report.failedFiles.empty()) {
    report.message = kNotWritten.in(tables.language) + " " + quotedList(report.failedFiles);
    if (firstError) report.message += ": " + fileErrorReason(firstError, tables.language);
    tables.status().showStatus(report.message, StatusKind::Error, 20);
  }
  return report;
}

// Leaves an option unchanged when its key is absent, not an integer, or outside the option's
// min/max range.
void readOptionsKeptBeside(const SettingsStore& settings, AppOptions& options) {
  const auto read = [&](std::string_view key, std::int32_t low, std::int32_t high, std::int32_t& option) {
    const auto text = settings.value(key);
    const auto value = text ? parseInteger(*text) : std::nullopt;
    if (value && *value >= low && *value <= high) option = *value;
  };
  read(settings_keys::optimalSeconds, AppOptions::optimalSecondsMin, AppOptions::optimalSecondsMax,
       options.optimalSeconds);
  read(settings_keys::printFontSize, AppOptions::printFontSizeMin, AppOptions::printFontSizeMax,
       options.printFontSize);
}

// The first seven sheet widths must all be present; the first missing one stops reading and leaves
// the rest and the part widths as they were. Width 7 is optional, and the part widths stop at the
// first one missing.
void readColumnWidths(const SettingsStore& settings, GridColumnWidths& widths) {
  const auto read = [&](const std::string& key) -> std::optional<std::int32_t> {
    const auto text = settings.value(key);
    return text ? parseInteger(*text) : std::nullopt;
  };
  for (std::size_t i = 0; i < 7; ++i) {
    const auto v = read(settings_keys::sheetColumnWidth(static_cast<int>(i)));
    if (!v) return;
    widths.sheet[i] = *v;
  }
  if (const auto v = read(settings_keys::sheetColumnWidth(7))) widths.sheet[7] = *v;
  for (std::size_t i = 0; i < widths.part.size(); ++i) {
    const auto v = read(settings_keys::partColumnWidth(static_cast<int>(i)));
    if (!v) return;
    widths.part[i] = *v;
  }
}

// Writes every sheet and part width under its indexed key.
void writeColumnWidths(SettingsStore& settings, const GridColumnWidths& widths) {
  for (std::size_t i = 0; i < widths.sheet.size(); ++i) {
    settings.setValue(settings_keys::sheetColumnWidth(static_cast<int>(i)), std::to_string(widths.sheet[i]));
  }
  for (std::size_t i = 0; i < widths.part.size(); ++i) {
    settings.setValue(settings_keys::partColumnWidth(static_cast<int>(i)), std::to_string(widths.part[i]));
  }
}

}  // namespace tesselo
