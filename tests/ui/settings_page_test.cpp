/*
 * Tests for the settings page and the applySettings function. A fresh session is built in a
 * temporary folder for each test, and the helpers prepare material kerfs and sheet rows in the
 * project tables. Each test drives the named child widgets with QTest keys and clicks, or sets
 * them directly, then confirms with Ok or apply(). It then checks session->options, the tables and
 * the status line. The folder chooser, skin chooser, page setup dialog, font dialog and yes/no
 * question are all replaced with lambdas through the page's setters, so no modal window opens
 * during a run.
 */
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSignalSpy>
#include <QTest>

#include <QPageLayout>
#include <QPrinter>

#include "app/ui/settings_page.h"
#include "project/settings_store.h"
#include "project/ui/grid_view.h"
#include "project/settings_apply.h"
#include "project/table_fields.h"
#include "test_session.h"

using tesselo::Language;
using tesselo::StatusKind;
namespace SheetField = tesselo::SheetField;
namespace MaterialField = tesselo::MaterialField;

namespace {

// Members are initialised in declaration order, so folder exists before makeSession reads it, and
// tables can only bind once session holds the new session.
struct SettingsFixture : ::testing::Test {
  TestFolder folder;
  std::unique_ptr<tesselo::AppSession> session = makeSession(folder);
  tesselo::ProjectTables& tables = session->tables;

  // Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
  // void; a missing widget is reported with its object name, and the null pointer is still
  // returned to the caller.
  template <class T>
  T* find(SettingsPage& page, const char* name) {
    T* widget = page.findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }

  // A sheet row of material `index`, with the material's own kerf `materialKerf`.
  void setMaterialKerf(int index, double kerf) {
    // Moves the material kerf table's cursor to row index, sets KW and posts. Per
    // OkAppliesTheKerfRuleToEverySheet, posting also pushes the new kerf onto the sheets of that
    // material.
    tables.materialKerfTable.moveTo(index);
    tables.materialKerfTable.setValue(MaterialField::KW, kerf);
    tables.materialKerfTable.post();
  }
  // Chooses the material before appending, so the new 2000 x 1000 sheet belongs to it and takes
  // its name. A non-empty name overwrites that name; an empty one leaves it as it is.
  void addSheet(int material, const std::string& name = {}) {
    tables.chooseMaterial(material);
    tables.sheetTable.append();
    if (!name.empty()) tables.sheetTable.setValue(SheetField::Name, name);
    tables.sheetTable.setValue(SheetField::X, 2000.0);
    tables.sheetTable.setValue(SheetField::Y, 1000.0);
    tables.sheetTable.post();
  }
  // Reads the posted kerf of sheet row row as a number, whatever form the cell stores it in.
  double sheetKerf(int row) { return tesselo::Table::toFloat(tables.sheetTable.rowAt(row).values[SheetField::KW]); }
};

}  // namespace

// Ok must copy every edited widget into session->options, apply the limits on the way and report
// success on the status line.
TEST_F(SettingsFixture, OkCopiesTheMainFieldsAndConfirms) {
  SettingsPage page(*session);
  find<QLineEdit>(page, "unitsName")->setText("centimetres");  // 11 characters: the field keeps 10
  QLineEdit* kerf = find<QLineEdit>(page, "kerfWidth");
  kerf->clear();
  QTest::keyClicks(kerf, "-2,5");  // the minus key is refused, the comma read as a full stop
  EXPECT_EQ(kerf->text(), "2,5");
  find<QSpinBox>(page, "decimals")->setValue(2);
  find<QLineEdit>(page, "minOffcut")->setText("150");
  find<QLineEdit>(page, "organisation")->setText("Glass & Co");
  find<QLineEdit>(page, "normative")->setText("GOST 24866");
  find<QLineEdit>(page, "frame2")->setText("16");
  find<QLineEdit>(page, "frame3")->setText("12.5");
  find<QCheckBox>(page, "edgeColumn")->setChecked(false);
  find<QCheckBox>(page, "orderNumbers")->setChecked(true);
  // The chooser ignores its start folder and answers at once, so chooseWorkFolder gets
  // "/srv/glass" without showing a dialog.
  page.setFolderChooser([](const QString&) { return QString("/srv/glass"); });
  page.chooseWorkFolder();

  // Radio groups: level "Optimal" with its time limit, first cut "Along Y", offcuts named.
  find<QButtonGroup>(page, "calcLevel")->button(3)->setChecked(true);
  // The time limit is set together with level 3, the button the preceding comment calls Optimal.
  find<QSpinBox>(page, "optimalSeconds")->setValue(30);
  find<QButtonGroup>(page, "firstCut")->button(2)->setChecked(true);
  find<QButtonGroup>(page, "nameOffcuts")->button(0)->setChecked(true);

  // The spies are attached before the click, so they record only the signals emitted by Ok.
  QSignalSpy applied(&page, &SettingsPage::applied);
  QSignalSpy folderChanged(&page, &SettingsPage::workFolderChanged);
  QTest::mouseClick(find<QPushButton>(page, "settingsOk"), Qt::LeftButton);

  const tesselo::AppOptions& o = session->options;
  // "centimetres" is cut to its first 10 characters.
  EXPECT_EQ(o.unitsName, "centimetre");
  EXPECT_FLOAT_EQ(o.kerfWidth, 2.5f);
  EXPECT_EQ(o.decimals, 2);
  EXPECT_FLOAT_EQ(o.minOffcut, 150.0f);
  EXPECT_EQ(o.organisationName, "Glass & Co");
  EXPECT_EQ(o.normativeText, "GOST 24866");
  EXPECT_EQ(o.workFolder, "/srv/glass");
  EXPECT_FLOAT_EQ(o.frame2, 16.0f);
  EXPECT_FLOAT_EQ(o.frame3, 12.5f);
  EXPECT_FALSE(o.showEdgeColumn);
  EXPECT_TRUE(o.orderNumbers);
  EXPECT_EQ(o.calcLevel, 3);
  EXPECT_EQ(o.optimalSeconds, 30);
  EXPECT_EQ(o.firstCut, 2);
  EXPECT_TRUE(o.nameOffcuts);
  EXPECT_EQ(applied.count(), 1);
  // workFolderChanged fires once and carries the chosen path as its only argument.
  ASSERT_EQ(folderChanged.count(), 1);
  EXPECT_EQ(folderChanged[0][0].toString(), "/srv/glass");

  // Confirming the page keeps the language its group shows (English here).
  EXPECT_EQ(session->tables.language, Language::English);
  // A confirmation message with its timer running, which the status line presumably clears later.
  EXPECT_EQ(session->status.text(), "Parameters are Saved");
  EXPECT_EQ(session->status.kind(), StatusKind::Confirmation);
  EXPECT_TRUE(session->status.timerActive());
}

// Calls applySettings directly, with no page. Each out-of-range value is pulled to a limit:
// negative kerf and indent become 0, decimals 9 becomes 3, partLenFactor 0 becomes 1 and
// sheetAreaDecimals 12 becomes 6.
TEST_F(SettingsFixture, OptionsAreKeptWithinTheirLimits) {
  tesselo::AppOptions edited;
  edited.unitsName = "Миллиметры_и_сантиметры";  // cut by characters, not by bytes
  edited.kerfWidth = -3.0f;
  edited.indent = -1.0f;
  edited.decimals = 9;
  edited.partLenFactor = 0;
  edited.sheetAreaDecimals = 12;
  edited.language = 1;  // the language group shows Russian
  tesselo::applySettings(tables, edited);
  const tesselo::AppOptions& o = session->options;
  // "Миллиметры" is 10 Cyrillic letters but 20 UTF-8 bytes, which shows the cut counts characters.
  EXPECT_EQ(o.unitsName, "Миллиметры");
  EXPECT_EQ(o.kerfWidth, 0.0f);
  EXPECT_EQ(o.indent, 0.0f);
  EXPECT_EQ(o.decimals, 3);
  EXPECT_EQ(o.partLenFactor, 1);
  EXPECT_EQ(o.sheetAreaDecimals, 6);
  // The status text is in Russian because edited.language is 1.
  EXPECT_EQ(session->status.text(), "Параметры сохранены");
}

TEST_F(SettingsFixture, PastedNegativeKerfBecomesZero) {
  SettingsPage page(*session);
  find<QLineEdit>(page, "kerfWidth")->setText("-3");  // a paste gets past the key filter
  // apply() stores the clamped value and also writes it back into the field, which then shows "0".
  page.apply();
  EXPECT_EQ(session->options.kerfWidth, 0.0f);
  EXPECT_EQ(find<QLineEdit>(page, "kerfWidth")->text(), "0");
}

TEST_F(SettingsFixture, OkAppliesTheKerfRuleToEverySheet) {
  // Sheet kerfs are looked up by the sheet's material name. Rows 0 and 2 both belong to material
  // 2, yet row 2 is renamed "Unknown" and finds no kerf.
  setMaterialKerf(2, 4.0);  // "Cherry"
  addSheet(2);              // takes 4 now
  addSheet(5);              // material without a kerf: 0
  addSheet(2, "Unknown");   // a name materialKerfTable does not know: 0
  setMaterialKerf(5, 1.5);  // posting the material row re-applies the rule to its sheets...
  // The page is built only after the tables are prepared.
  SettingsPage page(*session);

  struct Case {
    const char* common;
    double expected[3];
  };
  // A common kerf that rounds to a non-zero value overrides every sheet. "0.0004" rounds to 0,
  // like "0", so each sheet falls back to its material's own kerf: 4 for Cherry, 1.5 for material
  // 5 and 0 for the unknown name.
  const Case cases[] = {
      {"3.2", {3.2, 3.2, 3.2}},
      {"0.0004", {4.0, 1.5, 0.0}},  // rounds to 0: each material's own kerf
      {"0", {4.0, 1.5, 0.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.common);
    // ...so spoil the rows first: only "Ok" may put them right.
    for (int r = 0; r < 3; ++r) tables.sheetTable.setValueAt(r, SheetField::KW, 99.0);
    find<QLineEdit>(page, "kerfWidth")->setText(c.common);
    page.apply();
    // A tolerance is used because the kerf is stored as a float and compared with a double.
    for (int r = 0; r < 3; ++r) EXPECT_NEAR(sheetKerf(r), c.expected[r], 1e-6) << "row " << r;
  }
}

// The indent column appears only when the indent is strictly above 0.01. The value 0.01 itself
// still hides it.
TEST_F(SettingsFixture, IndentColumnOnlyAboveOneHundredth) {
  SettingsPage page(*session);
  for (const auto& [text, shown] : {std::pair{"0.004", false}, {"0.01", false}, {"0.02", true}}) {
    find<QLineEdit>(page, "indent")->setText(text);
    page.apply();
    // showIndentColumn() is checked after each apply(), so each text is judged on its own.
    EXPECT_EQ(session->options.showIndentColumn(), shown) << text;
  }
}

TEST_F(SettingsFixture, ResultScalingEntryShowsAndCopiesTheFields) {
  // These options are set before the page is built, so its widgets and captions start from them.
  session->options.unitsName = "cm";
  session->options.sheetLenFactor = 100;
  SettingsPage page(*session);
  page.applyLanguage(Language::Russian);
  ASSERT_TRUE(page.showEntry(SettingsPage::ResultsEntry));
  EXPECT_EQ(page.heading(), "Параметры отображения результатов раскроя");
  EXPECT_EQ(find<QSpinBox>(page, "sheetLenFactor")->value(), 100);
  int captions = 0;
  for (QLabel* label : page.findChildren<QLabel*>()) captions += label->text() == "Линейный размер (cm)";
  // The unit name "cm" appears in exactly two captions.
  EXPECT_EQ(captions, 2);
  bool example = false;
  for (QLabel* label : page.findChildren<QLabel*>())
    example |= label->text() == "Пример: 2020 мм./1000=2.02 м.";
  EXPECT_TRUE(example);

  find<QSpinBox>(page, "partAreaFactor")->setValue(1000);
  find<QSpinBox>(page, "sheetLenDecimals")->setValue(2);
  find<QLineEdit>(page, "sheetAreaName")->setText("m2");
  find<QButtonGroup>(page, "partsLocation")->button(1)->setChecked(true);  // bottom-up
  page.apply();
  EXPECT_EQ(session->options.partAreaFactor, 1000);
  EXPECT_EQ(session->options.sheetLenDecimals, 2);
  EXPECT_EQ(session->options.sheetAreaName, "m2");
  EXPECT_TRUE(session->options.partsBottomUp);
  // Length 2020 divided by sheetLenFactor 100 gives 20.2, which is written with sheetLenDecimals 2
  // as "20.20".
  EXPECT_EQ(session->options.formatSheetLength(2020), "20.20");
}

TEST_F(SettingsFixture, EntriesHaveTheirHeadingsAndTheMainEntryFocusesUnits) {
  SettingsPage page(*session);
  const std::vector<SettingsPage::Entry> all{SettingsPage::MainEntry,     SettingsPage::LookEntry,
                                             SettingsPage::MaterialEntry, SettingsPage::CustomerEntry,
                                             SettingsPage::ResultsEntry,  SettingsPage::PrintEntry,
                                             SettingsPage::NotesEntry};
  // entries() lists all seven entries in the order of the list widget's rows.
  EXPECT_EQ(page.entries(), all);
  EXPECT_EQ(page.currentEntry(), SettingsPage::MainEntry);
  EXPECT_EQ(page.heading(), "Main Parameters");
  // Row 6 is the seventh entry. Choosing a list row switches the current entry and its heading
  // with it.
  page.findChild<QListWidget*>("settingsList")->setCurrentRow(6);
  EXPECT_EQ(page.currentEntry(), SettingsPage::NotesEntry);
  EXPECT_EQ(page.heading(), "List of frequently used notes for parts");
  page.applyLanguage(Language::Russian);
  const std::pair<SettingsPage::Entry, const char*> headings[] = {
      {SettingsPage::LookEntry, "Оформление внешнего вида программы"},
      {SettingsPage::MaterialEntry, "Изменение наименования материала и определение дистанции"},
      {SettingsPage::PrintEntry, "Настройка параметров печати"},
  };
  // showEntry reports whether the entry could be shown, and the heading follows the language
  // chosen beforehand.
  for (const auto& [entry, heading] : headings) {
    ASSERT_TRUE(page.showEntry(entry));
    EXPECT_EQ(page.currentEntry(), entry);
    EXPECT_EQ(page.heading(), heading);
  }
}

TEST_F(SettingsFixture, NotesGridAddsEditsAndDeletesRows) {
  SettingsPage page(*session);
  page.showEntry(SettingsPage::NotesEntry);
  auto* grid = find<GridView>(page, "notesGrid");
  // Return on an empty notes grid appends a row to noteTable, and the grid's model shows it at
  // once.
  QTest::keyClick(grid, Qt::Key_Return);
  ASSERT_EQ(tables.noteTable.rowCount(), 1);
  ASSERT_EQ(grid->model()->rowCount(), 1);
  // Column 1 of the grid edits the NameN field of the note.
  ASSERT_TRUE(grid->model()->setData(grid->model()->index(0, 1), QStringLiteral("Tempered")));
  EXPECT_EQ(tesselo::Table::toText(tables.noteTable.rowAt(0).values[tesselo::NoteField::NameN]), "Tempered");

  std::string asked;
  bool answer = false;
  // The lambda captures by reference, so changing answer later alters what the next Delete
  // receives.
  page.setAsk([&](const std::string& q) {
    asked = q;
    return answer;
  });
  grid->selectRow(0);
  // A refused question deletes nothing.
  QTest::keyClick(grid, Qt::Key_Delete);
  EXPECT_EQ(asked, "Delete Selected Rows");
  EXPECT_EQ(tables.noteTable.rowCount(), 1);
  answer = true;
  grid->selectRow(0);
  QTest::keyClick(grid, Qt::Key_Delete);
  EXPECT_EQ(tables.noteTable.rowCount(), 0);
  EXPECT_EQ(grid->model()->rowCount(), 0);
}

namespace {

// Enter in an editor commits once the event loop runs.
void typeInto(GridView* grid, int row, int column, const char* text) {
  // The grid needs focus and a current cell so that F2 opens the editor on exactly that cell.
  grid->setFocus();
  grid->setCurrentIndex(grid->model()->index(row, column));
  QTest::keyClick(grid, Qt::Key_F2);
  // The open editor is found as the cell's index widget. If it is missing, the ASSERT ends this
  // helper, and the caller goes on with its checks.
  auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->model()->index(row, column)));
  ASSERT_NE(editor, nullptr);
  // All existing text is selected first, so the typed text replaces it rather than adding to it.
  editor->selectAll();
  QTest::keyClicks(editor, text);
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();
}

}  // namespace

TEST_F(SettingsFixture, RenamingAMaterialInItsGridRenamesTheSheetsAndPartsCarryingIt) {
  addSheet(5);  // "Eichgepl"
  addSheet(2);  // "Cherry": not touched
  tables.chooseMaterial(5);
  tables.partTable.append();
  tables.partTable.setText(tesselo::PartField::X, "500");
  tables.partTable.setText(tesselo::PartField::Y, "400");
  tables.partTable.post();
  // The cursor is left on another material to show that opening the entry moves it back to row 0.
  tables.materialKerfTable.moveTo(9);
  SettingsPage page(*session);
  ASSERT_TRUE(page.showEntry(SettingsPage::MaterialEntry));
  EXPECT_EQ(tables.materialKerfTable.recNo(), 0);  // the entry starts on the first material
  auto* grid = find<GridView>(page, "materialGrid");
  EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal).toString(), "Price 1 sq.m.");
  // The material grid has one row per material known to the tables.
  EXPECT_EQ(grid->model()->rowCount(), tables.materialCount());

  // Renaming material 5 also renames sheet 0 and part 0, which carry its name. The Cherry sheet
  // keeps its name.
  typeInto(grid, 5, 1, "Oak Pl");
  // After Return and processEvents the material table is no longer in edit mode, so the rename has
  // been posted.
  EXPECT_FALSE(tables.materialKerfTable.isEditing());
  EXPECT_EQ(tables.materialKerfTable.displayText(5, MaterialField::Mat), "Oak Pl");
  EXPECT_EQ(tables.sheetTable.displayText(0, SheetField::Name), "Oak Pl");
  EXPECT_EQ(tables.sheetTable.displayText(1, SheetField::Name), "Cherry");
  EXPECT_EQ(tables.partTable.displayText(0, tesselo::PartField::Name), "Oak Pl");

  // The material's own value refuses the minus key; posting it gives its sheets the new kerf.
  typeInto(grid, 5, 2, "-2.5");
  // The minus key is dropped, so the stored kerf is 2.5.
  EXPECT_NEAR(tesselo::Table::toFloat(tables.materialKerfTable.rowAt(5).values[MaterialField::KW]), 2.5, 1e-6);
  // Posting gives the material 5 sheet the new kerf, while the Cherry sheet stays at 0 because
  // Cherry's kerf was never set here.
  EXPECT_NEAR(sheetKerf(0), 2.5, 1e-6);
  EXPECT_NEAR(sheetKerf(1), 0.0, 1e-6);

  // The list of materials is fixed: Insert adds no row.
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_Insert);
  // The row count still equals the number of materials after Insert.
  EXPECT_EQ(tables.materialKerfTable.rowCount(), tables.materialCount());
}

TEST_F(SettingsFixture, SpacerGridAppendsEditsAndDeletesRows) {
  SettingsPage page(*session);
  page.showEntry(SettingsPage::MaterialEntry);
  // The spacer grid sits on the material entry, beside the material grid.
  auto* grid = find<GridView>(page, "spacerGrid");
  page.applyLanguage(Language::Russian);
  EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), "Наименование дистанции");

  grid->setFocus();
  // Return on an empty spacer grid appends a row and opens the editor on its name cell.
  QTest::keyClick(grid, Qt::Key_Return);
  ASSERT_EQ(tables.spacerTable.rowCount(), 1);
  auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->model()->index(0, 1)));
  ASSERT_NE(editor, nullptr);  // the name cell opens at once
  QTest::keyClicks(editor, "Alu 16");
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();
  // As in the material grid, the minus key is refused, so the price is stored as 12.5.
  typeInto(grid, 0, 2, "-12.5");
  typeInto(grid, 0, 3, "0.8");
  const auto& row = tables.spacerTable.rowAt(0).values;
  EXPECT_EQ(tesselo::Table::toText(row[tesselo::SpacerField::NDist]), "Alu 16");
  EXPECT_NEAR(tesselo::Table::toFloat(row[tesselo::SpacerField::PD]), 12.5, 1e-9);
  EXPECT_NEAR(tesselo::Table::toFloat(row[tesselo::SpacerField::PU]), 0.8, 1e-9);

  // Insert adds at the end, not at the cursor; the new row's prices start at 0.
  grid->setCurrentIndex(grid->model()->index(0, 1));
  QTest::keyClick(grid, Qt::Key_Insert);
  editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->model()->index(1, 1)));
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "Steel 12");
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();
  ASSERT_EQ(tables.spacerTable.rowCount(), 2);
  // The new row is at index 1 and the old one at 0, which shows Insert appended rather than
  // inserted at the cursor.
  EXPECT_EQ(tesselo::Table::toText(tables.spacerTable.rowAt(1).values[tesselo::SpacerField::NDist]), "Steel 12");
  EXPECT_EQ(tesselo::Table::toText(tables.spacerTable.rowAt(0).values[tesselo::SpacerField::NDist]), "Alu 16");
  EXPECT_NEAR(tesselo::Table::toFloat(tables.spacerTable.rowAt(1).values[tesselo::SpacerField::PD]), 0.0, 1e-9);

  std::string asked;
  page.setAsk([&](const std::string& q) {
    asked = q;
    return true;
  });
  const QRect cell = grid->visualRect(grid->model()->index(0, 1));
  // Ctrl-click marks a row without deleting it, and Delete then acts on the marked rows.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, cell.center());  // marks row 0
  ASSERT_EQ(tables.spacerTable.markedCount(), 1);
  QTest::keyClick(grid, Qt::Key_Delete);
  EXPECT_EQ(asked, "Delete Selected Rows");
  ASSERT_EQ(tables.spacerTable.rowCount(), 1);
  // Only the marked row is gone, and the grid shrinks with the table.
  EXPECT_EQ(tesselo::Table::toText(tables.spacerTable.rowAt(0).values[tesselo::SpacerField::NDist]), "Steel 12");
  EXPECT_EQ(grid->model()->rowCount(), 1);
}

TEST_F(SettingsFixture, ChosenSkinPathIsStoredAndLanguageWaitsForOk) {
  auto store = std::make_unique<tesselo::MemorySettingsStore>();
  // The reference is taken before the move. Moving the unique_ptr hands over the same object, so
  // settings still points at the store the session now owns.
  tesselo::MemorySettingsStore& settings = *store;
  session->settings = std::move(store);
  // The page is built after the swap, so it writes to the memory store.
  SettingsPage page(*session);
  page.resize(900, 600);
  page.show();
  page.showEntry(SettingsPage::LookEntry);

  page.setSkinChooser([](const QString&) { return QString(); });  // cancelled
  QTest::mouseClick(find<QPushButton>(page, "changeSkinButton"), Qt::LeftButton);
  // An empty answer from the chooser is treated as cancel, and nothing is stored under the skin
  // key.
  EXPECT_FALSE(settings.contains(tesselo::settings_keys::skinName));

  const QString skin = QDir(folder.dir.path()).filePath("Skins/Blue.skn");
  QString started;
  page.setSkinChooser([&](const QString& start) {
    started = start;
    return skin;
  });
  QTest::mouseClick(find<QPushButton>(page, "changeSkinButton"), Qt::LeftButton);
  EXPECT_EQ(settings.value(tesselo::settings_keys::skinName), skin.toStdString());
  // After one choice the next chooser starts in the folder of the chosen skin file.
  page.changeSkin();  // the next chooser starts in the skin's folder
  EXPECT_EQ(started, QDir(folder.dir.path()).filePath("Skins"));

  // English in force; choosing Russian alone sets nothing, "Ok" sets the
  // language the group shows, and the group stays open for the next change.
  auto* group = find<QButtonGroup>(page, "languageGroup");
  // Button 0 is English, the language in force.
  EXPECT_EQ(group->checkedId(), 0);
  QTest::keyClick(group->button(1), Qt::Key_Space);  // the space bar chooses a radio button
  EXPECT_EQ(tables.language, Language::English);
  QTest::mouseClick(find<QPushButton>(page, "settingsOk"), Qt::LeftButton);
  EXPECT_EQ(tables.language, Language::Russian);
  EXPECT_EQ(session->options.language, 1);
  EXPECT_EQ(group->checkedId(), 1);
  EXPECT_TRUE(find<QGroupBox>(page, "languageBox")->isEnabled());
  QTest::keyClick(group->button(0), Qt::Key_Space);  // the space bar chooses a radio button
  QTest::mouseClick(find<QPushButton>(page, "settingsOk"), Qt::LeftButton);
  EXPECT_EQ(tables.language, Language::English);
  // Button 0 stores 2 in options.language, while button 1 stored 1.
  EXPECT_EQ(session->options.language, 2);
}

TEST_F(SettingsFixture, PageSetupAndFontGoIntoThePrintOptions) {
  SettingsPage page(*session);
  page.showEntry(SettingsPage::PrintEntry);
  tesselo::AppOptions& o = session->options;
  // Page sizes and margins are kept in hundredths of a millimetre, so 1500 is a 15 mm margin.
  o.pageWidth = 21000.0f;
  o.pageHeight = 29700.0f;
  o.marginLeft = 1500.0f;

  QMarginsF shownMargins;
  page.setPageSetupDialog([&](QPrinter& printer) {
    shownMargins = printer.pageLayout().margins(QPageLayout::Millimeter);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A3), QPageLayout::Landscape, QMarginsF(5, 7.5, 12, 20),
                                      QPageLayout::Millimeter));
    return true;
  });
  find<QPushButton>(page, "pageSetupButton")->click();
  // The first dialog starts from the options: left margin 1500 becomes 15 mm.
  EXPECT_NEAR(shownMargins.left(), 15.0, 1e-6);  // the dialog starts from the options
  // A3 landscape comes back as width 29700 and height 42000, the 297 and 420 mm sides, with
  // Landscape stored separately as the orientation. Margins 5, 7.5, 12 and 20 mm become 500, 750,
  // 1200 and 2000.
  EXPECT_FLOAT_EQ(o.pageWidth, 29700.0f);
  EXPECT_FLOAT_EQ(o.pageHeight, 42000.0f);
  EXPECT_FLOAT_EQ(o.marginLeft, 500.0f);
  EXPECT_FLOAT_EQ(o.marginTop, 750.0f);
  EXPECT_FLOAT_EQ(o.marginRight, 1200.0f);
  EXPECT_FLOAT_EQ(o.marginBottom, 2000.0f);
  EXPECT_EQ(o.orientation, tesselo::PageOrientation::Landscape);

  // A cancelled dialog keeps the options, whatever it did to the printer.
  page.setPageSetupDialog([](QPrinter& printer) {
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Portrait, QMarginsF(1, 1, 1, 1),
                                      QPageLayout::Millimeter));
    return false;
  });
  // The dialog returns false, so the A5 layout it put on the printer is never copied into the
  // options.
  page.setUpPage();
  EXPECT_FLOAT_EQ(o.pageWidth, 29700.0f);
  EXPECT_FLOAT_EQ(o.marginLeft, 500.0f);

  // The font dialog starts from the current print font, Arial 10.
  page.setFontDialog([](QFont& font) {
    EXPECT_EQ(font.family(), "Arial");
    EXPECT_EQ(font.pointSize(), 10);
    font.setFamily("DejaVu Sans");
    font.setPointSize(12);
    return true;
  });
  find<QPushButton>(page, "fontButton")->click();
  EXPECT_EQ(o.printFont, "DejaVu Sans");
  EXPECT_EQ(o.printFontSize, 12);
  // "Ok" keeps what the dialogs set.
  page.apply();
  EXPECT_FLOAT_EQ(o.pageHeight, 42000.0f);
  EXPECT_EQ(o.printFont, "DejaVu Sans");
}

TEST_F(SettingsFixture, BarcodesOnLabelsAreChosenOnThePrintEntryAndTakeEffectWithOk) {
  SettingsPage page(*session);
  page.show();
  page.showEntry(SettingsPage::PrintEntry);
  auto* barcodes = find<QCheckBox>(page, "labelBarcodes");
  EXPECT_EQ(barcodes->text(), "Barcode on labels");
  EXPECT_FALSE(barcodes->isChecked());  // off in a fresh installation
  // The click at x = 5 on the vertical middle lands on the check box indicator.
  QTest::mouseClick(barcodes, Qt::LeftButton, {}, QPoint(5, barcodes->height() / 2));
  // Ticking alone leaves the options unchanged until apply() runs.
  EXPECT_FALSE(session->options.labelBarcodes);
  page.apply();
  EXPECT_TRUE(session->options.labelBarcodes);
  page.applyLanguage(tesselo::Language::Russian);
  // Switching the language relabels the same check box.
  EXPECT_EQ(barcodes->text(), "Штрихкод на ярлыках");
}
