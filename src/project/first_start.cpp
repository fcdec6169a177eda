#include "project/first_start.h"

#include <string>
#include <string_view>

#include "project/project_tables.h"
#include "project/settings_store.h"

namespace tesselo {

namespace {

constexpr int kDemoRows = 5;
constexpr int kMaxDaysAhead = 10;
constexpr int kMaxOrderNumber = 200;
// The demonstration notes run to 6 in English and to 7 in Russian; the
// program has always drawn them so.
constexpr BiText kDemoNote{"Примечание ", "Note "};
constexpr int kEnglishNoteCount = 6;
constexpr int kRussianNoteCount = 7;

constexpr std::string_view kLanguageChosenValue = "Yes";

// A random whole number from 1 to `high`.
int oneTo(const RandomBelow& random, int high) {
  const int drawn = random ? random(high) : 0;
  return 1 + (drawn < 0 ? 0 : drawn >= high ? high - 1 : drawn);
}

// Empties `table` and appends five rows through its new-row and post rules,
// field `field` of row i being "`head` i".
void refillNumbered(Table& table, int field, const std::string& head) {
  table.clear();
  for (int i = 1; i <= kDemoRows; ++i) {
    if (!table.append()) return;
    table.setValue(field, head + " " + std::to_string(i));
    table.post();
  }
}

}  // namespace

bool languageChoiceNeeded(const SettingsStore& settings) { return !settings.contains(settings_keys::languageChosen); }

bool recordLanguageChoice(SettingsStore& settings) {
  settings.setValue(settings_keys::languageChosen, kLanguageChosenValue);
  return settings.sync();
}

void seedDemonstrationData(ProjectTables& tables, Language language, const RandomBelow& random, Date today) {
  refillNumbered(tables.noteTable, NoteField::NameN, text(TextId::Notes, language));
  refillNumbered(tables.customerTable, CustomerField::NameE, text(TextId::Customer, language));
  tables.fillCustomerSelectors();

  Table& parts = tables.partTable;
  // A pending edit is finished first: the rows below are written in place.
  if (parts.isEditing()) parts.post();
  const auto& customers = tables.customerSelector;
  const int customerCount = static_cast<int>(customers.size());
  for (int i = 0; i < parts.rowCount(); ++i) {
    if (customerCount > 0) {
      parts.setValueAt(i, PartField::NameE, customers[static_cast<std::size_t>(oneTo(random, customerCount) - 1)]);
    }
    parts.setValueAt(i, PartField::DateO, today.plusDays(oneTo(random, kMaxDaysAhead)));
    parts.setValueAt(i, PartField::Zakaz, std::to_string(oneTo(random, kMaxOrderNumber)));
  }
  const int noteCount = language == Language::Russian ? kRussianNoteCount : kEnglishNoteCount;
  for (int i = 0; i < parts.rowCount(); ++i) {
    parts.setValueAt(i, PartField::NoteG, kDemoNote.in(language) + std::to_string(oneTo(random, noteCount)));
  }

  tables.noteTable.first();
  tables.customerTable.first();
  parts.first();
}

void seedDemonstrationData(ProjectTables& tables, Language language) {
  seedDemonstrationData(
      tables, language, [&tables](int n) { return tables.random(n); }, Date::today());
}

bool chooseLanguageAtFirstStart(ProjectTables& tables, SettingsStore& settings, Language chosen) {
  const int number = languageNumber(chosen);
  tables.options().language = number;
  tables.language = languageFromNumber(number);
  seedDemonstrationData(tables, tables.language);
  return recordLanguageChoice(settings);
}

}  // namespace tesselo
