#pragma once
// A grid's view of one core Table: the model reads the rows where they live
// and writes every edit through the table, so the table's new-row and post
// rules apply to grid edits exactly as to imports and commands.

#include <QAbstractTableModel>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/bitext.h"
#include "project/table.h"

struct GridColumn {
  int field = 0;  // field index in the table
  tesselo::BiText title{"", ""};
  bool editable = true;
  bool hidden = false;
};

class TableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The number of characters a text column keeps (0: no limit); the editor
  // stops typing there and the column title's tooltip names it.
  static constexpr int TextLimitRole = Qt::UserRole + 1;

  // The table must outlive the model.
  TableModel(tesselo::Table& table, std::vector<GridColumn> columns, QObject* parent = nullptr);
  ~TableModel() override;

  tesselo::Table& table() const { return table_; }
  const GridColumn& column(int column) const { return columns_.at(static_cast<std::size_t>(column)); }
  int columnOfField(int field) const;  // -1 when the field has no column
  int fieldOf(int col) const { return column(col).field; }

  void setColumnHidden(int column, bool hidden);
  void applyLanguage(tesselo::Language language);
  tesselo::Language language() const { return language_; }

  // Told the typed text when the table refuses it (not a number, not a date…).
  void setRefusalHandler(std::function<void(const std::string& text)> handler) { refused_ = std::move(handler); }

  // A picture shown before the text of a column's cells (Qt::DecorationRole),
  // read for the row at `row` whenever the cell is drawn; an empty QVariant
  // shows none.
  using Decoration = std::function<QVariant(int row)>;
  void setDecoration(int column, Decoration decoration);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Moves the table to the row, sets the field from the text and posts the
  // row. Text the field cannot hold changes nothing and returns false.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

 signals:
  void columnLayoutChanged();
  // After the model has caught up with a change of the table.
  void tableChanged(tesselo::Table::Change change, int position);

 private:
  void onTableChanged(tesselo::Table::Change change, int position);
  bool isBoolean(int column) const;

  tesselo::Table& table_;
  std::vector<GridColumn> columns_;
  tesselo::Language language_ = tesselo::Language::English;
  std::function<void(const std::string&)> refused_;
  std::map<int, Decoration> decorations_;
  int observer_ = 0;
  int shownRows_ = 0;
};
