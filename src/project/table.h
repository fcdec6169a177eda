#pragma once
// An in-memory table: named, typed fields, an ordered list of rows, a current
// row (the cursor), an edit state, marked rows, bookmarks, a filter and a sort
// on one field. The rules of each project table are attached through hooks,
// so they live here in the core and every grid, import and command goes
// through them.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "project/value.h"

namespace tesselo {

class Table {
 public:
  using RowId = std::uint64_t;
  static constexpr RowId noRow = 0;

  enum class State { Browse, Edit, Insert };

  struct Row {
    RowId id = noRow;
    std::vector<Value> values;
  };

  // Rules of a table. Every hook is optional.
  struct Hooks {
    std::function<bool(Table&)> beforeInsert;         // false cancels the new row silently
    std::function<void(Table&)> onNewRecord;          // fill a new row's defaults
    std::function<void(Table&)> beforeEdit;           // the row is about to change
    std::function<void(Table&, int field)> onChange;  // a field of the edited row was set
    std::function<void(Table&)> beforePost;           // last corrections of the row
    std::function<void(Table&)> afterPost;            // passes that follow a posted row
    bool cancelPosts = false;                          // cancelling keeps the row and posts it
  };

  enum class Change { Reset, Row, Cursor, Marks };
  using Observer = std::function<void(Change, int position)>;

  Table(std::string name, std::vector<FieldDef> fields);

  const std::string& name() const { return name_; }
  int fieldCount() const { return static_cast<int>(fields_.size()); }
  const FieldDef& field(int index) const { return fields_.at(static_cast<std::size_t>(index)); }
  int fieldIndex(std::string_view fieldName) const;  // -1 when there is no such field
  Hooks& hooks() { return hooks_; }

  // --- rows and cursor (visible rows: those passing the filter) ---
  int rowCount() const { return static_cast<int>(visible_.size()); }
  int totalRowCount() const { return static_cast<int>(rows_.size()); }
  bool isEmpty() const { return visible_.empty(); }
  int recNo() const { return cursor_; }  // 0-based position of the current row, -1 when empty
  RowId currentId() const;
  int positionOf(RowId id) const;  // visible position, -1 when hidden or gone
  const Row& rowAt(int position) const;

  // Moving the cursor posts a pending edit first.
  void first();
  void last();
  bool next();   // false at the last row
  bool prior();  // false at the first row
  bool moveTo(int position);

  // --- editing ---
  State state() const { return state_; }
  bool isEditing() const { return state_ != State::Browse; }
  bool append();  // new row at the end; false when a hook refused it
  bool insert();  // new row at the cursor; false when a hook refused it
  void edit();    // no-op while already editing; nothing to edit in an empty table
  void post();
  void cancel();
  void deleteCurrent();
  void clear();  // every row and mark gone; the filter stays set

  // Sets a field of the current row; starts an edit when browsing.
  void setValue(int field, Value value);
  void setValue(std::string_view field, Value value) { setValue(requireField(field), std::move(value)); }
  // Sets a field from typed text. False (and nothing changed) when the text is
  // not a value of the field's type, or holds a character Windows-1251 lacks.
  bool setText(int field, std::string_view text);
  bool setText(std::string_view field, std::string_view text) { return setText(requireField(field), text); }

  // Writes a field of any row directly: no edit state, no hooks. For
  // bookkeeping passes (renumbering, renames) that are not user edits.
  void setValueAt(int position, int field, Value value);

  // --- reading the current row ---
  const Value& value(int field) const;
  const Value& value(std::string_view field) const { return value(requireField(field)); }
  std::int64_t asInt(int field) const { return toInt(value(field)); }
  std::int64_t asInt(std::string_view field) const { return toInt(value(field)); }
  double asFloat(int field) const { return toFloat(value(field)); }
  double asFloat(std::string_view field) const { return toFloat(value(field)); }
  std::string asText(int field) const { return toText(value(field)); }
  std::string asText(std::string_view field) const { return toText(value(field)); }
  bool asBool(int field) const { return toBool(value(field)); }
  bool asBool(std::string_view field) const { return toBool(value(field)); }
  bool isNull(int field) const { return std::holds_alternative<std::monostate>(value(field)); }

  // The text a grid shows for a field of the row at `position`.
  std::string displayText(int position, int field) const;

  static std::int64_t toInt(const Value& v);
  static double toFloat(const Value& v);
  static std::string toText(const Value& v);
  static bool toBool(const Value& v);
  static std::optional<Date> toDate(const Value& v);

  // --- marks (the grid's multiple selection) ---
  void setMarked(RowId id, bool marked);
  bool isMarked(RowId id) const { return marks_.count(id) != 0; }
  void clearMarks();
  int markedCount() const;                   // visible marked rows
  std::vector<RowId> markedRows() const;     // visible marked rows in row order

  // --- bookmarks ---
  RowId bookmark() const { return currentId(); }
  bool gotoBookmark(RowId id);

  // --- filter ---
  void setFilter(std::function<bool(const Row&)> accept);
  void setFiltered(bool on);
  bool filtered() const { return filtered_; }
  void refilter();

  // --- sort on one field; texts ignore case. Equal keys keep their order. ---
  void sortBy(int field, bool ascending);

  // --- observers (model adapters) ---
  int addObserver(Observer observer);
  void removeObserver(int handle);

 private:
  int requireField(std::string_view fieldName) const;
  bool beginNewRow(bool atEnd);
  void rebuildVisible(RowId keep);
  void notify(Change change, int position);
  int rowIndexAtCursor() const;
  Value normalised(int field, Value value) const;

  std::string name_;
  std::vector<FieldDef> fields_;
  Hooks hooks_;
  std::vector<Row> rows_;
  std::vector<int> visible_;  // indexes into rows_
  int cursor_ = -1;
  State state_ = State::Browse;
  std::vector<Value> backup_;  // the row before an edit, for cancel
  RowId nextId_ = 1;
  RowId pendingId_ = noRow;  // the new row while inserting: visible whatever the filter says
  std::unordered_set<RowId> marks_;
  std::function<bool(const Row&)> filter_;
  bool filtered_ = false;
  std::vector<std::pair<int, Observer>> observers_;
  int nextObserver_ = 1;
};

}  // namespace tesselo
