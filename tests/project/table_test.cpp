/*
 * Exercises the in-memory Table through its public calls: a cursor over rows, the append, insert
 * and edit states that post or cancel end, hook callbacks around those steps, text conversion per
 * field type, row marks, filtering, sorting and observers. Each test builds a fresh six-field
 * table with makeTable and fills it through addRow, which needs append to open a row before
 * setValue fills it and post commits it. The names helper reads field 1 of every visible row, so
 * its result follows the table's current sort and filter.
 */
#include <gtest/gtest.h>

#include "project/table.h"

namespace tesselo {
namespace {

// Field indices follow this list's order (NC 0, Name 1, X 2 and so on), which names, isNull(2),
// the filter lambda and sortBy(1) and sortBy(2) all rely on; Name is declared with length 5 for
// the truncation test.
Table makeTable() {
  return Table("t", {{"NC", FieldType::Integer},
                     {"Name", FieldType::Text, 5},
                     {"X", FieldType::Float, 0, true},
                     {"Flag", FieldType::Boolean},
                     {"When", FieldType::Date},
                     {"Price", FieldType::Currency}});
}

// ASSERT_TRUE in a void helper returns only from the helper, so a refused append does not stop the
// calling test; fields other than NC, Name and X keep whatever a new row starts with.
void addRow(Table& t, int nc, const std::string& name, double x) {
  ASSERT_TRUE(t.append());
  t.setValue("NC", std::int64_t{nc});
  t.setValue("Name", name);
  t.setValue("X", x);
  t.post();
}

std::vector<std::string> names(const Table& t) {
  std::vector<std::string> out;
  // Column 1 is Name, and rowCount counts only visible rows, so a filtered or sorted table gives a
  // shorter or reordered vector.
  for (int i = 0; i < t.rowCount(); ++i) out.push_back(t.displayText(i, 1));
  return out;
}

TEST(Table, AppendInsertAndCursor) {
  Table t = makeTable();
  // A table with no rows has no current row, so recNo reports -1.
  EXPECT_EQ(t.recNo(), -1);
  addRow(t, 1, "a", 1);
  addRow(t, 2, "b", 2);
  t.first();
  ASSERT_TRUE(t.insert());  // at the cursor: before "a"
  // The inserted row takes the cursor's position 0 and the old rows shift down, giving new, a, b.
  EXPECT_EQ(t.recNo(), 0);
  t.setValue("Name", std::string("new"));
  t.post();
  EXPECT_EQ(names(t), (std::vector<std::string>{"new", "a", "b"}));
  EXPECT_TRUE(t.next());
  EXPECT_EQ(t.asText("Name"), "a");
  t.last();
  // next on the last row returns false and leaves the cursor where it was, so the row is still b.
  EXPECT_FALSE(t.next());
  EXPECT_EQ(t.asText("Name"), "b");
}

TEST(Table, CancelDiscardsOrRestores) {
  Table t = makeTable();
  addRow(t, 1, "a", 1);
  // Cancelling a fresh append drops the row, so the count stays 1; cancelling an edit of a posted
  // row restores its posted X of 1.0 instead of 99.
  t.append();
  t.setValue("Name", std::string("z"));
  t.cancel();
  EXPECT_EQ(t.rowCount(), 1);
  t.setValue("X", 99.0);  // starts an edit
  EXPECT_EQ(t.state(), Table::State::Edit);
  t.cancel();
  EXPECT_DOUBLE_EQ(t.asFloat("X"), 1.0);
}

TEST(Table, CancelPostsWhenTheTableSaysSo) {
  Table t = makeTable();
  // With cancelPosts set, cancel on a fresh append posts the row instead, so it is kept and
  // afterPost runs once.
  t.hooks().cancelPosts = true;
  int posts = 0;
  t.hooks().afterPost = [&](Table&) { ++posts; };
  t.append();
  t.cancel();
  EXPECT_EQ(t.rowCount(), 1);
  EXPECT_EQ(posts, 1);
}

TEST(Table, HooksRunInOrder) {
  Table t = makeTable();
  std::string log;
  auto& h = t.hooks();
  h.beforeInsert = [&](Table&) { log += "I"; return true; };
  h.onNewRecord = [&](Table& tt) { log += "N"; tt.setValue("NC", std::int64_t{tt.recNo() + 1}); };
  h.beforeEdit = [&](Table&) { log += "E"; };
  h.beforePost = [&](Table&) { log += "P"; };
  h.afterPost = [&](Table&) { log += "A"; };
  h.onChange = [&](Table&, int field) { log += std::to_string(field); };
  // Trace of the expected log: append runs beforeInsert (I) then onNewRecord (N), whose setValue
  // on field 0 reports change 0; post adds P and A; the first setValue on X opens an edit (E) and
  // reports field 2, the second only reports 2; the last post adds PA, giving IN0PAE22PA.
  t.append();
  t.post();
  t.setValue("X", 1.0);
  t.setValue("X", 2.0);  // one edit, two changes
  t.post();
  EXPECT_EQ(log, "IN0PAE22PA");
  // A beforeInsert hook that returns false vetoes the append, so append reports false and the
  // count stays 1.
  h.beforeInsert = [](Table&) { return false; };
  EXPECT_FALSE(t.append());
  EXPECT_EQ(t.rowCount(), 1);
}

TEST(Table, TextConversionKeepsTheValueOnBadInput) {
  Table t = makeTable();
  addRow(t, 1, "a", 5);
  EXPECT_TRUE(t.setText("X", "12,5"));  // comma accepted in this field
  EXPECT_DOUBLE_EQ(t.asFloat("X"), 12.5);
  // A refused conversion returns false and keeps the stored value, as the repeated 12.5 check
  // shows; NC is an Integer field, so a fraction is refused.
  EXPECT_FALSE(t.setText("X", "12..5"));
  EXPECT_FALSE(t.setText("NC", "1.5"));
  EXPECT_DOUBLE_EQ(t.asFloat("X"), 12.5);
  // Blank text stores a null, which isNull sees by field index 2, while asFloat still reads it as
  // 0.
  EXPECT_TRUE(t.setText("X", " "));
  EXPECT_TRUE(t.isNull(2));
  EXPECT_DOUBLE_EQ(t.asFloat("X"), 0.0);  // empty reads as 0
  EXPECT_TRUE(t.setText("Flag", "True"));
  EXPECT_TRUE(t.asBool("Flag"));
  // The two-digit year 27 displays as 2027; 31.02 is refused because February has no 31st day.
  EXPECT_TRUE(t.setText("When", "03.02.27"));
  EXPECT_EQ(t.asText("When"), "03.02.2027");
  EXPECT_FALSE(t.setText("When", "31.02.2027"));
  // Currency is held as an integer count of ten-thousandths, so 12.3456 becomes 123456.
  EXPECT_TRUE(t.setText("Price", "12.3456"));
  EXPECT_EQ(std::get<Currency>(t.value("Price")).tenThousandths, 123456);
  t.setValue("Name", std::string("Стекло"));  // 6 characters into a field of 5
  EXPECT_EQ(t.asText("Name"), "Стекл");
  // A character Windows-1251 lacks would be stored as "?": refused, the text stays.
  EXPECT_TRUE(t.setText("Name", "Ёлка№"));
  EXPECT_FALSE(t.setText("Name", "Müll"));
  EXPECT_FALSE(t.setText("Name", "a\xff"));  // not even UTF-8
  EXPECT_EQ(t.asText("Name"), "Ёлка№");
}

TEST(Table, MarksFollowRowsAndDeletion) {
  Table t = makeTable();
  // Rows a to d get X values 1 to 4, so sorting field 2 descending gives d c b a.
  for (int i = 1; i <= 4; ++i) addRow(t, i, std::string(1, static_cast<char>('a' + i - 1)), i);
  t.moveTo(1);
  // Marks are keyed by the row id from currentId, not by position, so they survive the later sort.
  t.setMarked(t.currentId(), true);
  t.moveTo(3);
  const auto fourth = t.currentId();
  t.setMarked(fourth, true);
  t.sortBy(2, false);  // reversed: d c b a
  auto marked = t.markedRows();
  ASSERT_EQ(marked.size(), 2u);
  EXPECT_EQ(marked[0], fourth);  // row order, not marking order
  t.gotoBookmark(fourth);
  // Deleting a marked row also drops its mark, leaving one.
  t.deleteCurrent();
  EXPECT_EQ(t.markedCount(), 1);
  EXPECT_EQ(t.asText("Name"), "c");  // the next row takes the cursor
}

TEST(Table, FilterHidesRowsButNotTheNewOne) {
  Table t = makeTable();
  addRow(t, 1, "a", 1);
  addRow(t, 2, "b", 2);
  addRow(t, 3, "c", 1);
  // The filter reads field 2 of the raw row through Table::toFloat and keeps rows whose X is
  // exactly 1.0.
  t.setFilter([](const Table::Row& r) { return Table::toFloat(r.values[2]) == 1.0; });
  t.setFiltered(true);
  EXPECT_EQ(names(t), (std::vector<std::string>{"a", "c"}));
  t.append();  // a new row stays visible while it is being filled
  EXPECT_EQ(t.rowCount(), 3);
  t.setValue("X", 7.0);
  t.post();
  // Once posted, the new row with X 7 fails the filter and leaves the view; turning the filter off
  // shows all four stored rows.
  EXPECT_EQ(t.rowCount(), 2);
  t.setFiltered(false);
  EXPECT_EQ(t.rowCount(), 4);
}

TEST(Table, SortIsCaseInsensitiveAndStable) {
  Table t = makeTable();
  addRow(t, 1, "bob", 1);
  addRow(t, 2, "Alf", 1);
  addRow(t, 3, "alf", 2);
  addRow(t, 4, "Ёж", 3);
  addRow(t, 5, "яма", 3);
  // Ascending by Name ignores case and keeps equal keys in their current order, so Alf, added
  // before alf, stays first, and the Cyrillic names come after the Latin ones.
  t.sortBy(1, true);
  EXPECT_EQ(names(t), (std::vector<std::string>{"Alf", "alf", "bob", "Ёж", "яма"}));
  // Stability is relative to the current order: after the name sort Alf precedes bob, so the two
  // rows with X 1 stay Alf, bob, while the two with X 3 stay Ёж, яма.
  t.sortBy(2, false);
  EXPECT_EQ(names(t), (std::vector<std::string>{"Ёж", "яма", "alf", "Alf", "bob"}));
}

TEST(Table, ObserversHearChanges) {
  Table t = makeTable();
  int resets = 0;
  // The observer counts only Reset changes; the handle addObserver returns is what removeObserver
  // needs later.
  const int handle = t.addObserver([&](Table::Change c, int) { resets += c == Table::Change::Reset; });
  addRow(t, 1, "a", 1);
  EXPECT_EQ(resets, 2);  // new row, post
  t.removeObserver(handle);
  // With the observer removed, clear calls nothing, so the count stays 2.
  t.clear();
  EXPECT_EQ(resets, 2);
  EXPECT_TRUE(t.isEmpty());
}

}  // namespace
}  // namespace tesselo
