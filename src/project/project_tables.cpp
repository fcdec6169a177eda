/*
 * Builds the project's tables from their field lists and attaches hooks that fill new rows, carry
 * defaults from one part row to the next, and keep the storehouse view on one material. State is
 * shared through plain members. currentMaterial and materialSelector name new sheet and part rows,
 * partDefaults is written after each part post and read by the next new part row, and
 * selectedStoreMaterial both filters the storehouse and gates its inserts. fillMaterialSelectors
 * and fillCustomerSelectors rebuild the selector lists from their tables and notify
 * onListsChanged. forCurrentOrMarked applies an edit to the marked rows, or to the current row
 * when none is marked.
 */
#include "project/project_tables.h"

#include <chrono>
#include <random>

#include "base/messages.h"
#include "base/numbers.h"

namespace tesselo {
namespace {

using F = FieldType;

// Name is 50 characters wide, the same as a record's text slot, so a sheet name survives a save
// whole.
std::vector<FieldDef> sheetFields() {
  return {{"NC", F::Integer},  {"Num", F::Integer}, {"Name", F::Text, 50}, {"X", F::Float, 0, true},
          {"Y", F::Float, 0, true}, {"Q", F::Integer}, {"PRT", F::Integer}, {"Note", F::Text, 50},
          {"PT", F::Integer},  {"TL", F::Float},    {"TT", F::Float},      {"TR", F::Float},
          {"TB", F::Float},    {"KW", F::Float},    {"Pr", F::Text, 20}};
}

// NoteG holds 30 characters, narrower than its 50-character record slot. Q1 has no place in the
// record.
std::vector<FieldDef> partFields() {
  return {{"NC", F::Integer},     {"Q", F::Integer},       {"X", F::Float, 0, true}, {"Y", F::Float, 0, true},
          {"Num", F::Integer},    {"Rotation", F::Integer}, {"NameE", F::Text, 50},   {"EL", F::Boolean},
          {"ET", F::Boolean},     {"ER", F::Boolean},       {"EB", F::Boolean},       {"Name", F::Text, 50},
          {"PD", F::Text, 1},     {"Note", F::Text, 50},    {"Fold", F::Integer},     {"NF", F::Text, 50},
          {"SetZ", F::Boolean},   {"Zakaz", F::Text, 50},   {"DateO", F::Date},       {"Q1", F::Integer},
          {"NoteG", F::Text, 30}, {"NameEL", F::Text, 50},  {"NameET", F::Text, 50},  {"NameER", F::Text, 50},
          {"NameEB", F::Text, 50}, {"Dist1", F::Text, 100}, {"Dist2", F::Text, 100}};
}

// Mat is matched by exact text in kerfFor. KW is that material's kerf width.
std::vector<FieldDef> materialFields() { return {{"NC", F::Integer}, {"Mat", F::Text, 50}, {"KW", F::Float}}; }
// Customer names link part rows to the list; the options file keeps 20
// characters of each, so no longer name is taken.
std::vector<FieldDef> customerFields() { return {{"NC", F::Integer}, {"NameE", F::Text, 20}}; }
std::vector<FieldDef> noteFields() { return {{"NC", F::Integer}, {"NameN", F::Text, 50}}; }

std::vector<FieldDef> spacerFields() {
  // A spacer name links part rows (Dist1, Dist2) to its prices; the project
  // files keep 50 characters of those, so no longer name is taken.
  return {{"NC", F::Integer}, {"NDist", F::Text, 50}, {"PD", F::Currency}, {"PU", F::Currency}};
}

// Num holds the material index that the storehouse filter compares with selectedStoreMaterial. QM
// is kept no greater than Q by the hooks.
std::vector<FieldDef> storeFields() {
  return {{"X", F::Float, 0, true}, {"Y", F::Float, 0, true}, {"Q", F::Integer}, {"QM", F::Integer},
          {"N", F::Text, 50},       {"NC", F::Integer},       {"Num", F::Integer}};
}

std::vector<FieldDef> savedOffcutFields() {
  return {{"NC", F::Integer}, {"X", F::Float},       {"Y", F::Float},       {"Q", F::Integer},
          {"Num", F::Integer}, {"Note", F::Text, 100}, {"Name", F::Text, 50}};
}

// A new row's NC: the position the table reports for it.
void numberNewRow(Table& t, int ncField) { t.setValue(ncField, std::int64_t{t.recNo() + 1}); }

}  // namespace

// The material list, options and status model are kept as references, so they must outlive this
// object. Hooks are defined last, after every table exists.
ProjectTables::ProjectTables(const MaterialList& materials, AppOptions& options, StatusModel& status,
                             std::filesystem::path programFolder)
    : sheetTable("sheetTable", sheetFields()),
      partTable("partTable", partFields()),
      materialKerfTable("materialKerfTable", materialFields()),
      customerTable("customerTable", customerFields()),
      noteTable("noteTable", noteFields()),
      spacerTable("spacerTable", spacerFields()),
      storehouseTable("storehouseTable", storeFields()),
      savedOffcutTable("savedOffcutTable", savedOffcutFields()),
      materials_(materials),
      options_(options),
      status_(status),
      programFolder_(std::move(programFolder)) {
  // The engine is seeded from the steady clock and shared through a shared_ptr, so copies of
  // random_ draw from one sequence. random_(n) yields a value from 0 to n-1, or 0 when n is 0 or
  // less.
  auto engine = std::make_shared<std::mt19937>(
      static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  random_ = [engine](int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(*engine); };
  defineHooks();
}

// Every hook that uses members holds `this`, so those hooks refer to this object for as long as
// the tables keep them.
void ProjectTables::defineHooks() {
  auto& m = sheetTable.hooks();
  m.onNewRecord = [this](Table& t) { sheetNewRow(t); };
  m.cancelPosts = true;

  auto& d = partTable.hooks();
  d.onNewRecord = [this](Table& t) { partNewRow(t); };
  // A Rotation above 2 is lowered to 2 before posting, so 5 is posted as 2. Values of 2 or less
  // pass unchanged.
  d.beforePost = [](Table& t) {
    if (t.asInt(PartField::Rotation) > 2) t.setValue(PartField::Rotation, std::int64_t{2});
  };
  // After each part post, its Rotation, Zakaz, Note and date become the defaults for the next new
  // part row.
  d.afterPost = [this](Table& t) { partPosted(t); };
  d.cancelPosts = true;

  auto& om = materialKerfTable.hooks();
  // Insertion is refused once the table has as many rows as there are materials.
  // fillFreshMaterialTable stops at that point.
  om.beforeInsert = [this](Table& t) { return t.totalRowCount() < materialCount(); };
  om.onNewRecord = [this](Table& t) {
    materialRowIsNew_ = true;
    numberNewRow(t, MaterialField::NC);
  };
  // These flags and the old name are recorded for materialPosted, which runs after the post.
  // customerTable does the same below.
  om.beforeEdit = [this](Table& t) {
    materialRowIsNew_ = false;
    oldMaterialName_ = t.asText(MaterialField::Mat);
  };
  om.afterPost = [this](Table& t) { materialPosted(t); };

  auto& ct = customerTable.hooks();
  ct.onNewRecord = [this](Table& t) {
    customerRowIsNew_ = true;
    numberNewRow(t, CustomerField::NC);
  };
  ct.beforeEdit = [this](Table& t) {
    customerRowIsNew_ = false;
    oldCustomerName_ = t.asText(CustomerField::NameE);
  };
  ct.afterPost = [this](Table& t) { customerPosted(t); };

  noteTable.hooks().onNewRecord = [](Table& t) { numberNewRow(t, NoteField::NC); };

  // A new spacer starts with both prices at zero.
  spacerTable.hooks().onNewRecord = [](Table& t) {
    numberNewRow(t, SpacerField::NC);
    t.setValue(SpacerField::PD, Currency{0});
    t.setValue(SpacerField::PU, Currency{0});
  };

  auto& st = storehouseTable.hooks();
  // No insert is allowed while no material is selected (index below 0). The visible rows are
  // renumbered before the new row arrives.
  st.beforeInsert = [this](Table& t) {
    if (selectedStoreMaterial < 0) return false;
    renumberVisible(t);
    return true;
  };
  st.onNewRecord = [this](Table& t) {
    t.setValue(StoreField::NC, std::int64_t{t.rowCount()});
    t.setValue(StoreField::Q, std::int64_t{1});
    t.setValue(StoreField::QM, std::int64_t{1});
    // Num ties the new row to the selected material, so it passes the filter.
    t.setValue(StoreField::Num, std::int64_t{selectedStoreMaterial});
  };
  // Editing Q copies its value into QM. beforePost then caps QM at Q, so Q=5 with QM=7 is posted
  // as QM=5.
  st.onChange = [](Table& t, int field) {
    if (field == StoreField::Q) t.setValue(StoreField::QM, t.value(StoreField::Q));
  };
  st.beforePost = [](Table& t) {
    if (t.asInt(StoreField::QM) > t.asInt(StoreField::Q)) t.setValue(StoreField::QM, t.asInt(StoreField::Q));
  };
  storehouseTable.setFilter([this](const Table::Row& row) { return Table::toInt(row.values[StoreField::Num]) == selectedStoreMaterial; });
  storehouseTable.setFiltered(true);

  savedOffcutTable.hooks().onNewRecord = [](Table& t) { numberNewRow(t, SavedOffcutField::NC); };
}

// The name comes from materialSelector at currentMaterial, or is empty when that index is past the
// list. KW is derived from that name.
void ProjectTables::sheetNewRow(Table& t) {
  numberNewRow(t, SheetField::NC);
  t.setValue(SheetField::Q, std::int64_t{1});
  t.setValue(SheetField::Num, std::int64_t{currentMaterial});
  const std::string name = currentMaterial < materialSelector.size() ? materialSelector[currentMaterial] : std::string();
  t.setValue(SheetField::Name, name);
  for (int f : {SheetField::TL, SheetField::TT, SheetField::TR, SheetField::TB}) t.setValue(f, 0.0);
  t.setValue(SheetField::PRT, std::int64_t{0});
  t.setValue(SheetField::Pr, std::string("L"));
  t.setValue(SheetField::KW, kerfFor(name));
}

void ProjectTables::partNewRow(Table& t) {
  numberNewRow(t, PartField::NC);
  t.setValue(PartField::Q, std::int64_t{1});
  t.setValue(PartField::Num, std::int64_t{currentMaterial});
  t.setValue(PartField::Name, currentMaterial < materialSelector.size() ? materialSelector[currentMaterial] : std::string());
  t.setValue(PartField::PD, std::string("D"));
  t.setValue(PartField::SetZ, false);
  t.setValue(PartField::Dist1, std::string());
  t.setValue(PartField::Dist2, std::string());
  t.setValue(PartField::Rotation, std::int64_t{partDefaults.rotation});
  t.setValue(PartField::NameE, partDefaults.nameE);
  t.setValue(PartField::Zakaz, partDefaults.zakaz);
  t.setValue(PartField::Note, partDefaults.note);
  // A default date that does not parse leaves DateO unset.
  if (const auto date = Date::fromText(partDefaults.dateO)) t.setValue(PartField::DateO, *date);
}

void ProjectTables::partPosted(Table& t) {
  partDefaults.rotation = static_cast<int>(t.asInt(PartField::Rotation));
  partDefaults.zakaz = t.asText(PartField::Zakaz);
  partDefaults.note = t.asText(PartField::Note);
  const auto date = Table::toDate(t.value(PartField::DateO));
  partDefaults.dateO = date ? date->toText() : std::string();
}

// A common kerf in the options overrides every material. Otherwise the first row whose Mat equals
// the name exactly gives the kerf, and no match gives 0.0.
double ProjectTables::kerfFor(const std::string& materialName) const {
  if (options_.hasCommonKerf()) return options_.kerfWidth;
  for (int i = 0; i < materialKerfTable.rowCount(); ++i) {
    const auto& row = materialKerfTable.rowAt(i);
    if (Table::toText(row.values[MaterialField::Mat]) == materialName) return Table::toFloat(row.values[MaterialField::KW]);
  }
  return 0.0;
}

// Captions are a copy of the selector, both in row order of materialKerfTable.
void ProjectTables::fillMaterialSelectors() {
  materialSelector.clear();
  for (int i = 0; i < materialKerfTable.rowCount(); ++i) materialSelector.push_back(materialKerfTable.displayText(i, MaterialField::Mat));
  materialCaptions = materialSelector;
  listsChanged();
}

// sideSelector starts with "-" and then lists the customers, so each entry sits one index after
// its place in customerSelector. The selection is reset to none (-1).
void ProjectTables::fillCustomerSelectors() {
  customerSelector.clear();
  sideSelector.assign(1, "-");
  for (int i = 0; i < customerTable.rowCount(); ++i) {
    customerSelector.push_back(customerTable.displayText(i, CustomerField::NameE));
    sideSelector.push_back(customerSelector.back());
  }
  customerSelection = -1;
  listsChanged();
}

// Indexes above 255 are ignored, because currentMaterial is stored as a byte.
void ProjectTables::chooseMaterial(int index) {
  if (index < 0 || index >= static_cast<int>(materialSelector.size()) || index > 255) return;
  currentMaterial = static_cast<std::uint8_t>(index);
}

// The chosen customer becomes the NameE default for new part rows.
void ProjectTables::selectCustomer(int index) {
  if (index < 0 || index >= static_cast<int>(customerSelector.size())) return;
  customerSelection = index;
  partDefaults.nameE = customerSelector[static_cast<std::size_t>(index)];
}

// Adds one row per material, numbered from 1 with kerf 0. It stops early if an append is refused.
void ProjectTables::fillFreshMaterialTable() {
  materialKerfTable.clear();
  for (int i = 0; i < materialCount(); ++i) {
    if (!materialKerfTable.append()) break;
    materialKerfTable.setValue(MaterialField::NC, std::int64_t{i + 1});
    materialKerfTable.setValue(MaterialField::Mat, materials_.at(i).name);
    materialKerfTable.setValue(MaterialField::KW, 0.0);
    materialKerfTable.post();
  }
}

// A pending edit is posted first. With no marked rows, the current row is changed, and an empty
// table gets an appended row; if that append is refused, nothing happens. Marked rows that can no
// longer be reached are skipped, and the cursor returns to where it was.
void ProjectTables::forCurrentOrMarked(Table& table, const std::function<void(Table&)>& change) {
  if (table.isEditing()) table.post();
  const auto marked = table.markedRows();
  if (marked.empty()) {
    if (table.isEmpty() && !table.append()) return;
    change(table);
    table.post();
    return;
  }
  const Table::RowId back = table.bookmark();
  for (Table::RowId id : marked) {
    if (!table.gotoBookmark(id)) continue;
    change(table);
    table.post();
  }
  table.gotoBookmark(back);
}

// Both the index (Num) and the name are set. Sheet rows also get KW recomputed for the new name,
// while part rows have no KW.
void ProjectTables::assignMaterial(Table& table, int index) {
  if (index < 0 || index >= static_cast<int>(materialSelector.size())) return;
  const std::string name = materialSelector[static_cast<std::size_t>(index)];
  const bool sheet = &table == &sheetTable;
  const int numField = sheet ? int{SheetField::Num} : int{PartField::Num};
  const int nameField = sheet ? int{SheetField::Name} : int{PartField::Name};
  forCurrentOrMarked(table, [&](Table& t) {
    t.setValue(numField, std::int64_t{index});
    t.setValue(nameField, name);
    if (sheet) t.setValue(SheetField::KW, kerfFor(name));
  });
}

void ProjectTables::assignCustomer(const std::string& name) {
  forCurrentOrMarked(partTable, [&](Table& t) { t.setValue(PartField::NameE, name); });
}

void ProjectTables::setRotation(int value) {
  forCurrentOrMarked(partTable, [&](Table& t) { t.setValue(PartField::Rotation, std::int64_t{value}); });
}

// NC runs from 1 over the rows rowCount reports, so in the storehouse it numbers only the filtered
// material's rows.
void ProjectTables::renumberVisible(Table& table) {
  const int nc = table.fieldIndex("NC");
  for (int i = 0; i < table.rowCount(); ++i) table.setValueAt(i, nc, std::int64_t{i + 1});
}

// Marks are cleared before refiltering so no hidden row stays marked. After renumbering, the first
// visible row becomes current and marked.
void ProjectTables::selectStoreMaterial(int index) {
  selectedStoreMaterial = index;
  storehouseTable.clearMarks();
  storehouseTable.refilter();
  renumberVisible(storehouseTable);
  storehouseTable.first();
  if (!storehouseTable.isEmpty()) storehouseTable.setMarked(storehouseTable.currentId(), true);
}

void ProjectTables::showStorehouse() {
  storehouseTable.refilter();
  renumberVisible(storehouseTable);
  if (!storehouseTable.isEmpty()) storehouseTable.setMarked(storehouseTable.rowAt(0).id, true);
}

// The text is chosen in the current language, and `detail` is appended unchanged.
void ProjectTables::showMessage(const BiText& text, const std::string& detail, StatusKind kind) {
  status_.showStatus(text.in(language) + detail, kind, 20);
}

// Returns the shown text so a caller can reuse it, for example as a report message.
std::string ProjectTables::showFileProblem(const BiText& head, const std::string& file) {
  std::string text = messages::fileProblem(head, file, language);
  status_.showStatus(text, StatusKind::Error, 20);
  return text;
}

// Does nothing when no listener is set.
void ProjectTables::listsChanged() {
  if (onListsChanged) onListsChanged();
}

}  // namespace tesselo
