#pragma once
// A grid bound to a TableModel: the view's marked rows are the table's marks,
// its current row is the table's cursor, and the keyboard rules of a column
// (no minus, only the rotation digits, no typing) are enforced both on the
// grid and inside the cell editor. Columns may draw their cells themselves.

#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "project/table.h"

class TableModel;
class QKeyEvent;

// Draws one cell; false leaves the cell to the default drawing.
using CellPainter = std::function<bool(QPainter*, const QStyleOptionViewItem&, const QModelIndex&)>;

class GridView : public QTableView {
  Q_OBJECT

 public:
  enum class KeyRule { Any, NoMinus, Rotation, NoTyping };
  enum class EditorKind { Line, Date, PickList };

  explicit GridView(QWidget* parent = nullptr);

  // The model must outlive the view's use of it.
  void setTableModel(TableModel* model);
  TableModel* tableModel() const { return model_; }

  void setKeyRule(int column, KeyRule rule) { keyRules_[column] = rule; }
  KeyRule keyRule(int column) const;
  // Typing refused in a cell for a reason of its row (parts from drawings keep their size).
  void setTypingBlocked(std::function<bool(int row, int column)> blocked) { typingBlocked_ = std::move(blocked); }
  // True when the key must not reach the cell `index` (or its editor).
  bool swallowsKey(const QModelIndex& index, const QKeyEvent& event) const;

  // Delete with marked rows and no edit in progress.
  void setDeleteMarkedHandler(std::function<void()> handler) { deleteMarked_ = std::move(handler); }
  // Insert with no cell editor open: by default a new row at the table's
  // cursor; a handler adds the row its own way instead.
  void setInsertHandler(std::function<void()> handler) { insert_ = std::move(handler); }
  // Enter or Return with no cell editor open (by default the view's own).
  void setEnterHandler(std::function<void()> handler) { enter_ = std::move(handler); }
  // Delete, with no editor open and no row being edited, calls the handler
  // whether or not rows are marked (lists whose command asks even then).
  void setDeleteKeyHandler(std::function<void()> handler) { deleteKey_ = std::move(handler); }
  // Moves the cursor to the first editable, shown cell of the table's current
  // row and opens its editor (after a row was added by a handler).
  void editFirstEditableCell();

  // The column the cursor takes when the table moves it and the grid has no
  // current cell yet (after a reset): a grid whose first columns are not
  // typed into starts on a column that is. Hidden columns are passed over.
  void setHomeColumn(int column) { homeColumn_ = column; }
  // By default moving about marks nothing (Ctrl and Shift mark rows); with
  // this on, a plain click or arrow key marks the row reached instead, as
  // in a list, so that a row is picked for the commands by going to it.
  void setPlainMoveMarksRow(bool on) { plainMoveMarks_ = on; }

  void setCellPainter(int column, CellPainter painter) { painters_[column] = std::move(painter); }
  const CellPainter* cellPainter(int column) const;

  void setEditorKind(int column, EditorKind kind) { editors_[column] = kind; }
  EditorKind editorKind(int column) const;
  // The items a pick-list column offers.
  void setPickList(std::function<std::vector<std::string>()> items) { pickList_ = std::move(items); }
  std::vector<std::string> pickList() const { return pickList_ ? pickList_() : std::vector<std::string>{}; }

  // A column whose cell in the current row carries a small button at its
  // right edge; a click on it calls `pressed` with the cell and the mouse
  // point (in the grid's coordinates).
  using CellButton = std::function<void(const QModelIndex& index, QPoint pointer)>;
  void setCellButton(int column, CellButton pressed) { buttons_[column] = std::move(pressed); }
  bool hasCellButton(int column) const { return buttons_.count(column) != 0; }
  // The button's rectangle in the cell `index` (empty when the cell shows none).
  QRect cellButtonRect(const QModelIndex& index) const;
  static constexpr int kCellButtonWidth = 16;

  // A cell editor is open.
  bool isEditingCell() const { return state() == QAbstractItemView::EditingState; }

  // Current index and marked rows from the table; hidden columns from the model.
  void syncFromTable();
  void applyColumnLayout();
  // Widens every shown column whose title does not fit (a title in the other
  // language is often longer), until the user sizes the column by hand.
  void fitColumnTitles();
  bool sizedByHand(int column) const { return sizedByHand_.count(column) != 0; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event) const override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

 private:
  void marksFromSelection();

  TableModel* model_ = nullptr;
  bool syncing_ = false;
  std::map<int, KeyRule> keyRules_;
  std::map<int, CellPainter> painters_;
  std::map<int, EditorKind> editors_;
  std::map<int, CellButton> buttons_;
  std::function<bool(int, int)> typingBlocked_;
  std::function<void()> deleteMarked_;
  std::function<void()> deleteKey_;
  std::function<void()> insert_;
  std::function<void()> enter_;
  int homeColumn_ = 0;
  std::set<int> sizedByHand_;
  bool headerPressed_ = false;  // a mouse button is down on the column titles
  bool fittingTitles_ = false;
  bool plainMoveMarks_ = false;
  std::function<std::vector<std::string>()> pickList_;
};

// The delegate of a GridView: column painters, editors and key rules.
class GridDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit GridDelegate(GridView* view);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  void paintCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

  GridView* view_;
};

// --- cells that carry meaning ---

// A 16 x 16 icon for rotation rule 0, 1 or 2 (anything else draws as 0).
QPixmap rotationIcon(int rotation);
// The trim square: 17 x 16, light green, a navy line on each trimmed side
// (bit 0 left, 1 top, 2 right, 3 bottom), drawn with its top left at `at`.
void paintTrimSquare(QPainter* painter, QPoint at, int mask);
// A material cell: the picture in a square at the left (cell height less 2
// pixels each side) and the name 30 pixels from the left, on white.
void paintMaterialCell(QPainter* painter, const QRect& cell, const QPixmap& picture, const QString& name,
                       const QColor& textColor);
