/*
 * Exercises ProjectTables, which holds the sheet, part, material-kerf, storehouse, customer and
 * note tables of a project and keeps them in step with the material list and the application
 * options. The fixture makes a fresh temporary folder with two material pictures and loads the
 * material list from it. It then creates the tables over that list, the options and a status
 * model, and fills the material table and the selectors in that order. Rows are edited the way an
 * editor would do it, by moving or appending, setting values, then posting. Posting is what sets
 * off the defaults, clamps and renames that the tests check.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "project/project_tables.h"

namespace tesselo {
namespace {

namespace fs = std::filesystem;

class ProjectTablesTest : public ::testing::Test {
 protected:
  // The folder name carries the process id and the test name, so concurrent runs and separate
  // tests do not share files; any leftover from an earlier run is removed first.
  ProjectTablesTest() {
    folder = fs::temp_directory_path() / ("tesselo_tables_" + std::to_string(::getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder / "Materials");
    writeFile(folder / "Materials" / "Oak.jpg", "picture of oak");
    writeFile(folder / "Materials" / "Pine.jpg", "picture of pine");
    // Loading happens after the pictures are written; the rename tests rely on material 25 owning
    // Oak.jpg and material 26 owning Pine.jpg.
    materials = MaterialList::load(folder);
    tables = std::make_unique<ProjectTables>(materials, options, status, folder);
    tables->fillFreshMaterialTable();
    tables->fillMaterialSelectors();
    // A fixed random source; its 7 is the suffix that appears when a rename would collide with an
    // existing file.
    tables->setRandom([](int) { return 7; });
  }
  ~ProjectTablesTest() override { fs::remove_all(folder); }

  static void writeFile(const fs::path& path, const std::string& content) { std::ofstream(path, std::ios::binary) << content; }

  // Kerf is kept per material row, and the value takes effect only once the row is posted.
  void setMaterialKerf(int index, double kerf) {
    tables->materialKerfTable.moveTo(index);
    tables->materialKerfTable.setValue(MaterialField::KW, kerf);
    tables->materialKerfTable.post();
  }

  void renameMaterial(int index, const std::string& name) {
    tables->materialKerfTable.moveTo(index);
    tables->materialKerfTable.setValue(MaterialField::Mat, name);
    tables->materialKerfTable.post();
  }

  void addSheet(int material, const char* x) {
    // currentMaterial picks the material whose name, number and kerf the next appended row takes.
    tables->currentMaterial = static_cast<std::uint8_t>(material);
    ASSERT_TRUE(tables->sheetTable.append());
    // The width goes in as text, the way a user types it, so decimal commas such as "12,5" are
    // parsed.
    ASSERT_TRUE(tables->sheetTable.setText(SheetField::X, x));
    tables->sheetTable.post();
  }

  void addPart(int material) {
    tables->currentMaterial = static_cast<std::uint8_t>(material);
    ASSERT_TRUE(tables->partTable.append());
    tables->partTable.post();
  }

  fs::path folder;
  MaterialList materials;
  AppOptions options;
  StatusModel status;
  std::unique_ptr<ProjectTables> tables;
};

TEST_F(ProjectTablesTest, NewSheetRow) {
  setMaterialKerf(3, 4.5);
  // Material 3 has kerf 4.5, so the new row takes its name, number 3 and kerf 4.5, starts NC and Q
  // at 1, and leaves PT and Y null.
  addSheet(3, "12,5");
  const Table& m = tables->sheetTable;
  EXPECT_DOUBLE_EQ(m.asFloat(SheetField::X), 12.5);
  EXPECT_EQ(m.asInt(SheetField::NC), 1);
  EXPECT_EQ(m.asInt(SheetField::Q), 1);
  EXPECT_EQ(m.asInt(SheetField::Num), 3);
  EXPECT_EQ(m.asText(SheetField::Name), "Cherrywd");
  EXPECT_EQ(m.asText(SheetField::Pr), "L");
  EXPECT_DOUBLE_EQ(m.asFloat(SheetField::KW), 4.5);
  EXPECT_TRUE(m.isNull(SheetField::PT));
  EXPECT_TRUE(m.isNull(SheetField::Y));
}

TEST_F(ProjectTablesTest, KerfRuleCommonWidthOnlyWhenItRoundsToSomething) {
  setMaterialKerf(0, 2.0);
  // The common width from the options replaces the material's kerf only when it is nonzero after
  // rounding: 0 and 0.0004 both fall back to the material's 2.0, while 3.2 is used.
  struct Case { float common; double expected; } cases[] = {{0.0f, 2.0}, {0.0004f, 2.0}, {3.2f, 3.2f}};
  for (const auto& c : cases) {
    options.kerfWidth = c.common;
    addSheet(0, "100");
    // The 3.2 case is compared as a float widened to double, which is the value the table ends up
    // holding.
    EXPECT_DOUBLE_EQ(tables->sheetTable.asFloat(SheetField::KW), c.expected) << c.common;
  }
  options.kerfWidth = 0;
  tables->materialKerfTable.last();  // a name no material row carries
  // A material name with no row gives a kerf of 0.
  EXPECT_DOUBLE_EQ(tables->kerfFor("no such material"), 0.0);
}

TEST_F(ProjectTablesTest, NewPartRowTakesTheLastPostedDefaults) {
  // The second part copies rotation, order, date and note from the last posted row and takes NameE
  // from partDefaults; the spacer texts are not carried, and Name comes from material 1.
  addPart(0);
  Table& d = tables->partTable;
  d.setValue(PartField::Rotation, std::int64_t{2});
  d.setValue(PartField::Zakaz, std::string("A-17"));
  ASSERT_TRUE(d.setText(PartField::DateO, "24.12.2026"));
  d.setValue(PartField::Dist1, std::string("Spacer 16"));
  d.setValue(PartField::Note, std::string("4-16-4"));
  d.post();
  tables->selectCustomer(-1);  // no selector: nothing changes
  tables->partDefaults.nameE = "Customer 2";
  addPart(1);
  // NC numbers parts in order, so the second row shows 2.
  EXPECT_EQ(d.asInt(PartField::NC), 2);
  EXPECT_EQ(d.asInt(PartField::Rotation), 2);
  EXPECT_EQ(d.asText(PartField::Zakaz), "A-17");
  EXPECT_EQ(d.asText(PartField::DateO), "24.12.2026");
  EXPECT_EQ(d.asText(PartField::Note), "4-16-4");
  EXPECT_EQ(d.asText(PartField::NameE), "Customer 2");
  EXPECT_EQ(d.asText(PartField::PD), "D");
  EXPECT_EQ(d.asText(PartField::Dist1), "");
  EXPECT_EQ(d.asText(PartField::Dist2), "");
  EXPECT_EQ(d.asText(PartField::Name), "Brett");
  EXPECT_FALSE(d.asBool(PartField::SetZ));

  // A default date that does not parse leaves the new row's date null instead of making the append
  // fail.
  tables->partDefaults.dateO = "not a date";
  addPart(0);
  EXPECT_TRUE(d.isNull(PartField::DateO));
}

TEST_F(ProjectTablesTest, RotationAboveTwoIsLoweredOnPost) {
  addPart(0);
  // Posting lowers a rotation of 7 to 2 and stores the lowered value in partDefaults as well, so
  // later rows do not inherit 7.
  tables->partTable.setValue(PartField::Rotation, std::int64_t{7});
  tables->partTable.post();
  EXPECT_EQ(tables->partTable.asInt(PartField::Rotation), 2);
  EXPECT_EQ(tables->partDefaults.rotation, 2);
}

TEST_F(ProjectTablesTest, EscapeOnNewSheetOrPartRowKeepsIt) {
  // Cancelling a freshly appended sheet or part row keeps the row, and the part keeps its unposted
  // X of 300; the note table shows that other tables drop a cancelled new row.
  tables->sheetTable.append();
  tables->sheetTable.cancel();
  EXPECT_EQ(tables->sheetTable.rowCount(), 1);
  tables->partTable.append();
  tables->partTable.setValue(PartField::X, 300.0);
  tables->partTable.cancel();
  EXPECT_EQ(tables->partTable.rowCount(), 1);
  EXPECT_DOUBLE_EQ(tables->partTable.asFloat(PartField::X), 300.0);
  // Other tables really cancel.
  tables->noteTable.append();
  tables->noteTable.cancel();
  EXPECT_TRUE(tables->noteTable.isEmpty());
}

TEST_F(ProjectTablesTest, AssignMaterialToMarkedRowsKeepsTheCursor) {
  setMaterialKerf(6, 3.0);
  for (int i = 0; i < 5; ++i) addSheet(0, "100");
  Table& m = tables->sheetTable;
  // Rows 0, 2 and 4 are marked while the cursor sits on unmarked row 1; assignMaterial changes
  // only the marked rows and leaves the cursor on row 1.
  for (int pos : {0, 2, 4}) m.setMarked(m.rowAt(pos).id, true);
  m.moveTo(1);
  tables->assignMaterial(m, 6);
  EXPECT_EQ(m.recNo(), 1);
  for (int pos = 0; pos < 5; ++pos) {
    const bool marked = pos % 2 == 0;
    // Marked rows get material 6 with its kerf of 3, while unmarked rows keep material 0 and its
    // kerf of 0.
    EXPECT_EQ(m.displayText(pos, SheetField::Name), marked ? "Eurooak" : "Bkwalnut") << pos;
    EXPECT_EQ(m.displayText(pos, SheetField::Num), marked ? "6" : "0");
    EXPECT_EQ(m.displayText(pos, SheetField::KW), marked ? "3" : "0");
  }
}

TEST_F(ProjectTablesTest, AssignToAnEmptyTableCreatesTheRow) {
  // With no part row yet, assignMaterial appends one; the customer and rotation that follow land
  // on that same row instead of adding more rows.
  tables->assignMaterial(tables->partTable, 2);
  ASSERT_EQ(tables->partTable.rowCount(), 1);
  EXPECT_EQ(tables->partTable.asText(PartField::Name), "Cherry");
  tables->assignCustomer("Customer 9");
  tables->setRotation(1);
  EXPECT_EQ(tables->partTable.rowCount(), 1);
  EXPECT_EQ(tables->partTable.asText(PartField::NameE), "Customer 9");
  EXPECT_EQ(tables->partTable.asInt(PartField::Rotation), 1);
  // An index past the material list is ignored, and the row keeps Cherry.
  tables->assignMaterial(tables->partTable, 99);  // no such item
  EXPECT_EQ(tables->partTable.asText(PartField::Name), "Cherry");
}

TEST_F(ProjectTablesTest, MaterialTableHoldsNoMoreRowsThanMaterials) {
  // The material table holds one row per material, 27 here, and refuses both append and insert.
  EXPECT_EQ(tables->materialKerfTable.rowCount(), 27);
  EXPECT_FALSE(tables->materialKerfTable.append());
  EXPECT_FALSE(tables->materialKerfTable.insert());
  EXPECT_EQ(tables->materialKerfTable.rowCount(), 27);
}

TEST_F(ProjectTablesTest, RenamingABuiltInMaterialRenamesRowsAndNoFile) {
  setMaterialKerf(5, 2.5);
  addSheet(5, "100");
  addSheet(1, "100");
  addPart(5);
  const auto before = fs::directory_iterator(folder / "Materials");
  // Renaming material 5 rewrites Name in every sheet and part row that carries it, along with its
  // selector and caption entries, while the kerf stays 2.5 and material 1's row is untouched; this
  // material has no picture, so no file is moved or created.
  renameMaterial(5, "Eiche Pl");
  EXPECT_EQ(tables->sheetTable.displayText(0, SheetField::Name), "Eiche Pl");
  EXPECT_EQ(tables->sheetTable.displayText(0, SheetField::KW), "2.5");
  EXPECT_EQ(tables->sheetTable.displayText(1, SheetField::Name), "Brett");
  EXPECT_EQ(tables->partTable.displayText(0, PartField::Name), "Eiche Pl");
  EXPECT_EQ(tables->materialSelector[5], "Eiche Pl");
  EXPECT_EQ(tables->materialCaptions[5], "Eiche Pl");
  EXPECT_TRUE(fs::exists(folder / "Materials" / "Oak.jpg"));
  EXPECT_TRUE(fs::exists(folder / "Materials" / "Pine.jpg"));
  EXPECT_FALSE(fs::exists(folder / "Materials" / "Eiche Pl.jpg"));
  // A second rename starts from the name the first one gave.
  renameMaterial(5, "Oak 2");
  EXPECT_EQ(tables->partTable.displayText(0, PartField::Name), "Oak 2");
}

TEST_F(ProjectTablesTest, RenamingAPictureMaterialMovesItsFile) {
  // Material 25 owns Oak.jpg, so the rename moves the file to the new name, updates the part row
  // and posts a confirmation whose text holds " -> ".
  addPart(25);
  renameMaterial(25, "Light Oak");
  EXPECT_FALSE(fs::exists(folder / "Materials" / "Oak.jpg"));
  EXPECT_TRUE(fs::exists(folder / "Materials" / "Light Oak.jpg"));
  EXPECT_EQ(tables->partTable.asText(PartField::Name), "Light Oak");
  EXPECT_EQ(status.kind(), StatusKind::Confirmation);
  EXPECT_NE(status.text().find(" -> "), std::string::npos);
}

TEST_F(ProjectTablesTest, RenameOntoAnExistingFileNeverOverwritesIt) {
  renameMaterial(25, "Pine");  // Pine.jpg belongs to the next material
  // Pine.jpg already exists, so the random 7 is appended and the picture becomes Pine7.jpg; the
  // existing Pine.jpg keeps its content.
  EXPECT_EQ(tables->materialKerfTable.asText(MaterialField::Mat), "Pine7");
  std::ifstream pine(folder / "Materials" / "Pine.jpg");
  std::string content;
  std::getline(pine, content);
  EXPECT_EQ(content, "picture of pine");
  EXPECT_TRUE(fs::exists(folder / "Materials" / "Pine7.jpg"));
  EXPECT_EQ(tables->materialSelector[25], "Pine7");
}

TEST_F(ProjectTablesTest, ANameThatCannotNameAFileIsTakenBack) {
  addPart(26);
  // The language is switched so that the error message comes out in Russian.
  tables->language = Language::Russian;
  // A name with a slash cannot name a file in the Materials folder, so the rename is taken back:
  // the material, the file and the part row keep Pine, no subfolder is made, and the status shows
  // an error.
  renameMaterial(26, "sub/escaped");
  EXPECT_EQ(tables->materialKerfTable.asText(MaterialField::Mat), "Pine");
  EXPECT_TRUE(fs::exists(folder / "Materials" / "Pine.jpg"));
  EXPECT_FALSE(fs::exists(folder / "Materials" / "sub"));
  EXPECT_EQ(tables->partTable.asText(PartField::Name), "Pine");
  EXPECT_EQ(status.kind(), StatusKind::Error);
  EXPECT_EQ(status.text().rfind("Не удалось", 0), 0u);
}

TEST_F(ProjectTablesTest, NoRenamePassWhileTheSelectorsAreEmpty) {
  addSheet(4, "100");
  // With the selectors cleared no rename pass runs, so the sheet keeps material 4's old name.
  tables->materialSelector.clear();
  renameMaterial(4, "Other");
  EXPECT_EQ(tables->sheetTable.asText(SheetField::Name), "Eichesil");
}

TEST_F(ProjectTablesTest, StorehouseQuantities) {
  Table& s = tables->storehouseTable;
  ASSERT_TRUE(s.append());
  // A new storehouse row starts with Q and QM at 1.
  EXPECT_EQ(s.asInt(StoreField::Q), 1);
  EXPECT_EQ(s.asInt(StoreField::QM), 1);
  s.setValue(StoreField::Q, std::int64_t{4});
  s.setValue(StoreField::QM, std::int64_t{9});
  s.post();
  // On post QM ends equal to Q whether it was set above it (9 against 4) or left below it (4
  // against 6).
  EXPECT_EQ(s.asInt(StoreField::QM), 4);
  s.setValue(StoreField::Q, std::int64_t{6});
  s.post();
  EXPECT_EQ(s.asInt(StoreField::QM), 6);
}

TEST_F(ProjectTablesTest, StorehouseFilterAndNumbering) {
  Table& s = tables->storehouseTable;
  // Selecting a material also filters the view to that material's rows, so each append goes into
  // the filtered view.
  auto add = [&](int material, double x) {
    tables->selectStoreMaterial(material);
    ASSERT_TRUE(s.append());
    s.setValue(StoreField::X, x);
    s.post();
  };
  add(0, 1);
  add(1, 2);
  add(0, 3);
  add(1, 4);
  add(1, 5);
  // Material 1 was added last, so three of the five rows are visible; the current row is the third
  // row of material 1, so NC counts within the material and Num holds the material index.
  EXPECT_EQ(s.rowCount(), 3);
  EXPECT_EQ(s.totalRowCount(), 5);
  EXPECT_EQ(s.asInt(StoreField::NC), 3);
  EXPECT_EQ(s.asInt(StoreField::Num), 1);

  // Switching to material 0 shows its two rows with the cursor on the first, which is the only
  // marked row.
  tables->selectStoreMaterial(0);
  ASSERT_EQ(s.rowCount(), 2);
  EXPECT_EQ(s.recNo(), 0);
  EXPECT_EQ(s.markedCount(), 1);
  EXPECT_TRUE(s.isMarked(s.currentId()));
  EXPECT_EQ(s.displayText(0, StoreField::X), "1");
  EXPECT_EQ(s.displayText(1, StoreField::X), "3");
  EXPECT_EQ(s.displayText(1, StoreField::NC), "2");

  // Selecting -1 shows no rows and refuses append, while all five rows still exist.
  tables->selectStoreMaterial(-1);
  EXPECT_FALSE(s.append());
  EXPECT_TRUE(s.isEmpty());
  EXPECT_EQ(s.totalRowCount(), 5);
}

TEST_F(ProjectTablesTest, CustomerRenameFollowsIntoParts) {
  Table& t = tables->customerTable;
  // Renaming Customer 2 below reaches every part field that holds exactly that name, NameE and
  // NameEL here, leaves references to Customer 1 alone, and rebuilds both selectors, the side
  // selector with a leading "-".
  for (const char* name : {"Customer 1", "Customer 2"}) {
    t.append();
    t.setValue(CustomerField::NameE, std::string(name));
    t.post();
  }
  addPart(0);
  Table& d = tables->partTable;
  d.setValue(PartField::NameE, std::string("Customer 2"));
  d.setValue(PartField::NameEL, std::string("Customer 2"));
  d.setValue(PartField::NameEB, std::string("Customer 1"));
  d.post();
  addPart(0);
  d.setValue(PartField::NameE, std::string("Customer 1"));
  d.post();

  t.moveTo(1);
  t.setValue(CustomerField::NameE, std::string("Glazing Ltd"));
  t.post();
  EXPECT_EQ(d.displayText(0, PartField::NameE), "Glazing Ltd");
  EXPECT_EQ(d.displayText(0, PartField::NameEL), "Glazing Ltd");
  EXPECT_EQ(d.displayText(0, PartField::NameEB), "Customer 1");
  EXPECT_EQ(d.displayText(1, PartField::NameE), "Customer 1");
  EXPECT_EQ(tables->customerSelector, (std::vector<std::string>{"Customer 1", "Glazing Ltd"}));
  EXPECT_EQ(tables->sideSelector, (std::vector<std::string>{"-", "Customer 1", "Glazing Ltd"}));
  // After the pass the customer selection is 0, partDefaults.nameE is Customer 1, and the part
  // cursor is on row 0.
  EXPECT_EQ(tables->customerSelection, 0);
  EXPECT_EQ(tables->partDefaults.nameE, "Customer 1");
  EXPECT_EQ(d.recNo(), 0);

  // A new customer row takes nobody's parts, whatever name was edited last.
  t.append();
  // The appended row had no earlier name, so posting it renames nothing, even though Glazing Ltd
  // was the last name edited; the selector just grows to three.
  t.setValue(CustomerField::NameE, std::string("New Customer"));
  t.post();
  EXPECT_EQ(d.displayText(0, PartField::NameE), "Glazing Ltd");
  EXPECT_EQ(tables->customerSelector.size(), 3u);
}

}  // namespace
}  // namespace tesselo
