/*
 * Shows the session's saved-offcut table in a read-only grid on a group box that floats over the
 * diagram area, with one drop-down button for saving the shown layout's marked offcuts, deleting
 * selected or all rows, and sorting. The grid reads the table through a TableModel; the commands
 * pass the work to core functions that change that table and ask their questions through ask_.
 * Each time the menu opens, updateEnabling asks the core which commands apply to the shown history
 * entry, or to an empty entry when there is none. The material column is painted by hand with a
 * picture and the material's current name.
 */
#include "layout/ui/saved_offcut_panel.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QSize>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/app_session.h"
#include "base/text_table.h"
#include "app/ui/ask_box.h"
#include "app/ui/qt_text.h"
#include "project/table_fields.h"
#include "project/ui/grid_view.h"
#include "project/ui/image_convert.h"
#include "project/ui/table_model.h"

using tesselo::SavedOffcutCommand;
using tesselo::SavedOffcutSort;
using tesselo::Table;
using tesselo::TextId;
namespace SavedOffcutField = tesselo::SavedOffcutField;
namespace texts = tesselo::offcut_texts;

namespace {

// The rows come from the commands only, so no cell is typed into.
std::vector<GridColumn> savedOffcutColumns() {
  return {
      {SavedOffcutField::NC, tesselo::text(TextId::NumberSign), false, false},
      {SavedOffcutField::Num, tesselo::text(TextId::MenuMaterial), false, false},
      {SavedOffcutField::X, tesselo::text(TextId::Length), false, false},
      {SavedOffcutField::Y, tesselo::text(TextId::Height), false, false},
      {SavedOffcutField::Q, texts::kQuantityColumn, false, false},
      {SavedOffcutField::Note, tesselo::text(TextId::Notes), false, false},
  };
}

// The panel's size over a diagram area large enough for it.
constexpr QSize kPanelSize(560, 280);

// The order of the sort submenu: sortActions_[i] belongs to kSorts[i], and both applyLanguage and
// sortAction rely on that pairing.
constexpr SavedOffcutSort kSorts[4] = {SavedOffcutSort::Material, SavedOffcutSort::Length, SavedOffcutSort::Height,
                                       SavedOffcutSort::Quantity};

// Only Material breaks out of the switch, and any value it does not list also reaches the material
// text at the end.
const tesselo::BiText& sortText(SavedOffcutSort key) {
  switch (key) {
    case SavedOffcutSort::Length:
      return texts::kSortLength;
    case SavedOffcutSort::Height:
      return texts::kSortHeight;
    case SavedOffcutSort::Quantity:
      return texts::kSortQuantity;
    case SavedOffcutSort::Material:
      break;
  }
  return texts::kSortMaterial;
}

}  // namespace

SavedOffcutPanel::SavedOffcutPanel(tesselo::AppSession& session, QWidget* parent)
    : QGroupBox(parent), session_(session) {
  setObjectName("GBSR");
  setAutoFillBackground(true);
  language_ = tesselo::languageFromNumber(session_.options.language);
  ask_ = askBox(this);
  // pictures_ is indexed by material position, the same number the Num column stores, which
  // paintMaterial uses to find a row's picture.
  for (const tesselo::Material& m : session_.materials.materials()) {
    // The grid picture; a material without one shows its small menu picture.
    const tesselo::Image& picture = m.picture32.isNull() ? m.picture16 : m.picture32;
    pictures_.push_back(QPixmap::fromImage(toQImage(picture)));
  }

  actionButton_ = new QToolButton(this);
  actionButton_->setObjectName("savedOffcutActions");
  actionButton_->setPopupMode(QToolButton::InstantPopup);
  actionMenu_ = new QMenu(actionButton_);
  actionButton_->setMenu(actionMenu_);
  // The action texts start empty; applyLanguage at the end of the constructor fills every one of
  // them.
  saveMarked_ = actionMenu_->addAction(QString(), this, &SavedOffcutPanel::saveMarkedOffcuts);
  deleteSelected_ = actionMenu_->addAction(QString(), this, &SavedOffcutPanel::deleteSelectedRows);
  deleteAll_ = actionMenu_->addAction(QString(), this, &SavedOffcutPanel::deleteAllSavedOffcuts);
  sortMenu_ = new QMenu(actionMenu_);
  actionMenu_->addMenu(sortMenu_);
  for (int i = 0; i < 4; ++i) {
    const SavedOffcutSort key = kSorts[i];
    // The key is captured by value, so each action sorts by its own key and not by the last one in
    // the loop.
    sortActions_[i] = sortMenu_->addAction(QString(), this, [this, key] { sortBy(key); });
  }
  actionMenu_->addSeparator();
  // Cancel only hides the panel and leaves the table as it is.
  cancel_ = actionMenu_->addAction(QString(), this, &QWidget::hide);
  // Enabling is worked out again each time the menu is about to open, so it follows the shown
  // entry and the table without watching them for changes.
  connect(actionMenu_, &QMenu::aboutToShow, this, &SavedOffcutPanel::updateEnabling);

  model_ = new TableModel(session_.tables.savedOffcutTable, savedOffcutColumns(), this);
  grid_ = new GridView(this);
  grid_->setObjectName("GSR");
  grid_->setTableModel(model_);
  // With no edit triggers, and Insert stopped in eventFilter, rows change only through the
  // commands.
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The material column is drawn by paintMaterial, which turns the stored material number into a
  // picture and a name.
  grid_->setCellPainter(ColMaterial, [this](QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) {
    paintMaterial(p, o, i);
    return true;
  });
  // The grid's delete key takes the same path as the menu command, with its empty-table check and
  // its question.
  grid_->setDeleteMarkedHandler([this] { deleteSelectedRows(); });
  // The filter lets eventFilter see the grid's key presses before the grid handles them.
  grid_->installEventFilter(this);
  // Widths follow the column order number, material, length, height, quantity and notes; the last
  // column then stretches to fill the grid.
  const int widths[ColumnCount] = {36, 140, 64, 64, 60, 120};
  for (int c = 0; c < ColumnCount; ++c) grid_->setColumnWidth(c, widths[c]);
  grid_->horizontalHeader()->setStretchLastSection(true);

  // The panel floats over the diagrams: a button in plain sight puts it away.
  closeButton_ = new QToolButton(this);
  closeButton_->setObjectName("savedOffcutClose");
  closeButton_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
  closeButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  connect(closeButton_, &QToolButton::clicked, this, &QWidget::hide);

  auto* bar = new QHBoxLayout;
  bar->addWidget(actionButton_);
  bar->addStretch(1);
  bar->addWidget(closeButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(grid_, 1);

  resize(kPanelSize);
  // The panel starts hidden; showCentred later sizes and places it over its parent.
  hide();
  applyLanguage(language_);
}

SavedOffcutPanel::~SavedOffcutPanel() = default;

void SavedOffcutPanel::showCentred() {
  if (QWidget* over = parentWidget()) {
    // A panel larger than the diagram area keeps to it, so its menu stays in reach.
    resize(kPanelSize.boundedTo(over->size()));
    // An 800 x 500 area centres a 560 x 280 panel at (120, 110); a 400 x 200 area first shrinks
    // the panel to 400 x 200 and places it at (0, 0). The max keeps the corner from going
    // negative.
    move(std::max(0, (over->width() - width()) / 2), std::max(0, (over->height() - height()) / 2));
  }
  show();
  // raise puts the panel above sibling widgets under the same parent, so it is not covered.
  raise();
}

void SavedOffcutPanel::applyLanguage(tesselo::Language language) {
  // Only Russian and English texts exist here; any other language shows English.
  language_ = language == tesselo::Language::Russian ? tesselo::Language::Russian : tesselo::Language::English;
  setTitle(qs(texts::kSavedPanel, language_));
  model_->applyLanguage(language_);
  actionButton_->setText(qs(texts::kMainActions, language_));
  saveMarked_->setText(qs(texts::kSaveMarked, language_));
  deleteSelected_->setText(qs(tesselo::table_texts::kDeleteSelectedRows, language_));
  deleteAll_->setText(qs(texts::kDeleteAllSaved, language_));
  sortMenu_->setTitle(qs(texts::kSortBy, language_));
  for (int i = 0; i < 4; ++i) sortActions_[i]->setText(qs(sortText(kSorts[i]), language_));
  cancel_->setText(qs(texts::kCancel, language_));
  closeButton_->setText(qs(tesselo::inplace::Close, language_));
  // The viewport is repainted so the hand-painted cells are redrawn along with the new texts.
  grid_->viewport()->update();
}

// A key that is not in kSorts gives null.
QAction* SavedOffcutPanel::sortAction(SavedOffcutSort key) const {
  for (int i = 0; i < 4; ++i) {
    if (kSorts[i] == key) return sortActions_[i];
  }
  return nullptr;
}

tesselo::HistoryEntry* SavedOffcutPanel::shownEntry() const {
  tesselo::LayoutHistory& history = session_.history;
  // While nextMark is zero or below, the history counts as having no shown entry, and callers get
  // null.
  if (history.nextMark <= 0) return nullptr;
  return &history.shown();
}

void SavedOffcutPanel::updateEnabling() {
  // With no layout, an empty entry is passed in its place, so the core decides enabling the same
  // way in both cases.
  static const tesselo::HistoryEntry noLayout;
  const tesselo::HistoryEntry* entry = shownEntry();
  const tesselo::HistoryEntry& shown = entry != nullptr ? *entry : noLayout;
  const tesselo::ProjectTables& tables = session_.tables;
  auto enabled = [&](SavedOffcutCommand command) { return tesselo::savedOffcutCommandEnabled(shown, tables, command); };
  saveMarked_->setEnabled(enabled(SavedOffcutCommand::SaveMarked));
  deleteSelected_->setEnabled(enabled(SavedOffcutCommand::DeleteSelected));
  deleteAll_->setEnabled(enabled(SavedOffcutCommand::DeleteAll));
  const bool sort = enabled(SavedOffcutCommand::Sort);
  sortMenu_->menuAction()->setEnabled(sort);
  // Every sort action shares the single Sort check with its submenu.
  for (QAction* action : sortActions_) action->setEnabled(sort);
  cancel_->setEnabled(enabled(SavedOffcutCommand::Cancel));
}

void SavedOffcutPanel::saveMarkedOffcuts() {
  tesselo::HistoryEntry* entry = shownEntry();
  // Without marks there is nothing to save, so no question is asked.
  if (entry == nullptr || entry->offcuts.empty()) return;
  // Without a page telling its diagrams, the sheets a page shows for this layout.
  const std::vector<tesselo::SheetRef> diagrams = diagrams_ ? diagrams_() : tesselo::shownSheets(*entry);
  const std::size_t marksBefore = entry->offcuts.size();
  tesselo::saveMarkedOffcuts(*entry, session_.tables, diagrams, ask_);
  // The second question (unmark all) may have been answered No: the marks then stay on the diagrams.
  if (entry->offcuts.size() < marksBefore) emit offcutsUnmarked();
}

void SavedOffcutPanel::deleteSelectedRows() {
  // An empty table returns before the core runs, so no question is asked.
  if (session_.tables.savedOffcutTable.isEmpty()) return;
  tesselo::takeOutSelectedOffcuts(session_.tables, ask_);
}

void SavedOffcutPanel::deleteAllSavedOffcuts() { tesselo::takeOutAllOffcuts(session_.tables, ask_); }

void SavedOffcutPanel::sortBy(SavedOffcutSort key) {
  // Sorting an empty table is skipped in the same way.
  if (session_.tables.savedOffcutTable.isEmpty()) return;
  tesselo::sortSavedOffcuts(session_.tables, key);
}

bool SavedOffcutPanel::eventFilter(QObject* watched, QEvent* event) {
  // The grid would insert an empty row on Insert: a saved offcut only comes from a marked one.
  if (watched == grid_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Insert) {
    // The Insert press is accepted and swallowed, so the grid never sees it; other keys and other
    // objects go on to the base filter.
    event->accept();
    return true;
  }
  return QGroupBox::eventFilter(watched, event);
}

void SavedOffcutPanel::paintMaterial(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
  const QRect cell = option.rect;
  // A marked row keeps its highlight here too, so the rows Delete Selected Rows takes stay visible.
  const bool selected = option.state.testFlag(QStyle::State_Selected);
  painter->save();
  // Rows that are not selected get white here, not the grid's own row colours.
  painter->fillRect(cell, selected ? option.palette.highlight() : QBrush(Qt::white));
  const Table& saved = session_.tables.savedOffcutTable;
  // A row past the end of the table gives -1, so the cell gets only its background and an empty
  // name.
  const std::int64_t num =
      index.row() < saved.rowCount()
          ? Table::toInt(saved.rowAt(index.row()).values.at(static_cast<std::size_t>(SavedOffcutField::Num)))
          : -1;
  QString name;
  // A number that is negative or past the material list also leaves the picture out and the name
  // empty.
  if (num >= 0 && num < static_cast<std::int64_t>(pictures_.size())) {
    const auto n = static_cast<std::size_t>(num);
    const QPixmap& picture = pictures_[n];
    // The picture fills a box as wide as the cell is high, two pixels in from the top, left and bottom.
    const QRect box(QPoint(cell.left() + 2, cell.top() + 2), QPoint(cell.left() + cell.height(), cell.bottom() - 2));
    // A very short cell gives an invalid box, for example 3 pixels high, whose top passes its
    // bottom, and then no picture is drawn.
    if (!picture.isNull() && box.isValid()) {
      painter->setRenderHint(QPainter::SmoothPixmapTransform);
      painter->drawPixmap(box, picture);
    }
    // The name as the material list calls it now (a renamed material shows its new name).
    const std::vector<std::string>& names = session_.tables.materialSelector;
    // Past the end of the selector list, the name comes from the material list instead.
    name = QString::fromStdString(n < names.size() ? names[n] : session_.materials.at(static_cast<int>(n)).name);
  }
  painter->setPen(selected ? option.palette.highlightedText().color() : QColor(Qt::black));
  // The text starts 30 pixels in, which keeps it to the right of the picture box in cells up to 28
  // pixels high.
  const QRect textRect(QPoint(cell.left() + 30, cell.top() + 2), cell.bottomRight());
  painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop,
                    painter->fontMetrics().elidedText(name, Qt::ElideRight, std::max(0, textRect.width())));
  // The painter's state is restored so the pen and the smooth-scaling hint do not carry over to
  // other cells.
  painter->restore();
}
