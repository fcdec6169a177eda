/*
 * Binds a table view to a TableModel and keeps the Table's current record and marked rows in step
 * with the view's current index and row selection, in both directions. The syncing_ flag stops
 * each direction from echoing the other. Per-column settings decide which keys are swallowed,
 * which editor opens, whether a custom painter draws the cell, and whether the current row shows a
 * "…" button that runs a handler. GridDelegate builds the editors, converts dates between the
 * grid's form and the mask, and filters editor keys through the same rules. The free functions
 * draw the rotation icons, trim squares and material cells used by those painters. Most members do
 * nothing until setTableModel has supplied a model.
 */
#include "project/ui/grid_view.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <algorithm>
#include <set>

#include "project/ui/table_model.h"

using tesselo::Table;

namespace {

// Dates are typed as dd/mm/yy through a mask; blanks of the mask read as nothing.
constexpr const char* kDateMask = "00/00/99;_";

// Counts as typing when the first character is printable and neither Ctrl nor Alt is held. Shifted
// capitals and the keypad still count as typing.
bool isTypedText(const QKeyEvent& event) {
  const QString text = event.text();
  return !text.isEmpty() && text.at(0).isPrint() && !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

bool erasesText(const QKeyEvent& event) { return event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete; }

}  // namespace

// ---------------------------------------------------------------- GridView

QRect GridView::cellButtonRect(const QModelIndex& index) const {
  // A button exists only in a column given a handler, and only on the current row. It is the
  // rightmost kCellButtonWidth pixels of the cell: for a cell ending at x=199 with width w, it
  // starts at 200-w.
  if (!index.isValid() || !hasCellButton(index.column()) || index.row() != currentIndex().row()) return {};
  const QRect cell = visualRect(index);
  return QRect(cell.right() - kCellButtonWidth + 1, cell.top(), kCellButtonWidth, cell.height());
}

void GridView::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const QModelIndex index = indexAt(at);
  if (event->button() == Qt::LeftButton && cellButtonRect(index).contains(at)) {
    event->accept();
    // The handler receives the press point mapped from viewport coordinates into the view's own,
    // and the press goes no further, so it neither changes the selection nor opens an editor.
    buttons_[index.column()](index, viewport()->mapTo(this, at));
    return;
  }
  QTableView::mousePressEvent(event);
}

GridView::GridView(QWidget* parent) : QTableView(parent) {
  // Whole rows are selected. Editing starts on a double click, on the platform edit key, or on any
  // typed key.
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  setItemDelegate(new GridDelegate(this));
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(22);
  // A column resized while the mouse is down on the titles was sized by the user's hand.
  horizontalHeader()->viewport()->installEventFilter(this);
  // A resize counts as by hand only while the mouse is held on the header and the grid is not
  // widening columns itself. Such columns are then skipped by fitColumnTitles.
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int) {
    if (headerPressed_ && !fittingTitles_) sizedByHand_.insert(column);
  });
}

bool GridView::eventFilter(QObject* watched, QEvent* event) {
  // Press and double-click set the flag and release clears it. The event is still passed on, so
  // the header keeps working normally.
  if (watched == horizontalHeader()->viewport()) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
      headerPressed_ = true;
    } else if (event->type() == QEvent::MouseButtonRelease) {
      headerPressed_ = false;
    }
  }
  return QTableView::eventFilter(watched, event);
}

void GridView::fitColumnTitles() {
  if (!model_) return;
  fittingTitles_ = true;
  QHeaderView* header = horizontalHeader();
  // Columns are only ever widened to fit their titles, never narrowed. Hidden columns and those
  // the user has sized are left as they are.
  for (int c = 0; c < model_->columnCount(); ++c) {
    if (isColumnHidden(c) || sizedByHand(c)) continue;
    const int wanted = header->sectionSizeHint(c);
    if (columnWidth(c) < wanted) setColumnWidth(c, wanted);
  }
  fittingTitles_ = false;
}

void GridView::setTableModel(TableModel* model) {
  model_ = model;
  // Binding the view replaces its (empty) selection, which must not clear
  // the marks the table already has: they are shown by the sync below.
  syncing_ = true;
  setModel(model);
  syncing_ = false;
  if (!model) return;
  connect(model, &TableModel::columnLayoutChanged, this, &GridView::applyColumnLayout);
  connect(model, &QAbstractItemModel::headerDataChanged, this, &GridView::fitColumnTitles);
  // Table changes the grid makes itself, while syncing_ is set, are not reflected back; the
  // calling code resyncs once at the end.
  connect(model, &TableModel::tableChanged, this, [this] {
    if (!syncing_) syncFromTable();
  });
  applyColumnLayout();
  syncFromTable();
}

void GridView::editFirstEditableCell() {
  if (!model_) return;
  syncFromTable();
  // The row edited is the table's current record, after syncFromTable has brought the view's
  // current index to it. The first visible editable column is used; with none, nothing opens.
  const int row = model_->table().recNo();
  for (int c = 0; c < model_->columnCount(); ++c) {
    if (!model_->column(c).editable || isColumnHidden(c)) continue;
    const QModelIndex cell = model_->index(row, c);
    setCurrentIndex(cell);
    edit(cell);
    return;
  }
}

// Columns without a setting fall back to accepting any key, to no custom painter, and to a plain
// line editor.
GridView::KeyRule GridView::keyRule(int column) const {
  const auto it = keyRules_.find(column);
  return it == keyRules_.end() ? KeyRule::Any : it->second;
}

const CellPainter* GridView::cellPainter(int column) const {
  const auto it = painters_.find(column);
  return it == painters_.end() ? nullptr : &it->second;
}

GridView::EditorKind GridView::editorKind(int column) const {
  const auto it = editors_.find(column);
  return it == editors_.end() ? EditorKind::Line : it->second;
}

bool GridView::swallowsKey(const QModelIndex& index, const QKeyEvent& event) const {
  if (!index.isValid()) return false;
  const bool typing = isTypedText(event);
  // A blocked cell refuses typing and erasing before the column rule is consulted. Navigation keys
  // still pass.
  if (typingBlocked_ && typingBlocked_(index.row(), index.column()) && (typing || erasesText(event))) return true;
  switch (keyRule(index.column())) {
    case KeyRule::Any:
      return false;
    case KeyRule::NoMinus:
      return event.key() == Qt::Key_Minus || (typing && event.text().contains(u'-'));
    // Only 0, 1 or 2 can be typed, and Backspace and Delete are refused. Typing "5" is swallowed,
    // while arrows and Tab pass through.
    case KeyRule::Rotation: {
      if (erasesText(event)) return true;
      if (!typing) return false;
      const QString text = event.text();
      return !(text == u"0" || text == u"1" || text == u"2");
    }
    case KeyRule::NoTyping:
      return typing || erasesText(event);
  }
  return false;
}

void GridView::keyPressEvent(QKeyEvent* event) {
  if (!model_) {
    QTableView::keyPressEvent(event);
    return;
  }
  Table& table = model_->table();
  const bool editorOpen = state() == QAbstractItemView::EditingState;
  // The handlers take the keys alone (the keypad's included), not with Shift, Ctrl or Alt.
  const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
  if (event->key() == Qt::Key_Insert && plain && !editorOpen && insert_) {
    insert_();
    event->accept();
    return;
  }
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && plain && !editorOpen && enter_) {
    enter_();
    event->accept();
    return;
  }
  // Reached only when no insert handler is set, since a bare Insert is plain. The grid then
  // inserts a table row itself and moves the view to it after the sync.
  if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier && !editorOpen) {
    syncing_ = true;
    table.insert();
    syncing_ = false;
    syncFromTable();
    event->accept();
    return;
  }
  // A Delete handler, when set, takes the key first. The marked-rows handler below runs only
  // without one, and only when rows are marked.
  if (event->key() == Qt::Key_Delete && !editorOpen && !table.isEditing() && deleteKey_) {
    deleteKey_();
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Delete && !editorOpen && !table.isEditing() && table.markedCount() > 0 && deleteMarked_) {
    deleteMarked_();
    event->accept();
    return;
  }
  // With no editor open, Escape drops the table's pending row edit.
  if (event->key() == Qt::Key_Escape && !editorOpen && table.isEditing()) {
    table.cancel();
    event->accept();
    return;
  }
  // With the grid focused, the rules apply to the current cell. Inside an open editor,
  // GridDelegate::eventFilter applies them instead.
  if (swallowsKey(currentIndex(), *event)) {
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

void GridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  // Repainting is needed because the buttons follow the current row.
  if (!buttons_.empty()) viewport()->update();  // the cell buttons follow the current row
  if (syncing_ || !model_ || !current.isValid()) return;
  Table& table = model_->table();
  // Moving within the same row changes only the column and leaves the table alone.
  if (current.row() == table.recNo()) return;
  syncing_ = true;
  table.moveTo(current.row());
  syncing_ = false;
  syncFromTable();
}

void GridView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  QTableView::selectionChanged(selected, deselected);
  // Selection changes the grid makes itself while syncing are not turned back into marks.
  if (!syncing_) marksFromSelection();
}

QItemSelectionModel::SelectionFlags GridView::selectionCommand(const QModelIndex& index, const QEvent* event) const {
  const QItemSelectionModel::SelectionFlags flags = QTableView::selectionCommand(index, event);
  // The modifiers come from the event when it is a key or mouse event, and otherwise from the
  // keyboard's state at the time.
  Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers();
  if (event) {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseMove:
        modifiers = static_cast<const QInputEvent*>(event)->modifiers();
        break;
      default:
        break;
    }
  }
  // Moving about marks nothing: rows are marked with Ctrl (one by one) or
  // Shift (a range), and a plain move clears the marks. A grid whose plain
  // moves mark the row reached keeps the view's own choice.
  if (!plainMoveMarks_ && !(modifiers & (Qt::ControlModifier | Qt::ShiftModifier)) &&
      flags.testFlag(QItemSelectionModel::Select)) {
    // Clear drops the selection, and through marksFromSelection every mark, whenever the user
    // moves without Ctrl or Shift.
    return QItemSelectionModel::Clear;
  }
  return flags;
}

void GridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  QTableView::closeEditor(editor, hint);
  // Escape in the editor cancels the row as Escape on the grid does (the
  // project tables keep a cancelled new row).
  if (hint == QAbstractItemDelegate::RevertModelCache && model_ && model_->table().isEditing()) {
    model_->table().cancel();
  }
}

void GridView::marksFromSelection() {
  if (!model_ || !selectionModel()) return;
  Table& table = model_->table();
  std::set<int> rows;
  // selectedIndexes lists every cell, so the set reduces them to one entry per row.
  for (const QModelIndex& i : selectionModel()->selectedIndexes()) rows.insert(i.row());
  syncing_ = true;
  for (int r = 0; r < table.rowCount(); ++r) {
    const Table::RowId id = table.rowAt(r).id;
    const bool wanted = rows.count(r) != 0;
    // Only marks that differ are written, so an unchanged row causes no table change.
    if (table.isMarked(id) != wanted) table.setMarked(id, wanted);
  }
  syncing_ = false;
}

void GridView::syncFromTable() {
  if (!model_ || !selectionModel()) return;
  Table& table = model_->table();
  syncing_ = true;
  const int row = table.recNo();
  const QModelIndex current = currentIndex();
  // The view's current index moves only when the table's record is a valid row different from it.
  if (row >= 0 && row < model_->rowCount() && (!current.isValid() || current.row() != row)) {
    // The current column is kept. Otherwise homeColumn_ is clamped to the columns: a home of 5 in
    // a three-column model gives column 2.
    int column = current.isValid() ? current.column() : std::max(0, std::min(homeColumn_, model_->columnCount() - 1));
    while (column < model_->columnCount() - 1 && isColumnHidden(column)) ++column;
    const QModelIndex target = model_->index(row, column);
    // NoUpdate moves the current index without touching the selection, which holds the marks.
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
    scrollTo(target);
  }
  std::set<int> selectedRows;
  for (const QModelIndex& i : selectionModel()->selectedIndexes()) selectedRows.insert(i.row());
  std::set<int> markedRows;
  for (Table::RowId id : table.markedRows()) {
    const int position = table.positionOf(id);
    // Marked rows whose position falls outside the model are left out of the selection.
    if (position >= 0 && position < model_->rowCount()) markedRows.insert(position);
  }
  // The selection is rebuilt only when it differs from the marks, and then covers whole rows from
  // the first column to the last.
  if (selectedRows != markedRows) {
    QItemSelection selection;
    const int last = model_->columnCount() - 1;
    for (int r : markedRows) selection.select(model_->index(r, 0), model_->index(r, last));
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  }
  syncing_ = false;
}

void GridView::applyColumnLayout() {
  if (!model_) return;
  for (int c = 0; c < model_->columnCount(); ++c) setColumnHidden(c, model_->column(c).hidden);
  fitColumnTitles();
}

// ------------------------------------------------------------ GridDelegate

GridDelegate::GridDelegate(GridView* view) : QStyledItemDelegate(view), view_(view) {}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  paintCell(painter, option, index);
  // The button is painted over the finished cell, and only where cellButtonRect gives a rectangle,
  // that is on the current row.
  const QRect button = view_->cellButtonRect(index);
  if (button.isEmpty()) return;
  QStyleOptionButton look;
  look.rect = button;
  look.state = QStyle::State_Enabled | QStyle::State_Raised;
  look.text = QStringLiteral("…");
  view_->style()->drawControl(QStyle::CE_PushButton, &look, painter, view_);
}

void GridDelegate::paintCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  if (const CellPainter* own = view_->cellPainter(index.column())) {
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    painter->save();
    // The painter's state is saved around the custom drawing so it cannot leak into later cells. A
    // painter that returns false lets the default drawing run.
    const bool drawn = (*own)(painter, opt, index);
    painter->restore();
    if (drawn) return;
  }
  QStyledItemDelegate::paint(painter, option, index);
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
  QWidget* editor = nullptr;
  switch (view_->editorKind(index.column())) {
    case GridView::EditorKind::Date: {
      auto* line = new QLineEdit(parent);
      line->setInputMask(QString::fromLatin1(kDateMask));
      editor = line;
      break;
    }
    case GridView::EditorKind::PickList: {
      auto* combo = new QComboBox(parent);
      combo->setEditable(true);
      // The combo box stays editable, so text that is not in the pick list is also accepted.
      for (const std::string& item : view_->pickList()) combo->addItem(QString::fromStdString(item));
      editor = combo;
      break;
    }
    case GridView::EditorKind::Line:
      editor = QStyledItemDelegate::createEditor(parent, option, index);
      // Typing stops at the length the column keeps.
      if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        // A limit of 0 or less leaves the length unlimited.
        const int limit = index.data(TableModel::TextLimitRole).toInt();
        if (limit > 0) line->setMaxLength(limit);
      }
      break;
  }
  if (editor) {
    // These properties let eventFilter find the edited cell, so editor keys go through
    // swallowsKey.
    editor->setProperty("gridRow", index.row());
    editor->setProperty("gridColumn", index.column());
  }
  return editor;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  const QString text = index.data(Qt::EditRole).toString();
  switch (view_->editorKind(index.column())) {
    case GridView::EditorKind::Date: {
      // The grid shows dd.MM.yyyy; the mask takes dd/mm/yy.
      const QStringList parts = text.split(u'.');
      QString masked;
      // For example, "07.03.2024" becomes "07/03/24". Text not in three dot-separated parts with a
      // four-digit year leaves the editor blank.
      if (parts.size() == 3 && parts[2].size() == 4) masked = parts[0] + u'/' + parts[1] + u'/' + parts[2].right(2);
      static_cast<QLineEdit*>(editor)->setText(masked);
      return;
    }
    case GridView::EditorKind::PickList:
      static_cast<QComboBox*>(editor)->setCurrentText(text);
      return;
    case GridView::EditorKind::Line:
      QStyledItemDelegate::setEditorData(editor, index);
      return;
  }
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  switch (view_->editorKind(index.column())) {
    case GridView::EditorKind::Date: {
      QString text = static_cast<QLineEdit*>(editor)->text();
      bool anyDigit = false;
      for (QChar c : text) anyDigit = anyDigit || c.isDigit();
      // The mask's separators always leave text behind, so a value without digits is sent as empty
      // and clears the date.
      if (!anyDigit) text.clear();  // an untouched mask means no date
      model->setData(index, text, Qt::EditRole);
      return;
    }
    case GridView::EditorKind::PickList:
      model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
      return;
    case GridView::EditorKind::Line:
      QStyledItemDelegate::setModelData(editor, model, index);
      return;
  }
}

bool GridDelegate::eventFilter(QObject* object, QEvent* event) {
  // Only editors carrying the row and column properties are filtered. Swallowed keys never reach
  // the editor.
  if (event->type() == QEvent::KeyPress && view_->model()) {
    const QVariant row = object->property("gridRow");
    const QVariant column = object->property("gridColumn");
    if (row.isValid() && column.isValid()) {
      const QModelIndex index = view_->model()->index(row.toInt(), column.toInt());
      if (view_->swallowsKey(index, *static_cast<QKeyEvent*>(event))) return true;
    }
  }
  return QStyledItemDelegate::eventFilter(object, event);
}

// ------------------------------------------------------------ cell drawing

QPixmap rotationIcon(int rotation) {
  // Draws a 16x16 icon on a transparent background with a shared blue pane colour.
  QPixmap icon(16, 16);
  icon.fill(Qt::transparent);
  QPainter p(&icon);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor pane(70, 110, 170);
  p.setPen(QPen(pane, 1));
  p.setBrush(QColor(200, 220, 245));
  switch (rotation) {
    case 1: {  // an upright pane and an arrow turning it
      p.drawRect(QRectF(2.5, 4.5, 6, 10));
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(QColor(0, 140, 0), 1.6));
      // Arc angles are in sixteenths of a degree; this arc is the upper half, from 0 to 180
      // degrees.
      p.drawArc(QRectF(7, 1.5, 7.5, 9), 0 * 16, 180 * 16);
      p.setBrush(QColor(0, 140, 0));
      p.setPen(Qt::NoPen);
      p.drawPolygon(QPolygonF({QPointF(11.8, 6), QPointF(16, 6), QPointF(14, 9.5)}));
      break;
    }
    case 2: {  // two panes turning together
      p.drawRect(QRectF(1.5, 5.5, 5, 9));
      p.drawRect(QRectF(7.5, 5.5, 5, 9));
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(QColor(200, 120, 0), 1.6));
      p.drawArc(QRectF(3, 0.8, 10, 8), 0 * 16, 180 * 16);
      p.setBrush(QColor(200, 120, 0));
      p.setPen(Qt::NoPen);
      p.drawPolygon(QPolygonF({QPointF(11, 4.8), QPointF(15.5, 4.8), QPointF(13.2, 8.3)}));
      break;
    }
    // Rotation 0 and any value other than 1 or 2 draw the crossed-out pane.
    default: {  // a pane held still: crossed out turning
      p.drawRect(QRectF(4.5, 2.5, 7, 11));
      p.setPen(QPen(QColor(200, 0, 0), 1.8));
      p.drawLine(QPointF(2, 14), QPointF(14, 2));
      break;
    }
  }
  return icon;
}

// Draws a 17x16 square with a 2-pixel navy edge for each set bit: 1 left, 2 top, 4 right, 8
// bottom. A mask of 5 draws the left and right edges, and 0 draws just the green square.
void paintTrimSquare(QPainter* painter, QPoint at, int mask) {
  constexpr int w = 17;
  constexpr int h = 16;
  constexpr int line = 2;
  const QColor navy(0, 0, 128);
  painter->fillRect(QRect(at, QSize(w, h)), QColor(192, 220, 192));
  if (mask & 1) painter->fillRect(QRect(at.x(), at.y(), line, h), navy);
  if (mask & 2) painter->fillRect(QRect(at.x(), at.y(), w, line), navy);
  if (mask & 4) painter->fillRect(QRect(at.x() + w - line, at.y(), line, h), navy);
  if (mask & 8) painter->fillRect(QRect(at.x(), at.y() + h - line, w, line), navy);
}

void paintMaterialCell(QPainter* painter, const QRect& cell, const QPixmap& picture, const QString& name,
                       const QColor& textColor) {
  painter->fillRect(cell, Qt::white);
  // The picture is a square inset by 2 pixels, so a 22-pixel-high cell gets an 18-pixel picture. A
  // null picture or a cell too short for one is skipped.
  const int side = cell.height() - 4;
  if (side > 0 && !picture.isNull()) {
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawPixmap(QRect(cell.left() + 2, cell.top() + 2, side, side), picture);
  }
  painter->setPen(textColor);
  // The name starts 30 pixels in, past the picture, and is shortened with an ellipsis when it does
  // not fit.
  const QRect textRect = cell.adjusted(30, 0, 0, 0);
  painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                    painter->fontMetrics().elidedText(name, Qt::ElideRight, textRect.width()));
}
