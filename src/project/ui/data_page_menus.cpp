// The sort and action menus of the sheet and part grids, and the boxes they
// open over the grids: multiplier, trim editor, spacer choice, edge bands.

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/app_session.h"
#include "base/text_table.h"
#include "layout/offcuts.h"
#include "project/table_boxes.h"
#include "project/table_commands.h"
#include "project/ui/data_page.h"
#include "project/ui/edge_band_box.h"
#include "project/ui/grid_view.h"
#include "project/ui/multiplier_box.h"
#include "project/ui/spacer_choice_box.h"
#include "project/ui/trim_editor.h"

namespace {

using tesselo::BiText;
using tesselo::TextId;

// Builds a tool button whose click opens `menu` at once (InstantPopup), with no separate arrow
// part. The new menu is handed back through the reference argument and is parented to the button,
// so it lives as long as the button does.
QToolButton* menuButton(QWidget* parent, QMenu*& menu) {
  auto* button = new QToolButton(parent);
  button->setPopupMode(QToolButton::InstantPopup);
  menu = new QMenu(button);
  button->setMenu(menu);
  return button;
}

// A second toolbar row above a grid, under its selectors, so the selectors
// keep room for the material names.
QHBoxLayout* commandRow(QWidget* box) {
  // Gives back null when the box's layout is not a vertical one; callers then leave their buttons
  // out of any layout. Inserting at index 1 puts the row directly under the box's first item, the
  // selector row.
  auto* column = qobject_cast<QVBoxLayout*>(box->layout());
  if (column == nullptr) return nullptr;
  auto* row = new QHBoxLayout;
  column->insertLayout(1, row);
  return row;
}

}  // namespace

// Needs sheetBox_, partBox_, sheetGrid_ and partGrid_ to exist already, since it places buttons in
// them and sets their cell buttons. Menu texts are applied later by applyTableMenuTexts.
void DataPage::buildTableMenus() {
  tesselo::ProjectTables& tables = session_.tables;
  // Every entry starts with an empty text and is recorded in menuTexts_ with its two-language
  // text. applyTableMenuTexts then writes the text in the current language, and does so again on
  // each language change. The run function is moved into the triggered handler.
  auto add = [this](QMenu* menu, const BiText& text, std::function<void()> run) {
    QAction* action = menu->addAction(QString());
    connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
    menuTexts_.emplace_back(action, text);
    return action;
  };

  sheetSortButton_ = menuButton(sheetBox_, sheetSortMenu_);
  sheetActionButton_ = menuButton(sheetBox_, sheetActionMenu_);
  using tesselo::SheetSort;
  const std::pair<TextId, SheetSort> sheetSorts[] = {{TextId::SortByLength, SheetSort::Length},
                                                     {TextId::SortByHeight, SheetSort::Height},
                                                     {TextId::SortByMaterial, SheetSort::Material},
                                                     {TextId::SortByQuantity, SheetSort::Quantity}};
  // `key = key` copies the enum into the lambda, because a structured binding cannot itself be
  // captured in C++17. Each entry sorts the whole table by its key, using the session's shared
  // sort flags.
  for (const auto& [id, key] : sheetSorts) {
    add(sheetSortMenu_, tesselo::text(id),
        [this, key = key] { tesselo::sortSheets(session_.tables, session_.sortFlags, key); });
  }
  // `tables` is a reference into session_, which outlives the page, so capturing it by reference
  // in the handler stays valid.
  QAction* sheetSelectAll =
      add(sheetActionMenu_, tesselo::text(TextId::SelectAll), [&tables] { tesselo::markAll(tables.sheetTable); });
  QAction* sheetDelete = add(sheetActionMenu_, tesselo::text(TextId::DeleteSelectedRows),
                             [this] { tesselo::deleteMarkedSheets(session_.tables, ask_); });
  add(sheetActionMenu_, tesselo::text(TextId::ClearTable), [this] { tesselo::clearSheets(session_.tables, ask_); });
  sheetActionMenu_->addSeparator();
  // Rows that no longer match the layout are told on the status line by the command itself.
  removeCutMaterial_ = add(sheetActionMenu_, tesselo::offcut_texts::kRemoveCutMaterial,
                           [this] { tesselo::removeCutOutMaterial(session_.tables, session_.history); });
  moveToStorehouse_ = add(sheetActionMenu_, tesselo::offcut_texts::kMoveToStore,
                          [this] { tesselo::moveToStorehouse(session_.tables); });
  // Enabled states are recomputed each time the menu opens rather than tracked. With an empty
  // sheet table, "Select all" and "Delete" are greyed out. Removing cut material is offered only
  // once the history has a mark, that is when nextMark is above 0.
  connect(sheetActionMenu_, &QMenu::aboutToShow, this, [this, &tables, sheetSelectAll, sheetDelete] {
    sheetSelectAll->setEnabled(!tables.sheetTable.isEmpty());
    sheetDelete->setEnabled(!tables.sheetTable.isEmpty());
    removeCutMaterial_->setEnabled(session_.history.nextMark > 0);
  });

  partSortButton_ = menuButton(partBox_, partSortMenu_);
  partActionButton_ = menuButton(partBox_, partActionMenu_);
  using tesselo::PartSort;
  const std::pair<TextId, PartSort> partSorts[] = {{TextId::SortByMaterial, PartSort::Material},
                                                   {TextId::SortByLength, PartSort::Length},
                                                   {TextId::SortByHeight, PartSort::Height},
                                                   {TextId::SortByQuantity, PartSort::Quantity},
                                                   {TextId::SortByRotation, PartSort::Rotation}};
  for (const auto& [id, key] : partSorts) {
    add(partSortMenu_, tesselo::text(id),
        [this, key = key] { tesselo::sortParts(session_.tables, session_.sortFlags, key); });
  }
  partSortMenu_->addSeparator();
  // Sorting by customer and by order number are checkable but not in an action group. The check
  // marks come only from the aboutToShow handler below, which mirrors options.partSortByCustomer,
  // so exactly one of them shows checked.
  QAction* byCustomer = add(partSortMenu_, tesselo::text(TextId::SortByCustomer),
                            [this] { tesselo::sortParts(session_.tables, session_.sortFlags, PartSort::Customer); });
  QAction* byOrder = add(partSortMenu_, tesselo::text(TextId::OrderNo),
                         [this] { tesselo::sortParts(session_.tables, session_.sortFlags, PartSort::OrderNo); });
  for (QAction* radio : {byCustomer, byOrder}) radio->setCheckable(true);
  connect(partSortMenu_, &QMenu::aboutToShow, this, [this, byCustomer, byOrder] {
    byCustomer->setChecked(session_.options.partSortByCustomer);
    byOrder->setChecked(!session_.options.partSortByCustomer);
  });

  QAction* partSelectAll =
      add(partActionMenu_, tesselo::text(TextId::SelectAll), [&tables] { tesselo::markAll(tables.partTable); });
  QAction* partDelete = add(partActionMenu_, tesselo::text(TextId::DeleteSelectedRows),
                            [this] { tesselo::deleteMarkedParts(session_.tables, ask_); });
  add(partActionMenu_, tesselo::text(TextId::ClearTable), [this] { tesselo::clearParts(session_.tables, ask_); });
  // The handler reads multiplier_ when it is triggered, not when it is created. The box made
  // further down is therefore the one it opens.
  QAction* multiply =
      add(partActionMenu_, tesselo::text(TextId::PartsMultiplier), [this] { multiplier_->open(partGrid_); });
  add(partActionMenu_, tesselo::text(TextId::MarkParts), [&tables] { tesselo::markParts(tables); });
  partActionMenu_->addSeparator();
  removeCutParts_ = add(partActionMenu_, tesselo::offcut_texts::kRemoveCutParts,
                        [this] { tesselo::removeCutOutParts(session_.tables, session_.history); });
  // Select all, delete and the multiplier are all disabled while the part table is empty. Removing
  // cut parts follows the same history-mark rule as the sheet menu.
  connect(partActionMenu_, &QMenu::aboutToShow, this, [this, &tables, partSelectAll, partDelete, multiply] {
    for (QAction* a : {partSelectAll, partDelete, multiply}) a->setEnabled(!tables.partTable.isEmpty());
    removeCutParts_->setEnabled(session_.history.nextMark > 0);
  });

  // The four boxes share the project tables and are panels inside the page. They are created after
  // the menu handlers that refer to them, which is fine because those handlers only run once the
  // page is built.
  multiplier_ = new MultiplierBox(tables, this);
  trims_ = new TrimEditor(tables, this);
  spacers_ = new SpacerChoiceBox(tables, this);
  bands_ = new EdgeBandBox(tables, this);

  trimButton_ = new QToolButton(sheetBox_);
  // Opened from the toolbar, the trim editor is placed against the sheet grid as a whole, not
  // against a cell.
  connect(trimButton_, &QToolButton::clicked, this, [this] { trims_->openFromToolbar(sheetGrid_); });
  edgeBandButton_ = new QToolButton(partBox_);
  connect(edgeBandButton_, &QToolButton::clicked, this, [this] { bands_->open(partGrid_); });
  // The trim cell's button opens the trim editor at the pointer, the formula cell's the spacer choice.
  sheetGrid_->setCellButton(SheetPT, [this](const QModelIndex& index, QPoint pointer) {
    // Moving the table's current record first makes the editor act on the row whose button was
    // clicked, even if the grid had another row current.
    session_.tables.sheetTable.moveTo(index.row());
    trims_->openFromCell(sheetGrid_, pointer);
  });
  partGrid_->setCellButton(PartNote, [this](const QModelIndex& index, QPoint pointer) {
    session_.tables.partTable.moveTo(index.row());
    spacers_->open(partGrid_, pointer);
  });

  // If the box's layout is not a vertical one, the buttons stay children of the box without being
  // placed in any row.
  if (QHBoxLayout* row = commandRow(sheetBox_)) {
    row->addWidget(trimButton_);
    row->addWidget(sheetSortButton_);
    row->addWidget(sheetActionButton_);
    row->addStretch(1);
  }
  if (QHBoxLayout* row = commandRow(partBox_)) {
    row->addWidget(edgeBandButton_);
    row->addWidget(partSortButton_);
    row->addWidget(partActionButton_);
    row->addStretch(1);
  }
}

// An invalid index is ignored. Otherwise the clicked row becomes the table's current record, and
// the editor is opened at the centre of the cell's visual rectangle, as if its button had been
// pressed there.
void DataPage::openTrimEditorAtCell(const QModelIndex& index) {
  if (!index.isValid()) return;
  session_.tables.sheetTable.moveTo(index.row());
  trims_->openFromCell(sheetGrid_, sheetGrid_->visualRect(index).center());
}

void DataPage::applyTableMenuTexts() {
  // language_ must already be the new language, since every text is converted through it.
  const auto q = [this](const BiText& t) { return QString::fromStdString(t.in(language_)); };
  // Each recorded menu entry is retitled from its stored two-language text, so entries added after
  // construction need an entry in menuTexts_ to follow language changes.
  for (const auto& [action, text] : menuTexts_) action->setText(q(text));
  sheetSortButton_->setText(q(tesselo::text(TextId::SortBy)));
  partSortButton_->setText(q(tesselo::text(TextId::SortBy)));
  sheetActionButton_->setText(q(tesselo::text(TextId::MainActions)));
  partActionButton_->setText(q(tesselo::text(TextId::MainActions)));
  trimButton_->setText(q(tesselo::box_texts::kTrimTitle));
  // The trim button's tooltip repeats its own text, so it must be set after the text.
  trimButton_->setToolTip(trimButton_->text());
  edgeBandButton_->setText(q(tesselo::text(TextId::BandType)));
  edgeBandButton_->setToolTip(q(tesselo::text(TextId::EdgeBandArrangement)));
  // The four boxes retitle their own labels and fields.
  multiplier_->applyLanguage(language_);
  trims_->applyLanguage(language_);
  spacers_->applyLanguage(language_);
  bands_->applyLanguage(language_);
}
