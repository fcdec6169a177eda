/*
 * A page that pairs a list of materials with a grid of the storehouse rows of the chosen material.
 * The session's tables hold all the data, and each command is a core call followed by refreshGrid.
 * Choosing a material in the list selects it in the tables and resyncs the grid. fillMaterialList
 * rebuilds the list and the material pictures that the number cells draw, and filling_ stops that
 * rebuild from changing the selection. Command enabling is worked out again after each refresh, as
 * either menu opens and on any table change.
 */
#include "project/ui/storehouse_page.h"

#include "base/messages.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/app_session.h"
#include "base/text_table.h"
#include "app/ui/ask_box.h"
#include "app/ui/qt_text.h"
#include "project/table_boxes.h"
#include "project/table_fields.h"
#include "project/ui/grid_view.h"
#include "project/ui/image_convert.h"
#include "project/ui/table_model.h"
#include "output/ui/storehouse_print.h"

namespace StoreField = tesselo::StoreField;
using tesselo::Table;
using tesselo::TextId;

namespace {

// The list width used while the options hold no positive width.
constexpr int kDefaultListWidth = 250;

// Shorthand for the column titles below.
const tesselo::BiText& t(TextId id) { return tesselo::text(id); }

// In the order of StorehousePage::Column. The number is the table's own
// (renumbered over the shown rows), so it is not typed.
std::vector<GridColumn> storeColumns() {
  return {
      {StoreField::NC, t(TextId::NumberSign), false, false},    {StoreField::X, t(TextId::Length), true, false},
      {StoreField::Y, t(TextId::Height), true, false},          {StoreField::Q, t(TextId::Quantity), true, false},
      {StoreField::QM, t(TextId::QuantityToLoad), true, false}, {StoreField::N, t(TextId::Notes), true, false},
  };
}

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
  // One action per StoreSort value 0 to 3, each capturing its own key. applyLanguage and
  // updateEnabling index the same four slots, with slot 3 the name sort.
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
  // The list prints straight to the printer the dialog chooses; the preview
  // serves where no printer is set up.
  print_ = new StorehousePrint(session_, this);
  printAction_ = toolbar->addAction(QString(), print_, &StorehousePrint::print);
  printAction_->setObjectName("storehousePrint");
  previewAction_ = toolbar->addAction(QString(), print_, &StorehousePrint::preview);
  previewAction_->setObjectName("storehousePreview");
  // The actions get their enabled state again as a menu opens, so they match the tables even after
  // changes made elsewhere.
  connect(sortMenu, &QMenu::aboutToShow, this, &StorehousePage::updateEnabling);
  connect(actionMenu, &QMenu::aboutToShow, this, &StorehousePage::updateEnabling);

  model_ = new TableModel(session_.tables.storehouseTable, storeColumns(), this);
  // The number cell carries the picture of its row's material (the shown rows
  // are all of the chosen one).
  model_->setDecoration(ColNC, [this](int row) { return materialPicture(row); });
  // Typed text the model refuses is reported in the status panel.
  model_->setRefusalHandler([this](const std::string& text) { showRefusedText(text); });

  grid_ = new GridView(right);
  grid_->setObjectName("storehouseGrid");
  // A row is picked for the commands by going to it, and the cursor starts
  // on the length, the first cell that is typed into.
  grid_->setPlainMoveMarksRow(true);
  grid_->setHomeColumn(ColX);
  grid_->setTableModel(model_);
  grid_->setIconSize(QSize(32, 32));
  // Rows 36 pixels high leave room for the 32 x 32 pictures in the number cells.
  grid_->verticalHeader()->setDefaultSectionSize(36);
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->setColumnWidth(ColNC, 80);
  // Length, height and both quantities refuse the minus key, both in the grid and in the cell
  // editor.
  for (int c : {ColX, ColY, ColQ, ColQM}) grid_->setKeyRule(c, GridView::KeyRule::NoMinus);
  // New rows always go to the end of the material's stock.
  grid_->setInsertHandler([this] { appendRow(); });
  // Enter with no cell editor open also appends a row, instead of the view's own Enter.
  grid_->setEnterHandler([this] { appendRow(); });
  // Delete with marked rows and no edit in progress goes through the same path as the menu's
  // delete.
  grid_->setDeleteMarkedHandler([this] { deleteMarked(); });

  rightLayout->addWidget(toolbar);
  rightLayout->addWidget(grid_);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(splitter_);
  splitter_->setStretchFactor(1, 1);
  // The grid side takes all extra space (stretch factor 1). Any mismatch between 250 + 800 and the
  // splitter's actual width is shared in proportion to the two sizes.
  const int width = session_.options.storehouseListWidth > 0 ? session_.options.storehouseListWidth : kDefaultListWidth;
  splitter_->setSizes({width, 800});
  connect(splitter_, &QSplitter::splitterMoved, this,
          [this](int, int) { session_.options.storehouseListWidth = splitter_->sizes().value(0); });

  connect(list_, &QListWidget::currentRowChanged, this, &StorehousePage::materialChosen);
  // Rows added, changed or deleted anywhere (offcuts stored from the diagrams,
  // a clipboard paste, the data page) are in the grid already; what the
  // commands may do depends on them.
  connect(model_, &TableModel::tableChanged, this, &StorehousePage::updateEnabling);

  applyLanguage(language_);
  refresh();
}

StorehousePage::~StorehousePage() = default;

void StorehousePage::applyLanguage(tesselo::Language language) {
  language_ = language;
  auto text = [language](TextId id) { return qs(tesselo::text(id, language)); };
  sortButton_->setText(text(TextId::SortBy));
  const TextId sorts[4] = {TextId::SortByLength, TextId::SortByHeight, TextId::SortByQuantity,
                           TextId::SortByOffcutName};
  // The texts follow the StoreSort order used in the constructor, so index 3 is the offcut-name
  // sort.
  for (int i = 0; i < 4; ++i) sortActions_[i]->setText(text(sorts[i]));
  actionButton_->setText(text(TextId::MainActions));
  selectAllAction_->setText(text(TextId::SelectAll));
  deleteAction_->setText(text(TextId::DeleteSelectedRows));
  clearAction_->setText(text(TextId::ClearStorehouseMaterial));
  moveAction_->setText(text(TextId::MoveToTableOfSheets));
  printAction_->setText(text(TextId::Print));
  previewAction_->setText(qs(tesselo::inplace::PreviewStorehouseList, language));
  print_->applyLanguage(language);
  model_->applyLanguage(language);
}

void StorehousePage::showPage() {
  // The tables are told first, so refresh reads them as they stand after showStorehouse.
  session_.tables.showStorehouse();
  refresh();
}

void StorehousePage::refresh() {
  fillMaterialList();
  refreshGrid();
}

void StorehousePage::fillMaterialList() {
  const auto& tables = session_.tables;
  // Clearing and refilling the list changes its current row, and each change fires materialChosen.
  // With filling_ set, materialChosen returns at once, so the rebuild never alters the tables'
  // selected material.
  filling_ = true;
  pictures_.clear();
  for (int i = 0; i < tables.materialCount(); ++i)
    pictures_.emplace_back(QPixmap::fromImage(toQImage(tables.materials().at(i).picture32)));
  list_->clear();
  const int count = static_cast<int>(tables.materialCaptions.size());
  for (int i = 0; i < count; ++i) {
    auto* item = new QListWidgetItem(qs(tables.materialCaptions[static_cast<std::size_t>(i)]), list_);
    // Captions beyond the pictures read get no icon. For example, five captions and four materials
    // leave the fifth without one.
    if (i < static_cast<int>(pictures_.size())) item->setIcon(pictures_[static_cast<std::size_t>(i)]);
  }
  // A selection out of range, such as -1 or one equal to count, leaves the list with no current
  // row.
  list_->setCurrentRow(
      tables.selectedStoreMaterial >= 0 && tables.selectedStoreMaterial < count ? tables.selectedStoreMaterial : -1);
  filling_ = false;
  // The number cells draw the pictures just read.
  grid_->viewport()->update();
}

QVariant StorehousePage::materialPicture(int row) const {
  const Table& store = session_.tables.storehouseTable;
  if (row < 0 || row >= store.rowCount()) return {};
  // The row's Num field selects the picture. With three pictures, Num 2 gives pictures_[2], while
  // Num 3 or a negative Num gives an empty value and so no icon.
  const auto material = Table::toInt(store.rowAt(row).values.at(static_cast<std::size_t>(StoreField::Num)));
  if (material < 0 || material >= static_cast<std::int64_t>(pictures_.size())) return {};
  return QVariant::fromValue(pictures_[static_cast<std::size_t>(material)]);
}

void StorehousePage::refreshGrid() {
  // Called after every command: the grid takes the cursor, the marks and the hidden columns from
  // the table, then the actions are enabled for the new state.
  grid_->syncFromTable();
  updateEnabling();
}

void StorehousePage::materialChosen(int row) {
  if (filling_) return;
  session_.tables.selectStoreMaterial(row);
  refreshGrid();
}

void StorehousePage::showRefusedText(const std::string& text) {
  // The cell shows the stored value again; the message says why.
  session_.status.showStatus(tesselo::messages::refusedTyping(text, language_), tesselo::StatusKind::Error, 20);
}

void StorehousePage::updateEnabling() {
  const auto& tables = session_.tables;
  using tesselo::TableCommand;
  // The three value sorts (length, height, quantity) share one command check; the name sort has
  // its own.
  for (int i = 0; i < 3; ++i)
    sortActions_[i]->setEnabled(tesselo::commandEnabled(tables, TableCommand::StoreSortByValue));
  sortActions_[3]->setEnabled(tesselo::commandEnabled(tables, TableCommand::StoreSortByName));
  selectAllAction_->setEnabled(tesselo::commandEnabled(tables, TableCommand::StoreMarkAll));
  deleteAction_->setEnabled(tesselo::commandEnabled(tables, TableCommand::StoreDelete));
  clearAction_->setEnabled(tesselo::commandEnabled(tables, TableCommand::StoreClearMaterial));
  moveAction_->setEnabled(tesselo::commandEnabled(tables, TableCommand::StoreToSheets));
  // The list is printed only while the chosen material has rows.
  printAction_->setEnabled(tesselo::commandEnabled(tables, TableCommand::StoreToSheets));
  // The preview is enabled exactly when printing is.
  previewAction_->setEnabled(printAction_->isEnabled());
}

// When ask_ is set it answers the core's questions; otherwise an ask box over this page asks the
// user.
bool StorehousePage::ask(const std::string& question) { return ask_ ? ask_(question) : askBox(this)(question); }

void StorehousePage::sortBy(tesselo::StoreSort key) {
  tesselo::sortStorehouse(session_.tables, key);
  refreshGrid();
}

void StorehousePage::selectAll() {
  tesselo::markAll(session_.tables.storehouseTable);
  refreshGrid();
  // The focus goes back to the grid after a menu command, so the keyboard works there at once.
  grid_->setFocus();
}

void StorehousePage::deleteMarked() {
  // Delete inside a cell being typed into deletes text, not rows.
  if (grid_->isEditingCell()) return;
  // Any question the core raises before deleting goes through ask.
  tesselo::deleteMarkedStoreRows(session_.tables, [this](const std::string& q) { return ask(q); });
  refreshGrid();
  grid_->setFocus();
}

void StorehousePage::clearMaterial() {
  tesselo::clearStoreMaterial(session_.tables, [this](const std::string& q) { return ask(q); });
  refreshGrid();
  grid_->setFocus();
}

void StorehousePage::moveToSheets() {
  const auto result = tesselo::moveStoreToSheets(session_.tables, [this](const std::string& q) { return ask(q); });
  refreshGrid();
  // Listeners of sheetsChanged hear of the move only when at least one row was moved.
  if (result.moved > 0) emit sheetsChanged();
}

void StorehousePage::appendRow() {
  tesselo::Table& store = session_.tables.storehouseTable;
  // Refused while no material is selected.
  if (!store.append()) return;
  // The row is posted and the grid synced before editFirstEditableCell. That call uses the table's
  // current row, which the grid must already show.
  store.post();
  refreshGrid();
  grid_->editFirstEditableCell();  // the length
}
