/*
 * Adapts one core Table to Qt's item model. Reads come straight from the table's rows through each
 * grid column's field index. Writes go through setData, which moves the table's cursor, sets the
 * field from text and posts the row. The constructor registers an observer with the table and the
 * destructor removes it. onTableChanged keeps shownRows_ in step, resetting the view when the row
 * count changes and otherwise emitting dataChanged. It then re-emits tableChanged, so listeners
 * act only after the model has caught up.
 */
#include "project/ui/table_model.h"

using tesselo::FieldType;
using tesselo::Table;

namespace {
constexpr tesselo::BiText kTextLimit{"Не более знаков: ", "Characters at most: "};
}  // namespace

TableModel::TableModel(Table& table, std::vector<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), table_(table), columns_(std::move(columns)), shownRows_(table.rowCount()) {
  // The observer lambda captures this, which is why the destructor must remove it before the model
  // goes away.
  observer_ = table_.addObserver([this](Table::Change change, int position) { onTableChanged(change, position); });
}

TableModel::~TableModel() { table_.removeObserver(observer_); }

// Linear search in which the first column showing the field wins, e.g. columns on fields 3, 5, 3
// give 0 for field 3.
int TableModel::columnOfField(int field) const {
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (columns_[i].field == field) return static_cast<int>(i);
  }
  return -1;
}

void TableModel::setColumnHidden(int column, bool hidden) {
  // .at throws std::out_of_range for a column outside the list; setting the state it already has
  // emits nothing.
  GridColumn& c = columns_.at(static_cast<std::size_t>(column));
  if (c.hidden == hidden) return;
  c.hidden = hidden;
  emit columnLayoutChanged();
}

void TableModel::setDecoration(int column, Decoration decoration) {
  // An empty function removes the column's entry, so its cells fall back to no picture.
  if (decoration) {
    decorations_[column] = std::move(decoration);
  } else {
    decorations_.erase(column);
  }
  // Only the decoration role of that one column is refreshed, and only when there are rows and the
  // column exists.
  if (shownRows_ > 0 && column >= 0 && column < columnCount()) {
    emit dataChanged(index(0, column), index(shownRows_ - 1, column), {Qt::DecorationRole});
  }
}

void TableModel::applyLanguage(tesselo::Language language) {
  language_ = language;
  // Titles and the text-limit tooltips both depend on language_, so every horizontal header is
  // re-read.
  if (!columns_.empty()) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int TableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shownRows_; }

int TableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

bool TableModel::isBoolean(int column) const { return table_.field(fieldOf(column)).type == FieldType::Boolean; }

QVariant TableModel::data(const QModelIndex& index, int role) const {
  // Checks against the table's live count rather than shownRows_, so a row the view still shows
  // after the table shrank yields nothing until the reset arrives.
  if (!index.isValid() || index.row() >= table_.rowCount() || index.column() >= columnCount()) return {};
  const int field = fieldOf(index.column());
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      if (isBoolean(index.column())) return {};  // shown as a check box
      return QString::fromStdString(table_.displayText(index.row(), field));
    case Qt::CheckStateRole:
      if (!isBoolean(index.column())) return {};
      // The stored value is converted with Table::toBool instead of being read as display text.
      return Table::toBool(table_.rowAt(index.row()).values.at(static_cast<std::size_t>(field))) ? Qt::Checked
                                                                                                 : Qt::Unchecked;
    case TextLimitRole: {
      const tesselo::FieldDef& def = table_.field(field);
      // Non-text fields report 0, meaning no limit.
      return def.type == FieldType::Text ? def.size : 0;
    }
    case Qt::DecorationRole: {
      const auto it = decorations_.find(index.column());
      // The callback runs with the row each time the cell is drawn, so pictures follow the current
      // rows.
      return it == decorations_.end() ? QVariant() : it->second(index.row());
    }
    case Qt::TextAlignmentRole: {
      const FieldType type = table_.field(field).type;
      if (type == FieldType::Integer || type == FieldType::Float || type == FieldType::Currency) {
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
      }
      return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    }
    default:
      return {};
  }
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // The tooltip is offered only for editable text columns with a positive size; size 40 in English
  // gives "Characters at most: 40".
  if (role == Qt::ToolTipRole && orientation == Qt::Horizontal && section >= 0 && section < columnCount() &&
      column(section).editable) {
    const tesselo::FieldDef& def = table_.field(fieldOf(section));
    if (def.type != FieldType::Text || def.size <= 0) return {};
    return QString::fromStdString(kTextLimit.in(language_) + std::to_string(def.size));
  }
  if (role != Qt::DisplayRole) return {};
  // The vertical header numbers rows from 1.
  if (orientation == Qt::Vertical) return section + 1;
  if (section < 0 || section >= columnCount()) return {};
  return QString::fromStdString(column(section).title.in(language_));
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  // Editable boolean columns become checkable rather than editable, so they toggle without an
  // editor; read-only columns are only selectable.
  if (column(index.column()).editable) f |= isBoolean(index.column()) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
  return f;
}

bool TableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.row() >= table_.rowCount() || !column(index.column()).editable) return false;
  std::string text;
  // Check-state edits reach only boolean columns and text edits only the others; any other pairing
  // returns false. Booleans are written as the text "1" or "0".
  if (role == Qt::CheckStateRole && isBoolean(index.column())) {
    text = value.toInt() == Qt::Checked ? "1" : "0";
  } else if (role == Qt::EditRole && !isBoolean(index.column())) {
    text = value.toString().toStdString();
  } else {
    return false;
  }
  // Moving the cursor posts a pending edit, so only move when the row differs:
  // a new row being typed stays the new row until this value is posted.
  if (table_.recNo() != index.row() && !table_.moveTo(index.row())) return false;
  // When the table refuses the text, nothing is posted and the refusal handler, if set, receives
  // the typed text.
  if (!table_.setText(fieldOf(index.column()), text)) {
    if (refused_) refused_(text);
    return false;
  }
  // Each accepted cell is posted at once, so a row is committed per edit.
  table_.post();
  return true;
}

void TableModel::onTableChanged(Table::Change change, int position) {
  const int rows = table_.rowCount();
  if (rows != shownRows_) {
    // Rows came or went: the row positions the view knows are stale.
    beginResetModel();
    shownRows_ = rows;
    endResetModel();
  } else if (rows > 0 && !columns_.empty()) {
    // A row change whose position lies outside the current rows is ignored.
    if (change == Table::Change::Row && position >= 0 && position < rows) {
      emit dataChanged(index(position, 0), index(position, columnCount() - 1));
    } else if (change == Table::Change::Reset) {
      // Same count, but a sort or a post rule may have changed any row.
      emit dataChanged(index(0, 0), index(rows - 1, columnCount() - 1));
    }
  }
  // Emitted last, after shownRows_ and the view are updated.
  emit tableChanged(change, position);
}
