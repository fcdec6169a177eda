/*
 * Checks the small boxes that open over a data grid, namely the quantity multiplier, trim editor,
 * spacer choice and edge band box, and the first-start language panel, each against a session in a
 * temporary folder. The fixture shows a 900 x 700 page with a child widget at (50, 100) sized 800
 * x 500 in a grid's place, so the tests can check where each box opens relative to it. Each test
 * fills tables with append, setValue and post, opens a box, drives its fields and buttons, which
 * are found by object name, and reads cells back through displayText. Screenshots are saved only
 * when TESSELO_SHOT_DIR names a folder.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "base/text_table.h"
#include "project/first_start.h"
#include "app/ui/language_panel.h"
#include "project/table_fields.h"
#include "project/ui/edge_band_box.h"
#include "project/ui/multiplier_box.h"
#include "project/ui/spacer_choice_box.h"
#include "project/ui/trim_editor.h"
#include "test_session.h"

using tesselo::Language;
using tesselo::Table;
namespace PartField = tesselo::PartField;
namespace SheetField = tesselo::SheetField;

namespace {

// A page with a grid-sized area, as the data page holds the boxes over its grids.
struct BoxesFixture : ::testing::Test {
  // Members initialise in declaration order: folder, then the session made in it, then tables
  // bound into it.
  TestFolder folder;
  std::unique_ptr<tesselo::AppSession> session = makeSession(folder);
  tesselo::ProjectTables& tables = session->tables;
  QWidget page;
  // Created with page as parent, so Qt deletes it with page; page has to be declared first for
  // this initialiser.
  QWidget* grid = new QWidget(&page);

  BoxesFixture() {
    page.resize(900, 700);
    grid->setGeometry(50, 100, 800, 500);
    // The page is shown so that box visibility and geometry checks have real values.
    page.show();
  }

  // Q goes in as std::int64_t; the part just posted stays the table's current row.
  void addPart(std::int64_t q, const std::string& note = {}) {
    ASSERT_TRUE(tables.partTable.append());
    tables.partTable.setValue(PartField::Q, q);
    tables.partTable.setValue(PartField::Note, note);
    tables.partTable.post();
  }
  void addSheet(double x) {
    ASSERT_TRUE(tables.sheetTable.append());
    tables.sheetTable.setValue(SheetField::X, x);
    tables.sheetTable.post();
  }
  static void mark(Table& table, std::initializer_list<int> positions) {
    // All marks are cleared first, so only the listed positions end up marked.
    table.clearMarks();
    for (int p : positions) table.setMarked(table.rowAt(p).id, true);
  }
  static std::string cell(const Table& table, int row, int field) { return table.displayText(row, field); }

  // Pictures of the boxes for a look by eye, when a folder is named.
  static void saveShot(QWidget* box, const char* name) {
    const QString dir = qEnvironmentVariable("TESSELO_SHOT_DIR");
    // An unset or empty variable saves nothing.
    if (!dir.isEmpty()) box->grab().save(dir + "/" + name + ".png");
  }
};

}  // namespace

TEST_F(BoxesFixture, MultiplierMultipliesOnEnterAndLeavesRowsAloneOnEscape) {
  addPart(3);
  addPart(5);
  // No rows are marked, so the multiplier acts on the current part alone: 3 x 4 = 12, and part 1
  // stays 5.
  tables.partTable.moveTo(0);
  MultiplierBox box(tables, &page);
  QSignalSpy accepted(&box, &MultiplierBox::accepted);
  QSignalSpy cancelled(&box, &MultiplierBox::cancelled);

  box.open(grid);
  ASSERT_TRUE(box.isVisible());
  EXPECT_EQ(box.factorField()->text(), "1");
  // The box opens with its centre on the grid's centre.
  EXPECT_EQ(box.geometry().center(), grid->geometry().center()) << "centred over the grid";
  saveShot(&box, "multiplier");
  QTest::keyClicks(box.factorField(), "4");  // the "1" is selected and replaced
  QTest::keyClick(box.factorField(), Qt::Key_Return);
  EXPECT_EQ(cell(tables.partTable, 0, PartField::Q), "12");
  EXPECT_EQ(cell(tables.partTable, 1, PartField::Q), "5");
  EXPECT_FALSE(box.isVisible());
  EXPECT_EQ(accepted.count(), 1);

  box.open(grid);
  EXPECT_EQ(box.factorField()->text(), "1") << "each opening starts from 1";
  QTest::keyClicks(box.factorField(), "7");
  // Escape closes the box, emits cancelled and leaves Q at 12.
  QTest::keyClick(box.factorField(), Qt::Key_Escape);
  EXPECT_FALSE(box.isVisible());
  EXPECT_EQ(cancelled.count(), 1);
  EXPECT_EQ(cell(tables.partTable, 0, PartField::Q), "12");
}

TEST_F(BoxesFixture, MultiplierIgnoresMinusAndStaysOpenOnAFactorTheCoreRefuses) {
  addPart(3);
  MultiplierBox box(tables, &page);
  QSignalSpy accepted(&box, &MultiplierBox::accepted);
  box.open(grid);
  // The minus is refused while typing, so the field holds "2".
  QTest::keyClicks(box.factorField(), "-2");
  EXPECT_EQ(box.factorField()->text(), "2");

  box.factorField()->clear();
  // An empty factor keeps the box open, emits no accepted, sets an Error status and leaves Q at 3.
  QTest::keyClick(box.factorField(), Qt::Key_Enter);
  EXPECT_TRUE(box.isVisible()) << "an empty field is refused and can be corrected";
  EXPECT_EQ(accepted.count(), 0);
  EXPECT_EQ(session->status.kind(), tesselo::StatusKind::Error);
  EXPECT_EQ(cell(tables.partTable, 0, PartField::Q), "3");

  QTest::keyClicks(box.factorField(), "2");
  // The OK button applies the same way as Enter: 3 x 2 = 6.
  box.findChild<QPushButton*>("multiplierOk")->click();
  EXPECT_EQ(cell(tables.partTable, 0, PartField::Q), "6");
  EXPECT_FALSE(box.isVisible());
}

TEST_F(BoxesFixture, TrimEditorAllSidesAndSingleSides) {
  for (double x : {1000.0, 2000.0, 3000.0}) addSheet(x);
  // Sheet 0 gets a left trim of 7.5; the current sheet is 1, while the marks fall on sheets 0 and
  // 2.
  tables.sheetTable.moveTo(0);
  tables.sheetTable.setValue(SheetField::TL, 7.5);
  tables.sheetTable.post();
  tables.sheetTable.moveTo(1);
  mark(tables.sheetTable, {0, 2});

  TrimEditor editor(tables, &page);
  editor.openFromToolbar(grid);
  ASSERT_TRUE(editor.isVisible());
  EXPECT_EQ(editor.sideField(TrimEditor::Left)->value(), 7.5) << "the toolbar shows the first sheet";
  // From the toolbar the editor opens with its centre 20 pixels left of and below the grid's
  // centre.
  EXPECT_EQ(editor.geometry().center(), grid->geometry().center() + QPoint(-20, 20));
  EXPECT_TRUE(editor.sideField(TrimEditor::Left)->isEnabled());
  EXPECT_FALSE(editor.commonField()->isEnabled());
  // Ticking the box turns off the four side fields and turns on the common one.
  editor.allSidesBox()->setChecked(true);
  EXPECT_FALSE(editor.sideField(TrimEditor::Top)->isEnabled());
  EXPECT_TRUE(editor.commonField()->isEnabled());
  editor.commonField()->setValue(10);
  saveShot(&editor, "trim_editor");
  // The common 10 goes to every side of the marked sheets 0 and 2; unmarked sheet 1 keeps an empty
  // PT.
  editor.findChild<QPushButton*>("trimOk")->click();
  EXPECT_FALSE(editor.isVisible());
  EXPECT_EQ(cell(tables.sheetTable, 0, SheetField::PT), "15");
  EXPECT_EQ(cell(tables.sheetTable, 0, SheetField::TL), "10");
  EXPECT_EQ(cell(tables.sheetTable, 1, SheetField::PT), "");
  EXPECT_EQ(cell(tables.sheetTable, 2, SheetField::PT), "15");
  EXPECT_EQ(cell(tables.sheetTable, 2, SheetField::TB), "10");

  // From a PT cell: the check box is cleared and the current sheet is shown.
  tables.sheetTable.clearMarks();
  tables.sheetTable.moveTo(2);
  // With no marks the editor acts on the current sheet 2; the pointer at (300, 40) puts the box 80
  // pixels left of it, its top at the pointer.
  editor.openFromCell(grid, QPoint(300, 40));
  EXPECT_FALSE(editor.allSidesBox()->isChecked());
  EXPECT_TRUE(editor.sideField(TrimEditor::Left)->isEnabled());
  EXPECT_EQ(editor.sideField(TrimEditor::Right)->value(), 10.0);
  EXPECT_EQ(editor.pos(), grid->pos() + QPoint(300 - 80, 40)) << "room below: the top at the pointer";
  const double sides[] = {5, 0, 0, 2};
  for (int side = 0; side < 4; ++side) editor.sideField(TrimEditor::Side(side))->setValue(sides[side]);
  QTest::keyClick(editor.sideField(TrimEditor::Bottom), Qt::Key_Return);  // Enter in a field confirms
  EXPECT_FALSE(editor.isVisible());
  // Only sheet 2 changes; sheet 0 keeps its earlier values.
  EXPECT_EQ(cell(tables.sheetTable, 2, SheetField::PT), "9");
  EXPECT_EQ(cell(tables.sheetTable, 0, SheetField::PT), "15");

  // At y 480, near the grid's 500-pixel bottom, the box is placed so its bottom edge sits at the
  // pointer.
  editor.openFromCell(grid, QPoint(300, 480));
  EXPECT_EQ(editor.pos(), grid->pos() + QPoint(220, 480 - editor.height())) << "no room below: it ends at the pointer";
  editor.sideField(TrimEditor::Left)->setValue(99);
  // Escape discards the 99, so TL keeps the 5 set before.
  QTest::keyClick(&editor, Qt::Key_Escape);
  EXPECT_FALSE(editor.isVisible());
  EXPECT_EQ(cell(tables.sheetTable, 2, SheetField::TL), "5");
}

TEST_F(BoxesFixture, SpacerChoiceOpensForThreePanesAndSetsBothGaps) {
  for (const char* name : {"Al 12", "Al 16", "Steel 16"}) {
    ASSERT_TRUE(tables.spacerTable.append());
    tables.spacerTable.setValue(tesselo::SpacerField::NDist, std::string(name));
    tables.spacerTable.post();
  }
  addPart(1, "4-16-4-16");
  SpacerChoiceBox box(tables, &page);
  QSignalSpy accepted(&box, &SpacerChoiceBox::accepted);
  // For the part noted "4-16-4-16" open returns false and nothing shows.
  EXPECT_FALSE(box.open(grid, QPoint(400, 50)));
  EXPECT_FALSE(box.isVisible());

  addPart(1, "4-16-4-16-4");
  tables.partTable.setValue(PartField::Dist1, std::string("Al 12"));
  tables.partTable.post();
  // The next part, with one more "-4" and Dist1 set, opens the box 250 pixels left of the pointer.
  ASSERT_TRUE(box.open(grid, QPoint(400, 50)));
  EXPECT_TRUE(box.isVisible());
  EXPECT_EQ(box.pos(), grid->pos() + QPoint(400 - 250, 50));
  QListWidget* list = box.list();
  // The list holds the spacer names in table order, with the part's current spacer ticked.
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->item(2)->text(), "Steel 16");
  EXPECT_EQ(list->item(0)->checkState(), Qt::Checked) << "the part's spacer is ticked";
  saveShot(&box, "spacer_choice");

  // Cancel leaves the part alone.
  list->item(0)->setCheckState(Qt::Unchecked);
  box.findChild<QPushButton*>("spacerCancel")->click();
  EXPECT_EQ(tables.partTable.asText(PartField::Dist1), "Al 12");

  ASSERT_TRUE(box.open(grid, QPoint(400, 50)));
  box.list()->item(0)->setCheckState(Qt::Unchecked);
  box.list()->item(2)->setCheckState(Qt::Checked);
  // OK writes the ticked spacer to both Dist1 and Dist2 and posts, so the table is left out of
  // editing.
  box.findChild<QPushButton*>("spacerOk")->click();
  EXPECT_FALSE(box.isVisible());
  EXPECT_EQ(accepted.count(), 1);
  EXPECT_EQ(tables.partTable.asText(PartField::Dist1), "Steel 16");
  EXPECT_EQ(tables.partTable.asText(PartField::Dist2), "Steel 16");
  EXPECT_FALSE(tables.partTable.isEditing());
}

TEST_F(BoxesFixture, EdgeBandBoxSetsNamesAndFlagsOfTheMarkedParts) {
  for (const char* name : {"Ann", "Bob"}) {
    ASSERT_TRUE(tables.customerTable.append());
    tables.customerTable.setValue(tesselo::CustomerField::NameE, std::string(name));
    tables.customerTable.post();
  }
  // Fills the selectors from the customer table; each then has three entries, "-" first and Ann at
  // index 1.
  tables.fillCustomerSelectors();
  for (int i = 0; i < 3; ++i) addPart(1);
  // Parts 0 and 1 are marked; part 2 stays untouched.
  mark(tables.partTable, {0, 1});

  EdgeBandBox box(tables, &page);
  box.open(grid);
  ASSERT_TRUE(box.isVisible());
  EXPECT_EQ(box.geometry().center(), grid->geometry().center());
  for (int side = 0; side < 4; ++side) {
    QComboBox* selector = box.selector(EdgeBandBox::Side(side));
    ASSERT_EQ(selector->count(), 3);
    EXPECT_EQ(selector->currentText(), "-");
    EXPECT_EQ(selector->itemText(1), "Ann");
  }
  box.selector(EdgeBandBox::Left)->setCurrentText("Ann");
  box.selector(EdgeBandBox::Bottom)->setCurrentText("Bob");
  saveShot(&box, "edge_band");
  // Each marked part gets the chosen names; sides left at "-" get "-" and a False flag, named
  // sides a True flag.
  box.findChild<QPushButton*>("bandOk")->click();
  EXPECT_FALSE(box.isVisible());
  for (int row : {0, 1}) {
    EXPECT_EQ(cell(tables.partTable, row, PartField::NameEL), "Ann");
    EXPECT_EQ(cell(tables.partTable, row, PartField::NameET), "-");
    EXPECT_EQ(cell(tables.partTable, row, PartField::NameER), "-");
    EXPECT_EQ(cell(tables.partTable, row, PartField::NameEB), "Bob");
    EXPECT_EQ(cell(tables.partTable, row, PartField::EL), "True");
    EXPECT_EQ(cell(tables.partTable, row, PartField::ET), "False");
    EXPECT_EQ(cell(tables.partTable, row, PartField::EB), "True");
  }
  EXPECT_EQ(cell(tables.partTable, 2, PartField::NameEL), "");

  // Opening again starts from "-" on every side.
  box.open(grid);
  EXPECT_EQ(box.selector(EdgeBandBox::Left)->currentText(), "-");
  box.findChild<QPushButton*>("bandCancel")->click();
  EXPECT_EQ(cell(tables.partTable, 2, PartField::NameEL), "");
}

TEST_F(BoxesFixture, LanguagePanelRecordsTheChoiceAndSeedsTheDemonstration) {
  struct Case {
    const char* button;
    Language language;
    int number;
    const char* note;
    const char* customer;
  };
  // Each case runs on a fresh session in its own folder, with one part row already in place, so
  // the choice is needed on start.
  for (const Case& c : {Case{"selectEnglish", Language::English, 2, "Notes 1", "Customer "},
                        Case{"selectRussian", Language::Russian, 1, "Заметки 1", "Заказчик "}}) {
    TestFolder own;
    auto fresh = makeSession(own);
    tesselo::ProjectTables& t = fresh->tables;
    ASSERT_TRUE(t.partTable.append());
    t.partTable.post();
    ASSERT_TRUE(tesselo::languageChoiceNeeded(*fresh->settings));

    LanguagePanel panel(*fresh, &page);
    QSignalSpy chosen(&panel, &LanguagePanel::languageChosen);
    panel.open(&page);
    ASSERT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.geometry().center(), page.rect().center());
    // Both buttons show their own language whichever is chosen.
    EXPECT_EQ(panel.englishButton()->text(), "Select");
    EXPECT_EQ(panel.russianButton()->text(), "Выбрать");
    if (c.language == Language::English) saveShot(&panel, "language_panel");

    // A choice hides the panel, emits languageChosen once and records "Yes" under Lang/Lang, so
    // the choice is no longer needed.
    panel.findChild<QPushButton*>(c.button)->click();
    EXPECT_FALSE(panel.isVisible()) << c.button;
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).value<Language>(), c.language);
    EXPECT_EQ(fresh->settings->value("Lang/Lang"), "Yes");
    EXPECT_FALSE(tesselo::languageChoiceNeeded(*fresh->settings));
    EXPECT_TRUE(panel.markerWritten());
    // The options store 2 for English and 1 for Russian, and the tables take the chosen language.
    EXPECT_EQ(fresh->options.language, c.number);
    EXPECT_EQ(t.language, c.language);
    // The choice seeds five notes and five customers in that language; the existing part's
    // customer name starts with the language's prefix, tested with rfind at 0, and its Zakaz is
    // filled.
    ASSERT_EQ(t.noteTable.rowCount(), 5);
    EXPECT_EQ(t.noteTable.displayText(0, tesselo::NoteField::NameN), c.note);
    EXPECT_EQ(t.customerTable.rowCount(), 5);
    EXPECT_EQ(t.partTable.displayText(0, PartField::NameE).rfind(c.customer, 0), 0u) << c.button;
    EXPECT_FALSE(t.partTable.displayText(0, PartField::Zakaz).empty());
  }
}
