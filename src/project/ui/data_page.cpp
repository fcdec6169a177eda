/*
 * Builds the project's data page: a toolbar of project commands above a splitter holding the sheet
 * grid and the part grid, each a TableModel over a table in session.tables with its own selectors,
 * key rules, cell painters and context menu. User actions go straight to ProjectTables and file or
 * clipboard calls; the page keeps no rows and the grids read the tables through their models.
 * Material pictures are copied once at construction and looked up by each row's Num field. The
 * selectors are refilled from the tables' lists whenever the tables report a list change, and
 * applyLanguage re-texts every label, action and menu.
 */
#include "project/ui/data_page.h"

#include "base/messages.h"

#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QSplitter>
#include <QStyleOptionViewItem>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/app_session.h"
#include "base/text_table.h"
#include "output/total_areas.h"
#include "output/ui/total_areas_window.h"
#include "project/dxf_import.h"
#include "project/project_file.h"
#include "project/table_commands.h"
#include "project/table_fields.h"
#include "project/ui/drawing_preview_window.h"
#include "project/ui/grid_view.h"
#include "project/ui/image_convert.h"
#include "project/ui/table_model.h"
#include "app/ui/ask_box.h"
#include "app/ui/command_lock.h"
#include "app/ui/file_dialogs.h"

using tesselo::Language;
using tesselo::Table;
using tesselo::TextId;
namespace PartField = tesselo::PartField;
namespace SheetField = tesselo::SheetField;

namespace {

const tesselo::BiText& t(TextId id) { return tesselo::text(id); }

// Columns in view order; the nine entries match the nine default widths in setColumnWidths. The
// two flags are passed to GridColumn as they stand.
std::vector<GridColumn> sheetColumns() {
  return {
      {SheetField::NC, t(TextId::NumberSign), false, false},
      {SheetField::Name, t(TextId::MenuMaterial), false, false},
      {SheetField::X, t(TextId::Length), true, false},
      {SheetField::Y, t(TextId::Height), true, false},
      {SheetField::Q, t(TextId::QuantityShort), true, false},
      {SheetField::PRT, t(TextId::Priority), true, false},
      {SheetField::KW, t(TextId::KerfWidth), false, true},
      {SheetField::PT, t(TextId::EdgeTrim), false, false},
      {SheetField::Note, t(TextId::Notes), true, false},
  };
}

// Thirteen columns, matching the thirteen default part widths; Dist1 takes its header from
// inplace::DistanceName rather than a TextId.
std::vector<GridColumn> partColumns() {
  return {
      {PartField::NC, t(TextId::NumberSign), false, false},
      {PartField::Name, t(TextId::MenuMaterial), false, false},
      {PartField::X, t(TextId::Length), true, false},
      {PartField::Y, t(TextId::Height), true, false},
      {PartField::Q, t(TextId::QuantityShort), true, false},
      {PartField::Rotation, t(TextId::RotationRule), true, false},
      {PartField::NameE, t(TextId::Customer), false, false},
      {PartField::Zakaz, t(TextId::OrderNo), true, false},
      {PartField::DateO, t(TextId::ShippingDate), true, false},
      {PartField::SetZ, t(TextId::UseIndent), true, false},
      {PartField::Note, t(TextId::FormulaNotes), true, false},
      {PartField::NoteG, t(TextId::Notes), true, false},
      {PartField::Dist1, tesselo::inplace::DistanceName, true, true},
  };
}

// Code 1 gives the rotate text and 2 the joint-rotation text; every other value, negative or
// larger ones included, gives the do-not-rotate text.
const tesselo::BiText& rotationText(int value) {
  switch (value) {
    case 1: return t(TextId::Rotate);
    case 2: return t(TextId::JointRotation);
    default: return t(TextId::DoNotRotate);
  }
}

// The view row is used as the table row directly, and the model is cast without a check, so it
// must be a TableModel; at() throws when `field` is past the row's values.
const tesselo::Value& fieldAt(const QModelIndex& index, int field) {
  const auto* model = static_cast<const TableModel*>(index.model());
  return model->table().rowAt(index.row()).values.at(static_cast<std::size_t>(field));
}

// toStdString gives UTF-8, and the path is built from those bytes.
std::filesystem::path toPath(const QString& file) { return std::filesystem::path(file.toStdString()); }

// A right click opens the grid's context menu and leaves the marked rows as
// they are, so that the marked rows can be copied.
class KeepMarksOnRightClick : public QObject {
 public:
  using QObject::QObject;

 protected:
  // Returning true swallows every right-button press, release and double click before the view
  // sees them, so the selection does not move to the clicked row. The menu still opens, because
  // customContextMenuRequested comes from the context-menu event, not from these mouse events.
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) return true;
        break;
      default: break;
    }
    return QObject::eventFilter(watched, event);
  }
};

// The cell background as the view would give it: highlighted when selected.
void fillBackground(QPainter* painter, const QStyleOptionViewItem& option) {
  // The pen is set as well, so text drawn after the fill contrasts with it.
  const bool selected = option.state.testFlag(QStyle::State_Selected);
  painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
  painter->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
}

}  // namespace

// ------------------------------------------------------------ ClosingComboBox

void ClosingComboBox::showPopup() {
  // Marks that this box opened the list, so hidePopup reports only the closing of a list it
  // showed.
  open_ = true;
  QComboBox::showPopup();
}

void ClosingComboBox::hidePopup() {
  QComboBox::hidePopup();
  // hidePopup can be called with no list open; the flag keeps such calls from sending popupClosed.
  if (!open_) return;
  open_ = false;
  // Told after the click that closed the list has set the current item.
  QMetaObject::invokeMethod(this, &ClosingComboBox::popupClosed, Qt::QueuedConnection);
}

// ------------------------------------------------------------------ DataPage

DataPage::DataPage(tesselo::AppSession& session, QWidget* parent)
    : QWidget(parent), session_(session), dxf_(std::make_unique<tesselo::DxfImport>(session.tables)) {
  setObjectName("dataPage");
  // Pictures are taken once, in the material list's order; a material number past them gets an
  // empty pixmap in the grids and an empty icon in the selectors.
  for (const tesselo::Material& m : session_.materials.materials()) {
    pictures32_.push_back(QPixmap::fromImage(toQImage(m.picture32)));
    pictures16_.push_back(QPixmap::fromImage(toQImage(m.picture16)));
  }
  ask_ = askBox(this);
  openFile_ = openFileDialog(this);
  saveFile_ = saveFileDialog(this, false);  // the overwrite question is the command's own
  // Modal by default; every dialog the commands below open goes through runDialog_.
  runDialog_ = [](QDialog& dialog) { dialog.exec(); };

  splitter_ = new QSplitter(Qt::Horizontal, this);
  // Both sides are built before the painters, widths and menus, which use their grids, models and
  // pictures.
  buildSheetSide();
  buildPartSide();
  setUpPainters();
  setColumnWidths();
  buildCommandBar();
  buildContextMenus();
  buildTableMenus();
  // They read the shown layout, which a run may be rewriting.
  runLock_ = new CommandLock(this);
  runLock_->add(removeCutMaterial_);
  runLock_->add(removeCutParts_);
  splitter_->addWidget(sheetBox_);
  splitter_->addWidget(partBox_);
  // Index 1 is the part box, so extra width from a resize goes to the part grid.
  splitter_->setStretchFactor(1, 1);
  // The stored sheet width is raised to at least 50, and the part side gets the larger of that
  // width and 800. A stored 20 gives 50 and 800; a stored 1000 gives 1000 and 1000.
  const int sheetWidth = std::max(50, static_cast<int>(session_.options.sheetTableWidth));
  splitter_->setSizes({sheetWidth, std::max(sheetWidth, 800)});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(commandBar_);
  layout->addWidget(splitter_, 1);

  // Whoever else listens to list changes keeps being told.
  auto previous = session_.tables.onListsChanged;
  // The hook captures `this`, so the page must exist whenever the tables call it.
  session_.tables.onListsChanged = [this, previous] {
    if (previous) previous();
    refillSelectors();
  };

  // Filled here as well, since the hook runs only when a list changes.
  refillSelectors();
  // Last, because applyLanguage touches every widget, action and model built above.
  applyLanguage(tesselo::languageFromNumber(session_.options.language));
}

void DataPage::buildSheetSide() {
  tesselo::ProjectTables& tables = session_.tables;
  sheetBox_ = new QGroupBox(this);
  sheetBox_->setObjectName("sheetBox");
  sheetMaterial_ = new ClosingComboBox(sheetBox_);
  sheetMaterial_->setObjectName("sheetMaterialSelector");
  sheetModel_ = new TableModel(tables.sheetTable, sheetColumns(), this);
  sheetGrid_ = new GridView(sheetBox_);
  sheetGrid_->setObjectName("sheetGrid");
  sheetGrid_->setTableModel(sheetModel_);
  for (int c : {SheetX, SheetY, SheetQ, SheetPRT}) sheetGrid_->setKeyRule(c, GridView::KeyRule::NoMinus);
  // The core does the deletion and is handed ask_ for any question it puts.
  sheetGrid_->setDeleteMarkedHandler([this] { tesselo::deleteMarkedSheets(session_.tables, ask_); });
  sheetModel_->setRefusalHandler([this](const std::string& text) { showRefusedText(text); });

  // activated fires only on a user's choice, never on setCurrentIndex, so the refills below do not
  // re-choose a material.
  connect(sheetMaterial_, &QComboBox::activated, this, [this](int index) { session_.tables.chooseMaterial(index); });
  // Runs from the queued popupClosed, after the click has set currentIndex, so a click runs
  // chooseMaterial first and then assignMaterial; closing the list without a choice still assigns
  // the current item.
  connect(sheetMaterial_, &ClosingComboBox::popupClosed, this,
          [this] { session_.tables.assignMaterial(session_.tables.sheetTable, sheetMaterial_->currentIndex()); });

  auto* bar = new QHBoxLayout;
  bar->addWidget(sheetMaterial_, 1);
  auto* box = new QVBoxLayout(sheetBox_);
  box->addLayout(bar);
  box->addWidget(sheetGrid_, 1);
}

void DataPage::buildPartSide() {
  tesselo::ProjectTables& tables = session_.tables;
  partBox_ = new QGroupBox(this);
  partBox_->setObjectName("partBox");
  partMaterial_ = new ClosingComboBox(partBox_);
  partMaterial_->setObjectName("partMaterialSelector");
  customer_ = new ClosingComboBox(partBox_);
  customer_->setObjectName("customerSelector");
  rotationButton_ = new QToolButton(partBox_);
  rotationButton_->setObjectName("rotationButton");
  rotationButton_->setPopupMode(QToolButton::InstantPopup);
  rotationButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // Starts with the icon for code 1; the button's text comes from applyLanguage.
  rotationButton_->setIcon(rotationIcon(1));
  rotationMenu_ = new QMenu(rotationButton_);
  // One action per rotation code 0 to 2, with the code kept in the action's data so that
  // applyLanguage can re-text each action from it.
  for (int value = 0; value <= 2; ++value) {
    QAction* action = rotationMenu_->addAction(rotationIcon(value), QString());
    action->setData(value);
    connect(action, &QAction::triggered, this, [this, value] { session_.tables.setRotation(value); });
  }
  rotationButton_->setMenu(rotationMenu_);

  partModel_ = new TableModel(tables.partTable, partColumns(), this);
  partGrid_ = new GridView(partBox_);
  partGrid_->setObjectName("partGrid");
  partGrid_->setTableModel(partModel_);
  for (int c : {PartQ, PartX, PartY}) partGrid_->setKeyRule(c, GridView::KeyRule::NoMinus);
  partGrid_->setKeyRule(PartRotation, GridView::KeyRule::Rotation);
  partGrid_->setKeyRule(PartNameE, GridView::KeyRule::NoTyping);
  // A part from a drawing keeps the size of its outline.
  partGrid_->setTypingBlocked([this](int row, int column) {
    // Only length and height can be blocked, and only on a row whose PD text is "A"; a row at or
    // past rowCount is never blocked.
    if (column != PartX && column != PartY) return false;
    const Table& parts = session_.tables.partTable;
    return row < parts.rowCount() &&
           Table::toText(parts.rowAt(row).values.at(static_cast<std::size_t>(PartField::PD))) == "A";
  });
  partGrid_->setEditorKind(PartDateO, GridView::EditorKind::Date);
  partGrid_->setEditorKind(PartNoteG, GridView::EditorKind::PickList);
  // The lambda returns the list by value on each call, so later edits to notePickList show up
  // without setting the list again.
  partGrid_->setPickList([this] { return session_.tables.notePickList; });
  partGrid_->setDeleteMarkedHandler([this] { tesselo::deleteMarkedParts(session_.tables, ask_); });
  partModel_->setRefusalHandler([this](const std::string& text) { showRefusedText(text); });

  connect(partMaterial_, &QComboBox::activated, this, [this](int index) { session_.tables.chooseMaterial(index); });
  connect(partMaterial_, &ClosingComboBox::popupClosed, this,
          [this] { session_.tables.assignMaterial(session_.tables.partTable, partMaterial_->currentIndex()); });
  connect(customer_, &QComboBox::activated, this, [this](int index) { session_.tables.selectCustomer(index); });
  // An empty customer list leaves the index at -1, and then nothing is assigned; otherwise the
  // shown name is passed, not the index.
  connect(customer_, &ClosingComboBox::popupClosed, this, [this] {
    if (customer_->currentIndex() >= 0) session_.tables.assignCustomer(customer_->currentText().toStdString());
  });

  auto* bar = new QHBoxLayout;
  bar->addWidget(partMaterial_, 1);
  bar->addWidget(customer_, 1);
  bar->addWidget(rotationButton_);
  autoCadButton_ = new QToolButton(partBox_);
  autoCadButton_->setObjectName("autoCadButton");
  autoCadButton_->setPopupMode(QToolButton::InstantPopup);
  autoCadMenu_ = new QMenu(autoCadButton_);
  importAutoCad_ = autoCadMenu_->addAction(QString(), this, &DataPage::importAutoCadPart);
  showAutoCad_ = autoCadMenu_->addAction(QString(), this, &DataPage::showAutoCadPart);
  // Checked each time the menu opens, so the Show entry follows the part table as it is at that
  // moment.
  connect(autoCadMenu_, &QMenu::aboutToShow, this,
          [this] { showAutoCad_->setEnabled(tesselo::DxfImport::canShowPart(session_.tables.partTable)); });
  autoCadButton_->setMenu(autoCadMenu_);
  bar->addWidget(autoCadButton_);
  auto* box = new QVBoxLayout(partBox_);
  box->addLayout(bar);
  box->addWidget(partGrid_, 1);
}

void DataPage::setColumnWidths() {
  // Defaults in view column order; applyColumnWidths may later replace them.
  const int sheetWidths[SheetColumns] = {36, 110, 60, 60, 56, 60, 50, 70, 120};
  for (int c = 0; c < SheetColumns; ++c) sheetGrid_->setColumnWidth(c, sheetWidths[c]);
  const int partWidths[PartColumns] = {36, 110, 60, 60, 56, 160, 100, 80, 100, 44, 110, 100, 100};
  for (int c = 0; c < PartColumns; ++c) partGrid_->setColumnWidth(c, partWidths[c]);
}

// Reads as many columns as the arrays hold, whatever the grids' own column counts are.
void DataPage::readColumnWidths(tesselo::GridColumnWidths& widths) const {
  for (std::size_t c = 0; c < widths.sheet.size(); ++c) widths.sheet[c] = sheetGrid_->columnWidth(static_cast<int>(c));
  for (std::size_t c = 0; c < widths.part.size(); ++c) widths.part[c] = partGrid_->columnWidth(static_cast<int>(c));
}

void DataPage::applyColumnWidths(const tesselo::GridColumnWidths& widths) {
  for (std::size_t c = 0; c < widths.sheet.size(); ++c) {
    // A width of zero or less is skipped, keeping the width set before.
    if (widths.sheet[c] > 0) sheetGrid_->setColumnWidth(static_cast<int>(c), widths.sheet[c]);
  }
  for (std::size_t c = 0; c < widths.part.size(); ++c) {
    if (widths.part[c] > 0) partGrid_->setColumnWidth(static_cast<int>(c), widths.part[c]);
  }
}

void DataPage::setUpPainters() {
  // Reads the material number from `numField` and indexes pictures32_; a negative or too large
  // number gives a null pixmap.
  auto material = [this](const QModelIndex& index, int numField) {
    const auto num = Table::toInt(fieldAt(index, numField));
    return num >= 0 && num < static_cast<std::int64_t>(pictures32_.size()) ? pictures32_[static_cast<std::size_t>(num)]
                                                                           : QPixmap();
  };
  // The sheet grid leaves a selected material cell to the normal highlight.
  sheetGrid_->setCellPainter(SheetName, [material](QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) {
    // Returning false leaves the cell to the view's own painting.
    if (o.state.testFlag(QStyle::State_Selected)) return false;
    paintMaterialCell(p, o.rect, material(i, SheetField::Num), i.data().toString(), Qt::black);
    return true;
  });
  partGrid_->setCellPainter(PartName, [material](QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) {
    // Any PD text other than "D", including an empty one, draws the name in blue.
    const bool imported = Table::toText(fieldAt(i, PartField::PD)) != "D";
    paintMaterialCell(p, o.rect, material(i, PartField::Num), i.data().toString(), imported ? Qt::blue : Qt::black);
    return true;
  });
  partGrid_->setCellPainter(PartRotation, [this](QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) {
    const tesselo::Value& v = fieldAt(i, PartField::Rotation);
    // An empty rotation cell is left to the view's own painting.
    if (std::holds_alternative<std::monostate>(v)) return false;
    const auto value = Table::toInt(v);
    fillBackground(p, o);
    // A loaded row may carry a value the post rule has not lowered yet: show it as it is.
    const bool known = value >= 0 && value <= 2;
    const QString label =
        known ? QString::fromStdString(rotationText(static_cast<int>(value)).in(language_)) : QString::number(value);
    int x = o.rect.left() + 2;
    if (known) {
      // Centred as if 16 pixels high: in a 24-pixel cell the icon sits 4 pixels below the top, and
      // the text then starts 20 pixels further right.
      p->drawPixmap(x, o.rect.top() + (o.rect.height() - 16) / 2, rotationIcon(static_cast<int>(value)));
      x += 20;
    }
    p->drawText(QRect(x, o.rect.top(), o.rect.right() - x, o.rect.height()), Qt::AlignLeft | Qt::AlignVCenter, label);
    return true;
  });
  sheetGrid_->setCellPainter(SheetPT, [](QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) {
    fillBackground(p, o);
    // The PT value is narrowed to int and passed to paintTrimSquare as a bit mask.
    const auto mask = static_cast<int>(Table::toInt(fieldAt(i, SheetField::PT)));
    paintTrimSquare(p, QPoint(o.rect.left() + 3, o.rect.top() + (o.rect.height() - 16) / 2), mask);
    return true;
  });
}

void DataPage::refillMaterialSelector(QComboBox* selector) {
  const tesselo::ProjectTables& tables = session_.tables;
  // Blocked so that clearing and refilling send no index-change signals to other listeners.
  const QSignalBlocker block(selector);
  // Read before clear. It is kept while it is still in range; otherwise the tables' current
  // material is chosen. For example, a kept 5 with 3 items falls back to currentMaterial, and if
  // that is also 3 or more, the item addItem made current stays.
  const int keep = selector->currentIndex();
  selector->clear();
  for (std::size_t i = 0; i < tables.materialSelector.size(); ++i) {
    const QIcon icon = i < pictures16_.size() ? QIcon(pictures16_[i]) : QIcon();
    selector->addItem(icon, QString::fromStdString(tables.materialSelector[i]));
  }
  const int count = selector->count();
  const int wanted = keep >= 0 && keep < count ? keep : static_cast<int>(tables.currentMaterial);
  if (wanted < count) selector->setCurrentIndex(wanted);
}

void DataPage::showChosenMaterial() {
  // Both selectors show the tables' current material; an index past a selector's items leaves it
  // unchanged, and -1 clears the shown item.
  const int chosen = session_.tables.currentMaterial;
  for (QComboBox* selector : {static_cast<QComboBox*>(sheetMaterial_), static_cast<QComboBox*>(partMaterial_)}) {
    const QSignalBlocker block(selector);
    if (chosen < selector->count()) selector->setCurrentIndex(chosen);
  }
}

void DataPage::refillSelectors() {
  refillMaterialSelector(sheetMaterial_);
  refillMaterialSelector(partMaterial_);
  const tesselo::ProjectTables& tables = session_.tables;
  const QSignalBlocker block(customer_);
  customer_->clear();
  for (const std::string& name : tables.customerSelector) customer_->addItem(QString::fromStdString(name));
  // customerSelection is taken only when in range; otherwise the current item stays as the refill
  // left it.
  if (tables.customerSelection >= 0 && tables.customerSelection < customer_->count()) {
    customer_->setCurrentIndex(tables.customerSelection);
  }
}

void DataPage::applyColumnLayout() {
  const tesselo::AppOptions& options = session_.options;
  partModel_->setColumnHidden(PartNameE, !options.showEdgeColumn);
  partModel_->setColumnHidden(PartSetZ, !options.showIndentColumn());
}

void DataPage::applyLanguage(Language language) {
  // Any language other than Russian is shown as English, so language_ only holds these two.
  language_ = language == Language::Russian ? Language::Russian : Language::English;
  sheetBox_->setTitle(QString::fromStdString(t(TextId::TableOfSheets).in(language_)));
  partBox_->setTitle(QString::fromStdString(t(TextId::TableOfParts).in(language_)));
  sheetModel_->applyLanguage(language_);
  partModel_->applyLanguage(language_);
  rotationButton_->setText(QString::fromStdString(t(TextId::Rotation).in(language_)));
  const auto actions = rotationMenu_->actions();
  for (QAction* action : actions) {
    action->setText(QString::fromStdString(rotationText(action->data().toInt()).in(language_)));
  }
  applyCommandTexts();
  applyTableMenuTexts();
  applyColumnLayout();
  // The rotation painter reads language_ itself rather than model data, so the part grid is
  // repainted explicitly.
  partGrid_->viewport()->update();
}

void DataPage::showRefusedText(const std::string& text) {
  session_.status.showStatus(tesselo::messages::refusedTyping(text, language_), tesselo::StatusKind::Error, 20);
}

// ------------------------------------------------------- commands of the page

DataPage::~DataPage() = default;

void DataPage::buildCommandBar() {
  commandBar_ = new QToolBar(this);
  commandBar_->setObjectName("dataCommandBar");
  commandBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  addProject_ = commandBar_->addAction(QString(), this, &DataPage::addProjectCommand);
  addProject_->setObjectName("addProjectAction");
  saveProject_ = commandBar_->addAction(QString(), this, &DataPage::saveProjectCommand);
  saveProject_->setObjectName("saveProjectAction");
  commandBar_->addSeparator();
  totalAreas_ = commandBar_->addAction(QString(), this, &DataPage::totalAreasCommand);
  totalAreas_->setObjectName("totalAreasAction");
}

void DataPage::buildContextMenus() {
  using tesselo::ClipboardLayout;
  auto attach = [this](GridView* grid, QMenu* menu) {
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter is parented to the grid, so it is deleted with it, and it sits on the viewport
    // because the mouse events arrive there.
    grid->viewport()->installEventFilter(new KeepMarksOnRightClick(grid));
    // With the menu as the receiver, the connection ends when the menu is destroyed; for a scroll
    // area the point comes in viewport coordinates, hence the viewport's mapping.
    connect(grid, &QWidget::customContextMenuRequested, menu,
            [grid, menu](const QPoint& at) { menu->popup(grid->viewport()->mapToGlobal(at)); });
  };
  // Each entry calls a page member with a fixed layout, so one copy method and one paste method
  // serve all three layouts.
  auto command = [this](QMenu* menu, void (DataPage::*run)(ClipboardLayout), ClipboardLayout layout) {
    return menu->addAction(QString(), this, [this, run, layout] { (this->*run)(layout); });
  };
  sheetMenu_ = new QMenu(this);
  copySheets_ = command(sheetMenu_, &DataPage::copyToClipboard, ClipboardLayout::Sheets);
  pasteSheets_ = command(sheetMenu_, &DataPage::addFromClipboard, ClipboardLayout::Sheets);
  attach(sheetGrid_, sheetMenu_);

  partMenu_ = new QMenu(this);
  copyParts_ = command(partMenu_, &DataPage::copyToClipboard, ClipboardLayout::Parts);
  pasteParts_ = command(partMenu_, &DataPage::addFromClipboard, ClipboardLayout::Parts);
  partMenu_->addSeparator();
  copyPartsLite_ = command(partMenu_, &DataPage::copyToClipboard, ClipboardLayout::PartsLite);
  pastePartsLite_ = command(partMenu_, &DataPage::addFromClipboard, ClipboardLayout::PartsLite);
  attach(partGrid_, partMenu_);
}

void DataPage::applyCommandTexts() {
  auto set = [this](QAction* action, const tesselo::BiText& text) {
    action->setText(QString::fromStdString(text.in(language_)));
  };
  set(addProject_, t(TextId::AddProject));
  set(saveProject_, t(TextId::SaveProject));
  set(totalAreas_, tesselo::total_area_texts::command);
  autoCadButton_->setText(QString::fromStdString(tesselo::dxf_texts::menuHint.in(language_)));
  autoCadButton_->setToolTip(autoCadButton_->text());
  set(importAutoCad_, tesselo::dxf_texts::importCommand);
  set(showAutoCad_, tesselo::dxf_texts::showCommand);
  set(copySheets_, t(TextId::CopyToClipboard));
  set(pasteSheets_, t(TextId::AddFromClipboard));
  set(copyParts_, t(TextId::CopyToClipboard));
  set(pasteParts_, t(TextId::AddFromClipboard));
  set(copyPartsLite_, tesselo::inplace::CopyToClipboardLite);
  set(pastePartsLite_, tesselo::inplace::AddFromClipboardLite);
}

// The action built for `layout`; any other layout gives null.
QAction* DataPage::copyAction(tesselo::ClipboardLayout layout) const {
  switch (layout) {
    case tesselo::ClipboardLayout::Sheets: return copySheets_;
    case tesselo::ClipboardLayout::Parts: return copyParts_;
    case tesselo::ClipboardLayout::PartsLite: return copyPartsLite_;
    default: return nullptr;
  }
}

QAction* DataPage::pasteAction(tesselo::ClipboardLayout layout) const {
  switch (layout) {
    case tesselo::ClipboardLayout::Sheets: return pasteSheets_;
    case tesselo::ClipboardLayout::Parts: return pasteParts_;
    case tesselo::ClipboardLayout::PartsLite: return pastePartsLite_;
    default: return nullptr;
  }
}

void DataPage::addProjectCommand() {
  const QString chosen = openFile_(QString::fromStdString(t(TextId::AddProject2).in(language_)),
                                   dialogStartFolder(session_.options.workFolder), QStringLiteral("spc (*.spc)"));
  // An empty name ends the command with nothing added.
  if (chosen.isEmpty()) return;
  tesselo::addProject(session_.tables, toPath(chosen));
}

void DataPage::saveProjectCommand() {
  // An empty project is not saved and no dialog is shown.
  if (!tesselo::hasProjectRows(session_.tables)) return;
  const QString chosen = saveFile_(QString::fromStdString(t(TextId::SaveProjectAs).in(language_)),
                                   dialogStartFolder(session_.options.workFolder), QStringLiteral("spc (*.spc)"));
  if (chosen.isEmpty()) return;
  // ask_ goes to the core, which puts the overwrite question itself, since the dialog was made
  // without one.
  tesselo::saveProject(session_.tables, toPath(chosen), ask_);
}

void DataPage::totalAreasCommand() {
  const tesselo::TotalAreas areas = tesselo::totalAreas(session_.tables);
  // Any outcome other than Computed ends here without opening the window.
  if (areas.outcome != tesselo::TotalAreasOutcome::Computed) return;
  TotalAreasWindow dialog(areas, pictures16_, language_, this);
  runDialog_(dialog);
}

void DataPage::importAutoCadPart() {
  const QString chosen = openFile_(QString::fromStdString(tesselo::dxf_texts::openDialogTitle.in(language_)),
                                   dialogStartFolder(session_.options.workFolder), QStringLiteral("dxf (*.dxf)"));
  if (chosen.isEmpty()) return;
  // A failed import returns before the preview window is built.
  if (!dxf_->importDrawing(toPath(chosen))) return;
  DrawingPreviewWindow window(*dxf_, language_, this);
  runDialog_(window);
}

// Opens no file dialog and previews what dxf_ already holds; the menu enables this entry only when
// canShowPart allows it.
void DataPage::showAutoCadPart() {
  dxf_->showCurrentPart();
  DrawingPreviewWindow window(*dxf_, language_, this);
  runDialog_(window);
}

void DataPage::copyToClipboard(tesselo::ClipboardLayout layout) {
  // The core renders the rows for `layout`; setText replaces whatever text the clipboard held.
  QGuiApplication::clipboard()->setText(QString::fromStdString(tesselo::copyRows(session_.tables, layout)));
}

void DataPage::addFromClipboard(tesselo::ClipboardLayout layout) {
  const QString text = QGuiApplication::clipboard()->text();
  // A clipboard with no text changes nothing; otherwise the text, converted to UTF-8, goes to
  // pasteRows for `layout`.
  if (text.isEmpty()) return;
  tesselo::pasteRows(session_.tables, layout, text.toStdString());
}
