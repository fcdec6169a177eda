/*
 * Checks the two-language text table, the rule that turns a stored language number into a
 * language, the first-start marker kept in the settings, and seedDemonstrationData, which fills
 * the notes, customers and part rows of ProjectTables with sample values. The DemonstrationData
 * fixture first fills the tables with old notes, seven customers and sixty parts whose X field and
 * order number are known. The tests can then see what seeding replaces, what it rewrites and what
 * it leaves. Random draws come through a RandomBelow function, so a test can fix them by seed or
 * force them to either end.
 */
#include "app/text_table.h"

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

struct EntryCase {
  TextId id;
  int position;
  const char* ru;
  const char* en;
};

TEST(TextTable, EntriesSitAtTheirPositionsWithExactTexts) {
  // The table size is pinned so an added or dropped entry cannot shift positions unnoticed.
  EXPECT_EQ(kTextCount, 305);
  // Positions and texts are compared byte for byte, so leading and trailing spaces, \r\n and \r
  // breaks and repeated texts under different ids are all part of what is checked.
  const EntryCase cases[] = {
      {TextId::MenuMain, 0, "Общие", "Main"},
      {TextId::Welcome, 28, "Добро пожаловать", "Welcome"},
      // The same pair twice, and the same Russian text with another English one later.
      {TextId::Tools, 27, "Основные функции", "Tools"},
      {TextId::Tools2, 30, "Основные функции", "Tools"},
      {TextId::MainActions, 227, "Основные функции", "Main Actions"},
      {TextId::QuantityOfParts, 56, "Количество деталей: ", "Quantity of Parts: "},
      {TextId::PreviousLayouts, 99, "Предыдущие раскрои  ", "Previous Layout  "},
      {TextId::IsSaved, 82, "сохранена", " is saved"},
      {TextId::LoadAutoCadPart, 136, "Загрузить деталь AutoCad", " Add AutoCad Part"},
      {TextId::PageOf, 199, " из ", " of "},
      {TextId::PageRangesHint, 221,
       "Введите номера и/или диапазоны страниц,\r\nразделенные запятыми. Например, 1,3,5-12",
       "Enter page numbers and/or page ranges,\r\nseparated by commas. For example, 1,3,5-12"},
      {TextId::OffcutToPlacedRatio, 237, "S остатков /\rS размещ. деталей", "S rest /\rS placed parts"},
      {TextId::Tesselo1Style, 222, "Стиль \"Tesselo 1\"", "\"Tesselo 1\" Style"},
      {TextId::DeleteSavedOffcuts, 228, "Удалить все сохраненные остатки в этом раскрое ",
       "Delete All Saved Offcuts of this Layout"},
      // "Offсuts" with a Cyrillic "с" (U+0441).
      {TextId::SavedOffcuts, 229, "Сохраненные остатки в этом раскрое", "Saved Off\xD1\x81uts of this Layout"},
      {TextId::AllTesselo3Files, 290, "Все файлы Tesselo 3", "All FiLes Tesselo 3"},
      {TextId::CompanyName, 243, "Наименование Вашей организации", "Name of the Company "},
      {TextId::Priority, 304, "Приоритет", "Priority"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    EXPECT_EQ(static_cast<int>(c.id), c.position);
    EXPECT_STREQ(text(c.id).ru, c.ru);
    EXPECT_STREQ(text(c.id).en, c.en);
    EXPECT_EQ(text(c.id, Language::Russian), c.ru);
    EXPECT_EQ(text(c.id, Language::English), c.en);
    // A language not yet chosen reads the English text.
    EXPECT_EQ(text(c.id, Language::Unchosen), c.en);
  }
}

TEST(TextTable, EveryEntryHasTwoNonEmptyTexts) {
  for (int i = 0; i < kTextCount; ++i) {
    const BiText& entry = text(static_cast<TextId>(i));
    // ASSERT stops at the first null pointer, before it would be turned into a std::string.
    ASSERT_NE(entry.ru, nullptr) << i;
    ASSERT_NE(entry.en, nullptr) << i;
    EXPECT_NE(std::string(entry.ru), "") << i;
    EXPECT_NE(std::string(entry.en), "") << i;
  }
}

TEST(CurrentLanguage, NotChosenBecomesEnglishWhenTextsAreApplied) {
  // Only 1 stays as stored; every other number, including 0 and out-of-range values, resolves to
  // 2.
  const std::pair<int, int> cases[] = {{0, 2}, {1, 1}, {2, 2}, {3, 2}, {-1, 2}};
  for (const auto& [stored, resolved] : cases) EXPECT_EQ(resolveLanguage(stored), resolved) << stored;

  int current = 0;
  // settleCurrentLanguage also writes the resolved number back into its argument.
  EXPECT_EQ(settleCurrentLanguage(current), Language::English);
  EXPECT_EQ(current, 2);
  current = 1;
  EXPECT_EQ(settleCurrentLanguage(current), Language::Russian);
  EXPECT_EQ(current, 1);
  EXPECT_EQ(languageNumber(Language::Russian), 1);
  EXPECT_EQ(languageNumber(Language::English), 2);
}

TEST(FirstStart, MarkerRoundTrip) {
  MemorySettingsStore settings;
  // A store with no entry needs the choice; recording it writes Yes under languageChosen.
  EXPECT_TRUE(languageChoiceNeeded(settings));
  EXPECT_TRUE(recordLanguageChoice(settings));
  EXPECT_FALSE(languageChoiceNeeded(settings));
  EXPECT_EQ(settings.value(settings_keys::languageChosen), "Yes");
}

class DemonstrationData : public ::testing::Test {
 protected:
  DemonstrationData() : tables(materials, options, status, "/nonexistent-tesselo-folder") {}

  void SetUp() override {
    tables.fillFreshMaterialTable();
    tables.fillMaterialSelectors();
    // Two old notes and seven customers, more than the five that seeding writes, so any leftovers
    // would show.
    for (const char* name : {"Old note A", "Old note B"}) addRow(tables.rxN, NoteField::NameN, name);
    for (const char* name : {"Smith", "Jones", "Brown", "Green", "White", "Black", "Grey"}) {
      addRow(tables.rxT, CustomerField::NameE, name);
    }
    // The new-part defaults carry the same order number as the rows, so a change made by the post
    // rules would show here.
    tables.partDefaults.zakaz = "kept";
    // X is 100 plus the row index, which the tests use to see that seeding leaves the rest of each
    // row alone.
    for (int i = 0; i < kParts; ++i) {
      ASSERT_TRUE(tables.rxD.append());
      tables.rxD.setValue(PartField::X, 100.0 + i);
      tables.rxD.setValue(PartField::Zakaz, std::string("kept"));
      tables.rxD.post();
    }
    // The cursor is left on the last part so the tests can see seeding return it to the first row.
    tables.rxD.last();
  }

  static void addRow(Table& table, int field, const std::string& value) {
    ASSERT_TRUE(table.append());
    table.setValue(field, value);
    table.post();
  }

  // Reads a column through displayText, the text a user would see, row by row.
  std::vector<std::string> column(const Table& table, int field) const {
    std::vector<std::string> values;
    for (int i = 0; i < table.rowCount(); ++i) values.push_back(table.displayText(i, field));
    return values;
  }

  // The engine sits behind a shared_ptr so every copy of the returned function draws from one
  // sequence; each call gives a value from 0 to n - 1.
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

  const std::vector<std::string> customers = {"Customer 1", "Customer 2", "Customer 3", "Customer 4", "Customer 5"};
  EXPECT_EQ(column(tables.rxN, NoteField::NameN),
            (std::vector<std::string>{"Notes 1", "Notes 2", "Notes 3", "Notes 4", "Notes 5"}));
  EXPECT_EQ(column(tables.rxN, NoteField::NC), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(column(tables.rxT, CustomerField::NameE), customers);
  EXPECT_EQ(tables.customerSelector, customers);
  EXPECT_EQ(tables.sideSelector.size(), 6u);

  ASSERT_EQ(tables.rxD.rowCount(), kParts);
  std::set<std::string> customersDrawn, notesDrawn;
  for (int i = 0; i < kParts; ++i) {
    SCOPED_TRACE(i);
    const auto& row = tables.rxD.rowAt(i).values;
    const std::string customer = Table::toText(row[PartField::NameE]);
    EXPECT_NE(std::find(customers.begin(), customers.end(), customer), customers.end()) << customer;
    customersDrawn.insert(customer);

    // Shipping dates fall from one to ten days after today.
    const auto date = Table::toDate(row[PartField::DateO]);
    ASSERT_TRUE(date.has_value());
    EXPECT_GE(*date, today.plusDays(1));
    EXPECT_LE(*date, today.plusDays(10));

    const int order = std::stoi(Table::toText(row[PartField::Zakaz]));
    // The order number is written as plain decimal from 1 to 200, with no leading zeros or sign.
    EXPECT_EQ(Table::toText(row[PartField::Zakaz]), std::to_string(order));
    EXPECT_GE(order, 1);
    EXPECT_LE(order, 200);

    const std::string note = Table::toText(row[PartField::NoteG]);
    ASSERT_EQ(note.rfind("Note ", 0), 0u) << note;
    // English notes run from Note 1 to Note 6; the Russian ones reach 7.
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
  // Seeding leaves every table's cursor on its first row.
  EXPECT_EQ(tables.rxD.recNo(), 0);
  EXPECT_EQ(tables.rxN.recNo(), 0);
  EXPECT_EQ(tables.rxT.recNo(), 0);
}

TEST_F(DemonstrationData, RussianTexts) {
  seedDemonstrationData(tables, Language::Russian, seeded(11), today);
  EXPECT_EQ(column(tables.rxN, NoteField::NameN),
            (std::vector<std::string>{"Заметки 1", "Заметки 2", "Заметки 3", "Заметки 4", "Заметки 5"}));
  EXPECT_EQ(column(tables.rxT, CustomerField::NameE),
            (std::vector<std::string>{"Заказчик 1", "Заказчик 2", "Заказчик 3", "Заказчик 4", "Заказчик 5"}));
  for (int i = 0; i < kParts; ++i) {
    const std::string note = tables.rxD.displayText(i, PartField::NoteG);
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
    // The draw function returns 0 or n - 1 on every call, so each field takes its lowest or its
    // highest value and no range can be off by one at either end.
    seedDemonstrationData(
        tables, c.language, [highest](int n) { return highest ? n - 1 : 0; }, today);
    for (int i = 0; i < kParts; ++i) {
      EXPECT_EQ(tables.rxD.displayText(i, PartField::NameE), c.customer);
      EXPECT_EQ(Table::toDate(tables.rxD.rowAt(i).values[PartField::DateO]), today.plusDays(c.days));
      EXPECT_EQ(tables.rxD.displayText(i, PartField::Zakaz), c.order);
      EXPECT_EQ(tables.rxD.displayText(i, PartField::NoteG), c.note);
    }
    EXPECT_EQ(tables.rxN.rowCount(), 5);  // seeding again replaces, it does not add
    EXPECT_EQ(tables.rxT.rowCount(), 5);
  }
}

TEST_F(DemonstrationData, FirstStartChoiceSetsLanguageSeedsAndRecords) {
  MemorySettingsStore settings;
  options.language = 0;
  tables.language = Language::English;
  // Choosing Russian at first start stores language number 1 in the options, switches the tables,
  // records the marker and reseeds the sample notes and parts in Russian.
  EXPECT_TRUE(chooseLanguageAtFirstStart(tables, settings, Language::Russian));
  EXPECT_EQ(options.language, 1);
  EXPECT_EQ(tables.language, Language::Russian);
  EXPECT_FALSE(languageChoiceNeeded(settings));
  EXPECT_EQ(tables.rxN.displayText(0, NoteField::NameN), "Заметки 1");
  EXPECT_EQ(tables.rxD.displayText(0, PartField::NoteG).rfind("Примечание ", 0), 0u);
}

}  // namespace
}  // namespace tesselo
