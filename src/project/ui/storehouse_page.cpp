#include "project/ui/storehouse_page.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QScopedValueRollback>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

#include "app/app_session.h"
#include "app/text_table.h"
#include "project/table_boxes.h"
#include "project/table_fields.h"
#include "app/ui/ask_box.h"
#include "project/ui/image_convert.h"

namespace StoreField = tesselo::StoreField;
using tesselo::TextId;

namespace {

constexpr int kDefaultListWidth = 250;

// Grid column -> rxMat field.
constexpr int kFieldOfColumn[StorehousePage::ColumnCount] = {StoreField::NC, StoreField::X, StoreField::Y,
                                                            StoreField::Q,  StoreField::QM, StoreField::N};

bool refusesMinus(int column) {
  return column == StorehousePage::ColX || column == StorehousePage::ColY || column == StorehousePage::ColQ ||
         column == StorehousePage::ColQM;
}

bool isMinusKey(const QKeyEvent* key) { return key->key() == Qt::Key_Minus || key->text() == "-"; }

QString qs(const std::string& text) { return QString::fromStdString(text); }

QPixmap pictureToPixmap(const tesselo::Image& image) { return QPixmap::fromImage(toQImage(image)); }

// The cell editor swallows the minus key in the length and quantity columns.
class StoreDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (editor) editor->setProperty("storeColumn", index.column());
    return editor;
  }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && refusesMinus(object->property("storeColumn").toInt()) &&
        isMinusKey(static_cast<QKeyEvent*>(event)))
      return true;
    return QStyledItemDelegate::eventFilter(object, event);
  }
};

// The grid's own keys: Enter and Insert add a row, Delete deletes the marked
// rows; typing a minus into a length or quantity cell does nothing.
class StoreGrid : public QTableWidget {
 public:
  using QTableWidget::QTableWidget;
  std::function<void()> onAppend;
  std::function<void()> onDelete;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (state() != EditingState) {
      switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Insert:
          if (onAppend) onAppend();
          return;
        case Qt::Key_Delete:
          if (onDelete) onDelete();
          return;
        default:
          if (isMinusKey(event) && refusesMinus(currentColumn())) return;
      }
    }
    QTableWidget::keyPressEvent(event);
  }
};

}  // namespace

StorehousePage::StorehousePage(tesselo::AppSession& session, QWidget* parent)
    : QWidget(parent), session_(session), splitter_(new QSplitter(Qt::Horizontal, this)) {
  setObjectName("storehousePage");
  language_ = tesselo::languageFromNumber(session_.options.language);

  list_ = new QListWidget(splitter_);
  list_->setObjectName("storehouseMaterials");
  list_->setIconSize(QSize(32, 32));
  list_->setSelectionMode(QAbstractItemView::SingleSelection);

  auto* right = new QWidget(splitter_);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  auto* toolbar = new QToolBar(right);
  toolbar->setObjectName("storehouseToolbar");
  toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);

  auto* sortMenu = new QMenu(this);
  for (int i = 0; i < 4; ++i) {
    sortActions_[i] = sortMenu->addAction(QString());
    const auto key = static_cast<tesselo::StoreSort>(i);
    connect(sortActions_[i], &QAction::triggered, this, [this, key] { sortBy(key); });
  }
  sortButton_ = new QToolButton(toolbar);
  sortButton_->setMenu(sortMenu);
  sortButton_->setPopupMode(QToolButton::InstantPopup);
  toolbar->addWidget(sortButton_);

  auto* actionMenu = new QMenu(this);
  selectAllAction_ = actionMenu->addAction(QString(), this, &StorehousePage::selectAll);
  deleteAction_ = actionMenu->addAction(QString(), this, &StorehousePage::deleteMarked);
  clearAction_ = actionMenu->addAction(QString(), this, &StorehousePage::clearMaterial);
  actionButton_ = new QToolButton(toolbar);
  actionButton_->setMenu(actionMenu);
  actionButton_->setPopupMode(QToolButton::InstantPopup);
  toolbar->addWidget(actionButton_);

  moveAction_ = toolbar->addAction(QString(), this, &StorehousePage::moveToSheets);
  connect(sortMenu, &QMenu::aboutToShow, this, &StorehousePage::updateEnabling);
  connect(actionMenu, &QMenu::aboutToShow, this, &StorehousePage::updateEnabling);

  auto* grid = new StoreGrid(0, ColumnCount, right);
  grid_ = grid;
  grid_->setObjectName("storehouseGrid");
  grid_->setItemDelegate(new StoreDelegate(grid_));
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  grid_->setIconSize(QSize(32, 32));
  grid_->verticalHeader()->setVisible(false);
  grid_->verticalHeader()->setDefaultSectionSize(36);
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->setColumnWidth(ColNC, 80);
  grid->onAppend = [this] { appendRow(); };
  grid->onDelete = [this] { deleteMarked(); };

  rightLayout->addWidget(toolbar);
  rightLayout->addWidget(grid_);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(splitter_);
  splitter_->setStretchFactor(1, 1);
  const int width = session_.options.storehouseListWidth > 0 ? session_.options.storehouseListWidth : kDefaultListWidth;
  splitter_->setSizes({width, 800});
  connect(splitter_, &QSplitter::splitterMoved, this,
          [this](int, int) { session_.options.storehouseListWidth = splitter_->sizes().value(0); });

  connect(list_, &QListWidget::currentRowChanged, this, &StorehousePage::materialChosen);
  connect(grid_, &QTableWidget::cellChanged, this, &StorehousePage::cellEdited);
  connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int, int previousRow, int) {
    if (filling_ || row < 0 || row == previousRow) return;
    session_.tables.rxMat.moveTo(row);
  });
  connect(grid_, &QTableWidget::itemSelectionChanged, this, &StorehousePage::marksFromSelection);

  // Rows that change behind the page's back (offcuts stored from the diagrams,
  // a clipboard paste) show at the next turn of the event loop.
  observer_ = session_.tables.rxMat.addObserver([this](tesselo::Table::Change change, int) {
    if (change == tesselo::Table::Change::Reset && !filling_ && !acting_)
      QTimer::singleShot(0, this, &StorehousePage::refreshGrid);
  });

  applyLanguage(language_);
  refresh();
}

StorehousePage::~StorehousePage() { session_.tables.rxMat.removeObserver(observer_); }

void StorehousePage::applyLanguage(tesselo::Language language) {
  language_ = language;
  auto t = [language](TextId id) { return qs(tesselo::text(id, language)); };
  sortButton_->setText(t(TextId::SortBy));
  const TextId sorts[4] = {TextId::SortByLength, TextId::SortByHeight, TextId::SortByQuantity, TextId::SortByOffcutName};
  for (int i = 0; i < 4; ++i) sortActions_[i]->setText(t(sorts[i]));
  actionButton_->setText(t(TextId::MainActions));
  selectAllAction_->setText(t(TextId::SelectAll));
  deleteAction_->setText(t(TextId::DeleteSelectedRows));
  clearAction_->setText(t(TextId::ClearStorehouseMaterial));
  moveAction_->setText(t(TextId::MoveToTableOfSheets));
  grid_->setHorizontalHeaderLabels({t(TextId::NumberSign), t(TextId::Length), t(TextId::Height), t(TextId::Quantity),
                                    t(TextId::QuantityToLoad), t(TextId::Notes)});
}

void StorehousePage::showPage() {
  const QScopedValueRollback<bool> acting(acting_, true);
  session_.tables.showStorehouse();
  refresh();
}

void StorehousePage::refresh() {
  fillMaterialList();
  refreshGrid();
}

void StorehousePage::fillMaterialList() {
  const auto& tables = session_.tables;
  filling_ = true;
  list_->clear();
  const int count = static_cast<int>(tables.materialCaptions.size());
  for (int i = 0; i < count; ++i) {
    auto* item = new QListWidgetItem(qs(tables.materialCaptions[static_cast<std::size_t>(i)]), list_);
    if (i < tables.materialCount()) item->setIcon(QIcon(pictureToPixmap(tables.materials().at(i).picture32)));
  }
  list_->setCurrentRow(tables.selectedStoreMaterial >= 0 && tables.selectedStoreMaterial < count
                           ? tables.selectedStoreMaterial
                           : -1);
  filling_ = false;
}

void StorehousePage::refreshGrid() {
  const tesselo::Table& store = session_.tables.rxMat;
  const int selected = session_.tables.selectedStoreMaterial;
  QIcon picture;
  if (selected >= 0 && selected < session_.tables.materialCount())
    picture = QIcon(pictureToPixmap(session_.tables.materials().at(selected).picture32));

  filling_ = true;
  grid_->clearSelection();
  grid_->setRowCount(store.rowCount());
  for (int r = 0; r < store.rowCount(); ++r) {
    for (int c = 0; c < ColumnCount; ++c) {
      auto* item = new QTableWidgetItem(qs(store.displayText(r, kFieldOfColumn[c])));
      if (c == ColNC) {
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        item->setIcon(picture);
      } else if (c != ColN) {
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      }
      grid_->setItem(r, c, item);
    }
  }
  if (store.recNo() >= 0) grid_->setCurrentCell(store.recNo(), std::max(grid_->currentColumn(), int{ColX}),
                                                QItemSelectionModel::NoUpdate);
  for (int r = 0; r < store.rowCount(); ++r)
    if (store.isMarked(store.rowAt(r).id))
      grid_->selectionModel()->select(grid_->model()->index(r, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
  filling_ = false;
  updateEnabling();
}

void StorehousePage::showRow(int position) {
  const tesselo::Table& store = session_.tables.rxMat;
  if (position < 0 || position >= store.rowCount() || position >= grid_->rowCount()) return;
  filling_ = true;
  for (int c = 0; c < ColumnCount; ++c)
    if (auto* item = grid_->item(position, c)) item->setText(qs(store.displayText(position, kFieldOfColumn[c])));
  filling_ = false;
}

void StorehousePage::materialChosen(int row) {
  const QScopedValueRollback<bool> acting(acting_, true);
  if (filling_) return;
  session_.tables.selectStoreMaterial(row);
  refreshGrid();
}

void StorehousePage::cellEdited(int row, int column) {
  const QScopedValueRollback<bool> acting(acting_, true);
  if (filling_ || column == ColNC) return;
  tesselo::Table& store = session_.tables.rxMat;
  if (row >= store.rowCount()) return;
  if (store.recNo() != row) store.moveTo(row);
  else if (store.isEditing()) store.post();
  const std::string text = grid_->item(row, column)->text().toStdString();
  if (store.setText(kFieldOfColumn[column], text)) store.post();
  // Text that is not a number leaves the stored value as it was: the cell shows it again.
  showRow(row);
  updateEnabling();
}

void StorehousePage::marksFromSelection() {
  if (filling_) return;
  tesselo::Table& store = session_.tables.rxMat;
  store.clearMarks();
  for (const QModelIndex& index : grid_->selectionModel()->selectedRows())
    if (index.row() < store.rowCount()) store.setMarked(store.rowAt(index.row()).id, true);
}

void StorehousePage::updateEnabling() {
  const auto& tables = session_.tables;
  using tesselo::TableCommand;
  for (int i = 0; i < 3; ++i) sortActions_[i]->setEnabled(tesselo::commandEnabled(tables, TableCommand::StoreSortByValue));
  sortActions_[3]->setEnabled(tesselo::commandEnabled(tables, TableCommand::StoreSortByName));
  selectAllAction_->setEnabled(tesselo::commandEnabled(tables, TableCommand::StoreMarkAll));
  deleteAction_->setEnabled(tesselo::commandEnabled(tables, TableCommand::StoreDelete));
  clearAction_->setEnabled(tesselo::commandEnabled(tables, TableCommand::StoreClearMaterial));
  moveAction_->setEnabled(tesselo::commandEnabled(tables, TableCommand::StoreToSheets));
}

bool StorehousePage::ask(const std::string& question) { return ask_ ? ask_(question) : askBox(this)(question); }

void StorehousePage::sortBy(tesselo::StoreSort key) {
  const QScopedValueRollback<bool> acting(acting_, true);
  tesselo::sortStorehouse(session_.tables, key);
  refreshGrid();
}

void StorehousePage::selectAll() {
  const QScopedValueRollback<bool> acting(acting_, true);
  tesselo::markAll(session_.tables.rxMat);
  refreshGrid();
  grid_->setFocus();
}

void StorehousePage::deleteMarked() {
  const QScopedValueRollback<bool> acting(acting_, true);
  if (grid_->indexWidget(grid_->currentIndex()) != nullptr || grid_->isPersistentEditorOpen(grid_->currentIndex())) return;
  tesselo::deleteMarkedStoreRows(session_.tables, [this](const std::string& q) { return ask(q); });
  refreshGrid();
  grid_->setFocus();
}

void StorehousePage::clearMaterial() {
  const QScopedValueRollback<bool> acting(acting_, true);
  tesselo::clearStoreMaterial(session_.tables, [this](const std::string& q) { return ask(q); });
  refreshGrid();
  grid_->setFocus();
}

void StorehousePage::moveToSheets() {
  const QScopedValueRollback<bool> acting(acting_, true);
  const auto result = tesselo::moveStoreToSheets(session_.tables, [this](const std::string& q) { return ask(q); });
  refreshGrid();
  if (result.moved > 0) emit sheetsChanged();
}

void StorehousePage::appendRow() {
  const QScopedValueRollback<bool> acting(acting_, true);
  tesselo::Table& store = session_.tables.rxMat;
  // Refused while no material is selected.
  if (!store.append()) return;
  store.post();
  refreshGrid();
  const int row = store.recNo();
  grid_->setCurrentCell(row, ColX);
  grid_->editItem(grid_->item(row, ColX));
}
