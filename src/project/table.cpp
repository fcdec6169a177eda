/*
 * Keeps every row in rows_ and, in visible_, the indexes into rows_ of the rows the filter lets
 * through; the cursor is a position in visible_, so reading the current row always goes cursor_ →
 * visible_ → rows_. Navigation, new rows, filtering and sorting first post any pending edit, then
 * rebuild or extend visible_ and tell observers what changed. backup_ holds an edited row's values
 * for cancel, and pendingId_ keeps a row being inserted visible until it is posted. Written values
 * are normalised to their field's type, and the static to* converters read any Value as a plain
 * type for callers and for sorting.
 */
#include "project/table.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base/codec.h"
#include "base/numbers.h"

namespace tesselo {
namespace {

// Sizes must match first, then each byte is folded with std::tolower on unsigned char, so "TRUE"
// equals "true" but "true " does not; only single-byte letters fold.
bool equalsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

Table::Table(std::string name, std::vector<FieldDef> fields) : name_(std::move(name)), fields_(std::move(fields)) {}

// A linear search with an exact, case-sensitive compare; if names repeat, the first one wins.
int Table::fieldIndex(std::string_view fieldName) const {
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (fields_[i].name == fieldName) return static_cast<int>(i);
  }
  return -1;
}

// Backs the name-taking overloads: an unknown name throws std::invalid_argument naming both the
// table and the field, instead of returning -1.
int Table::requireField(std::string_view fieldName) const {
  const int index = fieldIndex(fieldName);
  if (index < 0) throw std::invalid_argument("table " + name_ + " has no field " + std::string(fieldName));
  return index;
}

// noRow (0) comes back for an empty view; real ids start at 1 from nextId_, so they never collide
// with it.
Table::RowId Table::currentId() const {
  return cursor_ < 0 ? noRow : rows_[static_cast<std::size_t>(visible_[static_cast<std::size_t>(cursor_)])].id;
}

// Linear in the visible rows; a hidden row, an erased row and noRow itself all give -1.
int Table::positionOf(RowId id) const {
  if (id == noRow) return -1;
  for (std::size_t i = 0; i < visible_.size(); ++i) {
    if (rows_[static_cast<std::size_t>(visible_[i])].id == id) return static_cast<int>(i);
  }
  return -1;
}

// Both levels are read with at(), so a bad position throws std::out_of_range.
const Table::Row& Table::rowAt(int position) const {
  return rows_.at(static_cast<std::size_t>(visible_.at(static_cast<std::size_t>(position))));
}

int Table::rowIndexAtCursor() const { return cursor_ < 0 ? -1 : visible_[static_cast<std::size_t>(cursor_)]; }

// A row passes when filtering is off, no filter is set, it is the pending insert, or the filter
// accepts it. The cursor goes to `keep` if it is still visible; otherwise it keeps its old
// position, clamped into range (old cursor 7 with 5 visible rows lands on 4); an empty view gives
// -1.
void Table::rebuildVisible(RowId keep) {
  const int oldCursor = cursor_;
  visible_.clear();
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const Row& row = rows_[i];
    if (!filtered_ || !filter_ || row.id == pendingId_ || filter_(row)) visible_.push_back(static_cast<int>(i));
  }
  cursor_ = positionOf(keep);
  if (cursor_ < 0 && !visible_.empty()) cursor_ = std::clamp(oldCursor, 0, static_cast<int>(visible_.size()) - 1);
  if (visible_.empty()) cursor_ = -1;
}

void Table::notify(Change change, int position) {
  // Observers may remove themselves while being told; walk a copy.
  const auto observers = observers_;
  for (const auto& [handle, observer] : observers) observer(change, position);
}

// first and last ignore the result of moveTo; on an empty view they only post a pending edit.
void Table::first() { moveTo(0); }

void Table::last() { moveTo(rowCount() - 1); }

// Returns false at either end without calling moveTo.
bool Table::next() { return cursor_ >= 0 && cursor_ + 1 < rowCount() && moveTo(cursor_ + 1); }

bool Table::prior() { return cursor_ > 0 && moveTo(cursor_ - 1); }

bool Table::moveTo(int position) {
  if (isEditing()) post();
  // The edit is posted even when the position is refused, and only a move that succeeds sends
  // Change::Cursor.
  if (position < 0 || position >= rowCount()) return false;
  cursor_ = position;
  notify(Change::Cursor, cursor_);
  return true;
}

bool Table::append() {
  // Posting first means only one row is ever in Insert or Edit.
  if (isEditing()) post();
  return beginNewRow(true);
}

bool Table::insert() {
  if (isEditing()) post();
  return beginNewRow(false);
}

bool Table::beginNewRow(bool atEnd) {
  // A refusing beforeInsert leaves rows, state and nextId_ untouched.
  if (hooks_.beforeInsert && !hooks_.beforeInsert(*this)) return false;
  Row row;
  row.id = nextId_++;
  row.values.resize(fields_.size());
  // With rows_ [A,B,C] and the cursor on B (index 1), insert puts the row at index 1, giving
  // [A,new,B,C]; append, or any call on an empty view, uses index 3.
  const int at = (atEnd || cursor_ < 0) ? static_cast<int>(rows_.size()) : rowIndexAtCursor();
  // Set before rebuildVisible below, whose test always lets this id through the filter.
  pendingId_ = row.id;
  state_ = State::Insert;
  if (at == static_cast<int>(rows_.size())) {
    // Appending: the new row is visible whatever the filter says and comes
    // after every visible row, so nothing else needs looking at. Loads and
    // imports append row after row; this keeps them linear.
    rows_.push_back(std::move(row));
    visible_.push_back(at);
    cursor_ = static_cast<int>(visible_.size()) - 1;
  } else {
    rows_.insert(rows_.begin() + at, std::move(row));
    rebuildVisible(pendingId_);
  }
  // The cursor is already on the new row in Insert state, so setValue calls from the hook fill it
  // without starting an Edit.
  if (hooks_.onNewRecord) hooks_.onNewRecord(*this);
  notify(Change::Reset, cursor_);
  return true;
}

void Table::edit() {
  // Outside Browse this returns, so a run of setValue calls keeps the backup taken before the
  // first change.
  if (state_ != State::Browse || cursor_ < 0) return;
  if (hooks_.beforeEdit) hooks_.beforeEdit(*this);
  backup_ = rows_[static_cast<std::size_t>(rowIndexAtCursor())].values;
  state_ = State::Edit;
}

void Table::post() {
  if (state_ == State::Browse) return;
  if (hooks_.beforePost) hooks_.beforePost(*this);
  // The id is read before the rebuild: once pendingId_ is cleared, the filter may hide the posted
  // row, and the cursor then falls back to its old position, clamped.
  const RowId id = currentId();
  state_ = State::Browse;
  pendingId_ = noRow;
  backup_.clear();
  // Without a filter every row stays visible where it is.
  if (filtered_ && filter_) rebuildVisible(id);
  if (hooks_.afterPost) hooks_.afterPost(*this);
  notify(Change::Reset, cursor_);
}

void Table::cancel() {
  if (state_ == State::Browse) return;
  // With cancelPosts set, cancelling keeps the row and runs the full post, hooks included.
  if (hooks_.cancelPosts) {
    post();
    return;
  }
  if (state_ == State::Insert) {
    const RowId id = pendingId_;
    // An insert is undone by erasing the pending id; an edit is undone by restoring backup_ in
    // place, without rerunning the filter.
    rows_.erase(std::remove_if(rows_.begin(), rows_.end(), [id](const Row& r) { return r.id == id; }), rows_.end());
    pendingId_ = noRow;
    state_ = State::Browse;
    rebuildVisible(noRow);
  } else {
    rows_[static_cast<std::size_t>(rowIndexAtCursor())].values = backup_;
    backup_.clear();
    state_ = State::Browse;
  }
  notify(Change::Reset, cursor_);
}

void Table::deleteCurrent() {
  if (cursor_ < 0) return;
  const RowId id = currentId();
  // Any edit or insert is dropped without hooks; the mark on the id goes too, and the cursor stays
  // at the same position, clamped, so deleting the last visible row lands on the new last one.
  if (state_ == State::Edit) rows_[static_cast<std::size_t>(rowIndexAtCursor())].values = backup_;
  state_ = State::Browse;
  pendingId_ = noRow;
  backup_.clear();
  rows_.erase(rows_.begin() + rowIndexAtCursor());
  marks_.erase(id);
  rebuildVisible(noRow);
  notify(Change::Reset, cursor_);
}

void Table::clear() {
  // nextId_ is not reset, so ids are not reused after a clear; filter, hooks and observers stay.
  rows_.clear();
  visible_.clear();
  marks_.clear();
  backup_.clear();
  cursor_ = -1;
  state_ = State::Browse;
  pendingId_ = noRow;
  notify(Change::Reset, -1);
}

Value Table::normalised(int field, Value value) const {
  // An empty value stays empty for every type.
  if (std::holds_alternative<std::monostate>(value)) return value;
  const FieldDef& def = fields_[static_cast<std::size_t>(field)];
  switch (def.type) {
    case FieldType::Integer: return toInt(value);
    case FieldType::Float: {
      const double d = toFloat(value);
      return std::isfinite(d) ? Value{d} : Value{};
    }
    case FieldType::Text: {
      std::string text = toText(value);
      // Only a positive size cuts text, counted in UTF-8 characters: size 10 cuts a 12-character
      // text to 10.
      if (def.size > 0 && utf8Length(text) > static_cast<std::size_t>(def.size)) text = utf8Left(text, static_cast<std::size_t>(def.size));
      return text;
    }
    case FieldType::Boolean: return toBool(value);
    case FieldType::Date: {
      const auto date = toDate(value);
      return date ? Value{*date} : Value{};
    }
    case FieldType::Currency:
      if (const auto* c = std::get_if<Currency>(&value)) return *c;
      // A Currency is kept as it is; anything else is scaled by 10000 and passed through
      // roundHalfEven, so 12.5 is stored as 125000.
      return Currency{roundHalfEven(toFloat(value) * 10000.0)};
  }
  return value;
}

void Table::setValue(int field, Value value) {
  if (cursor_ < 0) return;
  // On an empty view nothing happens. Otherwise edit() runs beforeEdit and takes the backup when
  // browsing, then onChange may adjust other fields before observers get Change::Row for the
  // cursor's position.
  edit();
  rows_[static_cast<std::size_t>(rowIndexAtCursor())].values[static_cast<std::size_t>(field)] = normalised(field, std::move(value));
  if (hooks_.onChange) hooks_.onChange(*this, field);
  notify(Change::Row, cursor_);
}

bool Table::setText(int field, std::string_view text) {
  const FieldDef& def = fields_.at(static_cast<std::size_t>(field));
  if (def.type == FieldType::Text) {
    // The files keep Windows-1251: a character outside it would come back as "?".
    if (!fitsCp1251(text)) return false;
    setValue(field, std::string(text));
    return true;
  }
  // Non-text types are trimmed, with commas turned into points for commaDecimal fields, and an
  // empty result clears the field. Every refusal returns before setValue, so no edit starts.
  const std::string t = trim(def.commaDecimal ? commaToPoint(text) : std::string(text));
  if (t.empty()) {
    setValue(field, Value{});
    return true;
  }
  switch (def.type) {
    case FieldType::Integer:
      if (const auto v = parseInteger(t)) {
        setValue(field, std::int64_t{*v});
        return true;
      }
      return false;
    case FieldType::Float:
      if (const auto v = parseNumber(t)) {
        setValue(field, *v);
        return true;
      }
      return false;
    case FieldType::Currency:
      // 9e14 × 10000 is 9e18, under the largest 64-bit integer (about 9.22e18), so the scaled
      // amount fits before rounding.
      if (const auto v = parseNumber(t); v && std::fabs(*v) < 9e14) {
        setValue(field, Currency{roundHalfEven(*v * 10000.0)});
        return true;
      }
      return false;
    case FieldType::Boolean:
      // Only true and false in any case, or 1 and 0, are accepted; text such as "yes" is refused.
      if (equalsNoCase(t, "true") || t == "1") {
        setValue(field, true);
        return true;
      }
      if (equalsNoCase(t, "false") || t == "0") {
        setValue(field, false);
        return true;
      }
      return false;
    case FieldType::Date:
      if (const auto d = Date::fromText(t)) {
        setValue(field, *d);
        return true;
      }
      return false;
    case FieldType::Text: break;
  }
  return false;
}

void Table::setValueAt(int position, int field, Value value) {
  // Written through at() on each level, so a bad position or field throws. The row stays where it
  // is even if the new value fails the filter, until the next rebuild.
  Row& row = rows_.at(static_cast<std::size_t>(visible_.at(static_cast<std::size_t>(position))));
  row.values.at(static_cast<std::size_t>(field)) = normalised(field, std::move(value));
  notify(Change::Row, position);
}

const Value& Table::value(int field) const {
  // An empty view returns one shared empty Value, so the as* readers give 0, empty text or false.
  static const Value empty;
  if (cursor_ < 0) return empty;
  return rows_[static_cast<std::size_t>(rowIndexAtCursor())].values.at(static_cast<std::size_t>(field));
}

std::string Table::displayText(int position, int field) const {
  const Value& v = rowAt(position).values.at(static_cast<std::size_t>(field));
  if (std::holds_alternative<std::monostate>(v)) return {};
  return toText(v);
}

// Text that parseInteger rejects, a Date and an empty value all give 0.
std::int64_t Table::toInt(const Value& v) {
  if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
  if (const auto* d = std::get_if<double>(&v)) return roundHalfEven(*d);
  if (const auto* s = std::get_if<std::string>(&v)) return parseInteger(*s).value_or(0);
  if (const auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  if (const auto* c = std::get_if<Currency>(&v)) return roundHalfEven(c->toDouble());
  return 0;
}

// Text that parseNumber rejects, a Date and an empty value give 0.0.
double Table::toFloat(const Value& v) {
  if (const auto* d = std::get_if<double>(&v)) return *d;
  if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
  if (const auto* s = std::get_if<std::string>(&v)) return parseNumber(*s).value_or(0.0);
  if (const auto* b = std::get_if<bool>(&v)) return *b ? 1.0 : 0.0;
  if (const auto* c = std::get_if<Currency>(&v)) return c->toDouble();
  return 0.0;
}

std::string Table::toText(const Value& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&v)) return formatShortest(*d);
  // "True" and "False" read back through toBool and setText, which compare without case.
  if (const auto* b = std::get_if<bool>(&v)) return *b ? "True" : "False";
  if (const auto* date = std::get_if<Date>(&v)) return date->toText();
  if (const auto* c = std::get_if<Currency>(&v)) return formatShortest(c->toDouble());
  return {};
}

// Only bool, integer and text are read; a double, a Currency or a Date gives false even when
// non-zero.
bool Table::toBool(const Value& v) {
  if (const auto* b = std::get_if<bool>(&v)) return *b;
  if (const auto* i = std::get_if<std::int64_t>(&v)) return *i != 0;
  if (const auto* s = std::get_if<std::string>(&v)) return equalsNoCase(*s, "true") || *s == "1";
  return false;
}

std::optional<Date> Table::toDate(const Value& v) {
  if (const auto* d = std::get_if<Date>(&v)) return *d;
  if (const auto* s = std::get_if<std::string>(&v)) return Date::fromText(*s);
  return std::nullopt;
}

// Marks are kept by id, so they survive sorting and filtering; for a hidden row the notice carries
// position -1.
void Table::setMarked(RowId id, bool marked) {
  if (marked) {
    marks_.insert(id);
  } else {
    marks_.erase(id);
  }
  notify(Change::Marks, positionOf(id));
}

void Table::clearMarks() {
  marks_.clear();
  notify(Change::Marks, -1);
}

int Table::markedCount() const { return static_cast<int>(markedRows().size()); }

std::vector<Table::RowId> Table::markedRows() const {
  std::vector<RowId> result;
  if (marks_.empty()) return result;
  // Walks visible_, not marks_, so the result follows view order and leaves out hidden marked
  // rows; markedCount builds the same list.
  for (int index : visible_) {
    const RowId id = rows_[static_cast<std::size_t>(index)].id;
    if (marks_.count(id) != 0) result.push_back(id);
  }
  return result;
}

bool Table::gotoBookmark(RowId id) {
  if (isEditing()) post();
  // A hidden or deleted id gives false, with any edit already posted.
  const int position = positionOf(id);
  return position >= 0 && moveTo(position);
}

void Table::setFilter(std::function<bool(const Row&)> accept) {
  filter_ = std::move(accept);
  // Refilters even while filtering is off; the view then keeps every row.
  refilter();
}

void Table::setFiltered(bool on) {
  filtered_ = on;
  refilter();
}

void Table::refilter() {
  // Posting first clears pendingId_, so the pending row is judged by the filter like any other.
  if (isEditing()) post();
  rebuildVisible(currentId());
  notify(Change::Reset, cursor_);
}

// Reorders rows_ itself, so the order outlasts later filter changes. Dates put rows without a date
// first when ascending, booleans put false before true, and every other non-text type compares
// through toFloat, so empty numbers sort as 0.
void Table::sortBy(int field, bool ascending) {
  if (isEditing()) post();
  const RowId keep = currentId();
  const FieldType type = fields_.at(static_cast<std::size_t>(field)).type;
  const auto f = static_cast<std::size_t>(field);
  auto less = [type, f](const Row& a, const Row& b) {
    const Value& x = a.values[f];
    const Value& y = b.values[f];
    switch (type) {
      case FieldType::Text: return compareTextNoCase(toText(x), toText(y)) < 0;
      case FieldType::Date: {
        const auto dx = toDate(x);
        const auto dy = toDate(y);
        return dy.has_value() && (!dx.has_value() || *dx < *dy);
      }
      case FieldType::Boolean: return !toBool(x) && toBool(y);
      default: return toFloat(x) < toFloat(y);
    }
  };
  if (ascending) {
    std::stable_sort(rows_.begin(), rows_.end(), less);
  } else {
    // Swapping the arguments instead of negating the result keeps the comparison a strict order,
    // so stable_sort still keeps equal keys in their order.
    std::stable_sort(rows_.begin(), rows_.end(), [&less](const Row& a, const Row& b) { return less(b, a); });
  }
  rebuildVisible(keep);
  notify(Change::Reset, cursor_);
}

int Table::addObserver(Observer observer) {
  observers_.emplace_back(nextObserver_, std::move(observer));
  // Handles count up from 1 and are not reused; removing an unknown handle does nothing.
  return nextObserver_++;
}

void Table::removeObserver(int handle) {
  observers_.erase(std::remove_if(observers_.begin(), observers_.end(), [handle](const auto& o) { return o.first == handle; }),
                   observers_.end());
}

}  // namespace tesselo
