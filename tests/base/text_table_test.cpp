/*
 * Checks the bilingual text table. Chosen TextId values sit at fixed positions with exact Russian
 * and English strings, and every entry has two non-empty texts. Stored language numbers resolve so
 * that only 1 stays Russian and anything else becomes English, 2.
 */
#include "base/text_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>


namespace tesselo {
namespace {

struct EntryCase {
  TextId id;
  int position;
  const char* ru;
  const char* en;
};

TEST(TextTable, EntriesSitAtTheirPositionsWithExactTexts) {
  // Pins the table size, so adding or removing an entry also means revisiting the positions below.
  EXPECT_EQ(kTextCount, 305);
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
  // Each case checks the id's number, the raw BiText strings, and text for each Language; Unchosen
  // reads the English string.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    EXPECT_EQ(static_cast<int>(c.id), c.position);
    EXPECT_STREQ(text(c.id).ru, c.ru);
    EXPECT_STREQ(text(c.id).en, c.en);
    EXPECT_EQ(text(c.id, Language::Russian), c.ru);
    EXPECT_EQ(text(c.id, Language::English), c.en);
    EXPECT_EQ(text(c.id, Language::Unchosen), c.en);
  }
}

TEST(TextTable, EveryEntryHasTwoNonEmptyTexts) {
  // Walks every index from 0 to kTextCount - 1, which assumes the TextId values run without gaps.
  for (int i = 0; i < kTextCount; ++i) {
    const BiText& entry = text(static_cast<TextId>(i));
    ASSERT_NE(entry.ru, nullptr) << i;
    ASSERT_NE(entry.en, nullptr) << i;
    EXPECT_NE(std::string(entry.ru), "") << i;
    EXPECT_NE(std::string(entry.en), "") << i;
  }
}

TEST(CurrentLanguage, NotChosenBecomesEnglishWhenTextsAreApplied) {
  // Only 1 stays 1; the unchosen 0, the out-of-range 3 and -1, and 2 itself all resolve to 2.
  const std::pair<int, int> cases[] = {{0, 2}, {1, 1}, {2, 2}, {3, 2}, {-1, 2}};
  for (const auto& [stored, resolved] : cases) EXPECT_EQ(resolveLanguage(stored), resolved) << stored;

  // settleCurrentLanguage writes the resolved number back through its argument, so a stored 0
  // becomes 2 and a 1 is left as it is.
  int current = 0;
  EXPECT_EQ(settleCurrentLanguage(current), Language::English);
  EXPECT_EQ(current, 2);
  current = 1;
  EXPECT_EQ(settleCurrentLanguage(current), Language::Russian);
  EXPECT_EQ(current, 1);
  EXPECT_EQ(languageNumber(Language::Russian), 1);
  EXPECT_EQ(languageNumber(Language::English), 2);
}

}  // namespace
}  // namespace tesselo
