/*
 * Tests the first-start language marker and the demonstration data written into the project
 * tables. The fixture first fills the tables with old notes, customers and sixty parts.
 * seedDemonstrationData then replaces the notes and customers and draws a customer, a date offset,
 * an order number and a note for each part through a RandomBelow callback, in English or Russian.
 * Seeded engines make the draws repeatable, while fixed callbacks returning 0 or n - 1 pin every
 * draw to its range ends. The last test runs chooseLanguageAtFirstStart and checks that it sets
 * the language, seeds the data and records the marker.
 */
#include "project/first_start.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "project/app_options.h"
#include "project/material_list.h"
#include "project/project_tables.h"
#include "project/settings_store.h"

namespace tesselo {
namespace {

TEST(FirstStart, MarkerRoundTrip) {
  // A fresh MemorySettingsStore holds no marker, so the choice is still needed.
  MemorySettingsStore settings;
  EXPECT_TRUE(languageChoiceNeeded(settings));
  EXPECT_TRUE(recordLanguageChoice(settings));
  EXPECT_FALSE(languageChoiceNeeded(settings));
  EXPECT_EQ(settings.value(settings_keys::languageChosen), "Yes");
}

class DemonstrationData : public ::testing::Test {
 protected:
  // materials, options and status are declared before tables, so they are constructed first and
  // already exist when tables is built over them.
  DemonstrationData() : tables(materials, options, status, "/nonexistent-tesselo-folder") {}

  // Starts from a non-empty project, two old notes and seven customers against the five of each
  // that seeding leaves, so the tests can show that seeding replaces rows.
  void SetUp() override {
    tables.fillFreshMaterialTable();
    tables.fillMaterialSelectors();
    for (const char* name : {"Old note A", "Old note B"}) addRow(tables.noteTable, NoteField::NameN, name);
    for (const char* name : {"Smith", "Jones", "Brown", "Green", "White", "Black", "Grey"}) {
      addRow(tables.customerTable, CustomerField::NameE, name);
    }
    // Parts and new-part defaults carry the order number "kept", so a change to the defaults would
    // show that post rules ran.
    tables.partDefaults.zakaz = "kept";
    for (int i = 0; i < kParts; ++i) {
      ASSERT_TRUE(tables.partTable.append());
      tables.partTable.setValue(PartField::X, 100.0 + i);
      tables.partTable.setValue(PartField::Zakaz, std::string("kept"));
      tables.partTable.post();
    }
    // The cursor is left on the last part so the recNo checks can show that seeding moves it back
    // to row 0.
    tables.partTable.last();
  }

  static void addRow(Table& table, int field, const std::string& value) {
    ASSERT_TRUE(table.append());
    table.setValue(field, value);
    table.post();
  }

  std::vector<std::string> column(const Table& table, int field) const {
    std::vector<std::string> values;
    // Display text of one field across all rows, in row order.
    for (int i = 0; i < table.rowCount(); ++i) values.push_back(table.displayText(i, field));
    return values;
  }

  // The engine is held by shared_ptr so the lambda can advance it from a const call and every copy
  // of the callback draws from one sequence; each call returns a value from 0 to n - 1 inclusive.
  static RandomBelow seeded(unsigned seed) {
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine](int n) { return std::uniform_int_distribution<int>(0, n - 1)(*engine); };
  }

  static constexpr int kParts = 60;
  const Date today{2024, 12, 28};  // the shipping dates run into the next year
  MaterialList materials;
  AppOptions options;
  StatusModel status;
  ProjectTables tables;
};

TEST_F(DemonstrationData, EnglishNotesCustomersAndPartFieldsInRange) {
  seedDemonstrationData(tables, Language::English, seeded(7), today);

  // Five customers replace the seven old ones, and customerSelector must list the same names.
  const std::vector<std::string> customers = {"Customer 1", "Customer 2", "Customer 3", "Customer 4", "Customer 5"};
  EXPECT_EQ(column(tables.noteTable, NoteField::NameN),
            (std::vector<std::string>{"Notes 1", "Notes 2", "Notes 3", "Notes 4", "Notes 5"}));
  EXPECT_EQ(column(tables.noteTable, NoteField::NC), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(column(tables.customerTable, CustomerField::NameE), customers);
  EXPECT_EQ(tables.customerSelector, customers);
  EXPECT_EQ(tables.sideSelector.size(), 6u);

  ASSERT_EQ(tables.partTable.rowCount(), kParts);
  std::set<std::string> customersDrawn, notesDrawn;
  for (int i = 0; i < kParts; ++i) {
    SCOPED_TRACE(i);
    const auto& row = tables.partTable.rowAt(i).values;
    const std::string customer = Table::toText(row[PartField::NameE]);
    EXPECT_NE(std::find(customers.begin(), customers.end(), customer), customers.end()) << customer;
    customersDrawn.insert(customer);

    const auto date = Table::toDate(row[PartField::DateO]);
    ASSERT_TRUE(date.has_value());
    // Shipping dates fall one to ten days after today.
    EXPECT_GE(*date, today.plusDays(1));
    EXPECT_LE(*date, today.plusDays(10));

    // The order number is text; converting it to int and back must give the same string, which
    // rules out leading zeros or padding, and it must lie from 1 to 200.
    const int order = std::stoi(Table::toText(row[PartField::Zakaz]));
    EXPECT_EQ(Table::toText(row[PartField::Zakaz]), std::to_string(order));
    EXPECT_GE(order, 1);
    EXPECT_LE(order, 200);

    const std::string note = Table::toText(row[PartField::NoteG]);
    // English part notes run from "Note 1" to "Note 6".
    ASSERT_EQ(note.rfind("Note ", 0), 0u) << note;
    const int number = std::stoi(note.substr(5));
    EXPECT_GE(number, 1);
    EXPECT_LE(number, 6);
    notesDrawn.insert(note);

    EXPECT_EQ(Table::toFloat(row[PartField::X]), 100.0 + i);  // the rest of the row stays
  }
  // Sixty draws use more than one customer and note.
  EXPECT_GT(customersDrawn.size(), 1u);
  EXPECT_GT(notesDrawn.size(), 1u);
  // Written in place: the post rules did not run, so the new-part defaults kept their order number.
  EXPECT_EQ(tables.partDefaults.zakaz, "kept");
  // Each seeded table ends with its cursor on the first row.
  EXPECT_EQ(tables.partTable.recNo(), 0);
  EXPECT_EQ(tables.noteTable.recNo(), 0);
  EXPECT_EQ(tables.customerTable.recNo(), 0);
}

TEST_F(DemonstrationData, RussianTexts) {
  seedDemonstrationData(tables, Language::Russian, seeded(11), today);
  EXPECT_EQ(column(tables.noteTable, NoteField::NameN),
            (std::vector<std::string>{"Заметки 1", "Заметки 2", "Заметки 3", "Заметки 4", "Заметки 5"}));
  EXPECT_EQ(column(tables.customerTable, CustomerField::NameE),
            (std::vector<std::string>{"Заказчик 1", "Заказчик 2", "Заказчик 3", "Заказчик 4", "Заказчик 5"}));
  // Russian part notes run from 1 to 7, one more than the English ones.
  for (int i = 0; i < kParts; ++i) {
    const std::string note = tables.partTable.displayText(i, PartField::NoteG);
    ASSERT_EQ(note.rfind("Примечание ", 0), 0u) << note;
    const int number = std::stoi(note.substr(std::string("Примечание ").size()));
    EXPECT_GE(number, 1);
    EXPECT_LE(number, 7);
  }
}

// Every draw at its lowest and at its highest: the ranges end exactly where they should.
TEST_F(DemonstrationData, DrawsReachBothEndsOfEveryRange) {
  struct Case {
    Language language;
    bool highest;
    const char* customer;
    int days;
    const char* order;
    const char* note;
  };
  const Case cases[] = {
      {Language::English, false, "Customer 1", 1, "1", "Note 1"},
      {Language::English, true, "Customer 5", 10, "200", "Note 6"},
      {Language::Russian, false, "Заказчик 1", 1, "1", "Примечание 1"},
      {Language::Russian, true, "Заказчик 5", 10, "200", "Примечание 7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    const bool highest = c.highest;
    // The callback gives every draw 0 or n - 1, so all sixty parts get the same lowest or highest
    // values.
    seedDemonstrationData(
        tables, c.language, [highest](int n) { return highest ? n - 1 : 0; }, today);
    for (int i = 0; i < kParts; ++i) {
      EXPECT_EQ(tables.partTable.displayText(i, PartField::NameE), c.customer);
      EXPECT_EQ(Table::toDate(tables.partTable.rowAt(i).values[PartField::DateO]), today.plusDays(c.days));
      EXPECT_EQ(tables.partTable.displayText(i, PartField::Zakaz), c.order);
      EXPECT_EQ(tables.partTable.displayText(i, PartField::NoteG), c.note);
    }
    EXPECT_EQ(tables.noteTable.rowCount(), 5);  // seeding again replaces, it does not add
    EXPECT_EQ(tables.customerTable.rowCount(), 5);
  }
}

TEST_F(DemonstrationData, FirstStartChoiceSetsLanguageSeedsAndRecords) {
  MemorySettingsStore settings;
  // Starting from English with options.language 0, the Russian choice must set options.language to
  // 1.
  options.language = 0;
  tables.language = Language::English;
  EXPECT_TRUE(chooseLanguageAtFirstStart(tables, settings, Language::Russian));
  EXPECT_EQ(options.language, 1);
  EXPECT_EQ(tables.language, Language::Russian);
  EXPECT_FALSE(languageChoiceNeeded(settings));
  // The choice also seeds the Russian demonstration data into notes and parts.
  EXPECT_EQ(tables.noteTable.displayText(0, NoteField::NameN), "Заметки 1");
  EXPECT_EQ(tables.partTable.displayText(0, PartField::NoteG).rfind("Примечание ", 0), 0u);
}

}  // namespace
}  // namespace tesselo
