/*
 * Builds and runs the diagrams page: a toolbar of commands, a scrolling canvas of sheet diagrams
 * with their part and offcut tiles, an information panel, and a rolling panel of unplaced parts.
 * showLayout and buildUnplacedPanel rebuild the tiles from the session's shown history entry,
 * placing each one at a rectangle that the layout functions compute. The page answers the tiles
 * through its DiagramEvents methods: each edit is applied to the records first, then only the
 * affected tiles change and refreshFigures reloads the sheet's figures. A part drag takes three
 * steps: beginDrag records what is dragged, the blocking drag lets dragOverSheet and droppedOn
 * note the target, and finishDrag applies the drop once the drag returns. The run lock refuses
 * edits and drags during a run, and the event filter handles keys of the scale box and name editor
 * and drops on the unplaced panel.
 */
#include "layout/ui/diagrams_page.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QContextMenuEvent>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QTime>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/text_table.h"
#include "app/ui/ask_box.h"
#include "app/ui/command_lock.h"
#include "app/ui/file_dialogs.h"
#include "app/ui/qt_text.h"
#include "layout/cut_lines.h"
#include "layout/diagram_layout.h"
#include "layout/information_text.h"
#include "layout/layout_file.h"
#include "layout/offcuts.h"
#include "layout/ui/allocation_window.h"
#include "layout/ui/diagram_area.h"
#include "layout/ui/offcut_tile.h"
#include "layout/ui/part_tile.h"
#include "layout/ui/roll_panel.h"
#include "layout/ui/saved_offcut_panel.h"
#include "layout/ui/sheet_diagram.h"
#include "layout/ui/unplaced_area.h"
#include "output/ui/export_command.h"
#include "output/ui/print_commands.h"
#include "output/ui/saw_program_command.h"
#include "output/ui/saw_settings_box.h"
#include "project/ui/image_convert.h"

using tesselo::TextId;

namespace {

// Fixed height of the unplaced parts' scroll box, in pixels.
constexpr int kUnplacedHeight = 100;
// Fixed width of the information panel, in pixels.
constexpr int kInformationWidth = 260;

// Label for a restored layout in the history list: the current time with unpadded hours, for
// example 9:05:07.
QString timeLabel() { return QTime::currentTime().toString(QStringLiteral("H:mm:ss")); }

}  // namespace

// Order matters here: the print commands are created before buildToolbar, which finds them by
// object name, and applyLanguage runs last because it writes texts into every widget and panel
// created below.
DiagramsPage::DiagramsPage(tesselo::AppSession& session, QWidget* parent) : QWidget(parent), session_(session) {
  runLock_ = new CommandLock(this);
  // One texture per material, in material order, so that texture(material) can index by the
  // material number.
  for (const tesselo::Material& m : session_.materials.materials())
    textures_.push_back(QPixmap::fromImage(toQImage(m.picture16)));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  toolbar_ = new QToolBar(this);
  toolbar_->setObjectName(QStringLiteral("diagramsToolbar"));
  auto* print = new PrintCommands(session_, this);
  print->setObjectName(QStringLiteral("printCommands"));
  // The headline is read from header_ only when printing runs; header_ itself is created later, by
  // buildToolbar.
  print->setHeadline([this] { return header_->text().toStdString(); });
  print->setCutLinesShown([this] { return cutLinesVisible_; });
  // Before printing, the cut lines are derived again in the records and the new cut lengths are
  // copied onto the diagrams.
  print->setRefreshCutLines([this] {
    tesselo::deriveCutLines(session_.history, session_.options);
    takeCutLengths();
  });
  buildToolbar(toolbar_);
  layout->addWidget(toolbar_);
  // The whole toolbar is disabled while a run holds the lock.
  runLock_->add(toolbar_);

  auto* middle = new QHBoxLayout;
  area_ = new DiagramArea(this);
  // The canvas has no parent until setWidget hands it to the scroll area. It does not resize with
  // the area, because showLayout sizes it to fit the diagrams.
  canvas_ = new QWidget;
  canvas_->setObjectName(QStringLiteral("diagramCanvas"));
  area_->setWidget(canvas_);
  area_->setWidgetResizable(false);
  // Mouse tracking lets moves with no button pressed reach the event filter, which gives the
  // diagram area focus.
  canvas_->setMouseTracking(true);
  canvas_->installEventFilter(this);
  middle->addWidget(area_, 1);

  infoPanel_ = new RollPanel(this);
  infoPanel_->setObjectName(QStringLiteral("PSD"));
  info_ = new QLabel;
  info_->setObjectName(QStringLiteral("sLD"));
  info_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  info_->setWordWrap(true);
  info_->setMargin(4);
  infoPanel_->setContent(info_);
  infoPanel_->setFixedWidth(kInformationWidth);
  // Rolling the panel up or down puts back its resting caption, dropping the caption of whatever
  // was last pointed at.
  connect(infoPanel_, &RollPanel::rolled, this,
          [this](bool) { infoPanel_->setCaption(qs(tesselo::InformationText::restingCaption(language_))); });
  middle->addWidget(infoPanel_);
  layout->addLayout(middle, 1);

  unplacedPanel_ = new RollPanel(this);
  unplacedPanel_->setObjectName(QStringLiteral("PUD"));
  auto* unplacedScroll = new QScrollArea;
  // The area reports drags and mouse events to this page through the DiagramEvents interface.
  unplacedArea_ = new UnplacedArea(*this, nullptr);
  unplacedScroll->setWidget(unplacedArea_);
  unplacedScroll->setWidgetResizable(false);
  unplacedScroll->setFixedHeight(kUnplacedHeight);
  unplacedPanel_->setContent(unplacedScroll);
  layout->addWidget(unplacedPanel_);
  // A part dropped anywhere on the panel goes back: outside the piles (an
  // empty panel, its caption, the free space beside the piles) the panel
  // itself is the widget that takes the drop.
  unplacedPanel_->setAcceptDrops(true);
  // Drag and drop events on the panel itself reach unplacedPanelDragEvent through eventFilter.
  unplacedPanel_->installEventFilter(this);

  // The name editor lives on the canvas above the diagrams, so it can sit over an offcut tile of
  // any sheet. It survives clearDiagrams because it is not a child of a diagram.
  nameEditor_ = new QLineEdit(canvas_);
  nameEditor_->setObjectName(QStringLiteral("ERname"));
  nameEditor_->setMaxLength(static_cast<int>(tesselo::kOffcutNameLength));
  nameEditor_->hide();
  // Its key and double-click events go through eventFilter, which commits or cancels the name.
  nameEditor_->installEventFilter(this);

  // The saved-offcut panel floats over the diagram area and reads the current diagrams through the
  // provider whenever it needs them.
  savedPanel_ = new SavedOffcutPanel(session_, area_);
  savedPanel_->setDiagramsProvider([this] { return diagramRefs(); });
  runLock_->add(savedPanel_);
  // The panel's save command unmarked the offcuts in the records: the marks go from the diagrams too.
  connect(savedPanel_, &SavedOffcutPanel::offcutsUnmarked, this, [this] {
    // Deleting the tiles takes them off the sheet; refreshFigures then reloads the sheet's figures
    // from its record.
    for (SheetDiagram* d : diagrams_) {
      for (OffcutTile* r : offcutsOn(d)) delete r;
      refreshFigures(d);
    }
    // The editor may have been showing the name of a tile just deleted.
    closeNameEditor();
  });

  ask_ = askBox(this);
  openFile_ = openFileDialog(this);
  saveFile_ = saveFileDialog(this, false);  // saving a layout asks its own overwrite question
  // Dialogs and drags run through replaceable functions; both calls block until the dialog closes
  // or the drag ends.
  runDialog_ = [](QDialog& dialog) { dialog.exec(); };
  // partPressed relies on this returning only after any drop has been reported, because it calls
  // finishDrag straight afterwards.
  runDrag_ = [](QDrag& drag) { drag.exec(Qt::MoveAction); };

  // Alt with the right button is often the window manager's: the sheet's own menu offers the same.
  sheetMenu_ = new QMenu(this);
  sheetMenu_->setObjectName(QStringLiteral("sheetMenu"));
  // The action's text is set by applyLanguage.
  emptySheetAction_ = sheetMenu_->addAction(QString());
  connect(emptySheetAction_, &QAction::triggered, this, [this] {
    if (menuSheet_) emptySheet(menuSheet_);
  });
  // Emptying a sheet from its menu is refused while a run holds the lock.
  runLock_->add(emptySheetAction_);
  // Commands reached through menus of disabled buttons wait too, should anything else reach them.
  for (QAction* a : {menuItem4_, menuItem5_}) runLock_->add(a);
  // Every action of the saved-offcut panel is locked as well.
  for (QAction* a : savedPanel_->findChildren<QAction*>()) runLock_->add(a);
  saw_ = std::make_unique<SawProgramCommand>(session_, this);
  export_ = std::make_unique<ExportCommand>(session_, this);
  sawSettings_ = new SawSettingsBox(session_, this);

  // Nothing is laid out yet, so the commands start disabled.
  setCommandsEnabled(false);
  applyLanguage(language_);
}

DiagramsPage::~DiagramsPage() = default;

void DiagramsPage::setAskYesNo(tesselo::AskYesNo ask) {
  // The saved-offcut panel gets the same question function, so both ask the user the same way.
  ask_ = ask;
  savedPanel_->setAskYesNo(std::move(ask));
}

void DiagramsPage::setSaveFileDialog(FileDialog dialog) {
  // The saw program and export commands save through the same dialog as the page.
  saveFile_ = dialog;
  saw_->setSaveFileDialog(dialog);
  export_->setSaveFileDialog(dialog);
}

// The command buttons show an icon; what they do is their hint.
QToolButton* DiagramsPage::addButton(QToolBar* bar, const char* name, const tesselo::BiText& hint,
                                     std::optional<QStyle::StandardPixmap> icon) {
  // Each button is kept with a pointer to its hint, which applyLanguage reads again on every
  // language change; the hint must therefore stay valid for as long as the page exists.
  auto* b = new QToolButton(bar);
  b->setObjectName(QString::fromLatin1(name));
  b->setAutoRaise(true);
  if (icon) b->setIcon(style()->standardIcon(*icon));
  bar->addWidget(b);
  buttons_.emplace_back(b, &hint);
  return b;
}

void DiagramsPage::buildToolbar(QToolBar* bar) {
  scaleLabel_ = new QLabel(bar);
  bar->addWidget(scaleLabel_);
  scaleEdit_ = new QSpinBox(bar);
  scaleEdit_->setObjectName(QStringLiteral("bS"));
  // Scale percent from 0 to kMaxScalePercent, starting at 100. The box has no arrow buttons; a
  // typed value takes effect through the apply button or through Enter in eventFilter.
  scaleEdit_->setRange(0, tesselo::kMaxScalePercent);
  scaleEdit_->setValue(100);
  scaleEdit_->setButtonSymbols(QAbstractSpinBox::NoButtons);
  scaleEdit_->installEventFilter(this);
  bar->addWidget(scaleEdit_);
  QToolButton* applyButton = addButton(bar, "bSApply", tesselo::text(TextId::Scale));
  applyButton->setArrowType(Qt::RightArrow);
  connect(applyButton, &QToolButton::clicked, this, [this] { applyScale(); });

  historyLabel_ = new QLabel(bar);
  bar->addWidget(historyLabel_);
  historyCombo_ = new QComboBox(bar);
  historyCombo_->setObjectName(QStringLiteral("bsSkinHistory"));
  historyCombo_->setMinimumWidth(110);
  // activated fires only for a choice the user makes, not for the index changes made by
  // fillHistoryCombo.
  connect(historyCombo_, &QComboBox::activated, this, [this](int index) { pickHistoryItem(index); });
  // The list shows once there is a layout to list.
  historyAction_ = bar->addWidget(historyCombo_);
  historyAction_->setVisible(false);

  headerLabel_ = new QLabel(bar);
  bar->addWidget(headerLabel_);
  header_ = new QLineEdit(bar);
  header_->setObjectName(QStringLiteral("RHeader"));
  header_->setMinimumWidth(120);
  bar->addWidget(header_);

  QToolButton* view =
      addButton(bar, "bVL", tesselo::text(TextId::DiagramsViewingMode), QStyle::SP_FileDialogDetailedView);
  // The viewing-mode button only opens its menu: InstantPopup makes a click show the menu instead
  // of clicking the button.
  viewMenuPopup_ = new QMenu(view);
  viewMenuPopup_->setObjectName(QStringLiteral("PUVL"));
  menuItem4_ = viewMenuPopup_->addAction(QString());
  menuItem5_ = viewMenuPopup_->addAction(QString());
  connect(menuItem4_, &QAction::triggered, this, [this] { viewUniqueDiagrams(); });
  connect(menuItem5_, &QAction::triggered, this, [this] { viewAllDiagrams(); });
  view->setMenu(viewMenuPopup_);
  view->setPopupMode(QToolButton::InstantPopup);
  // Enables the two menu items for the current viewing mode.
  applyViewMenu();

  connect(addButton(bar, "bSDET", tesselo::text(TextId::AllocationOfParts), QStyle::SP_FileDialogInfoView),
          &QToolButton::clicked, this, [this] { showAllocation(); });
  connect(addButton(bar, "bRS", tesselo::text(TextId::StoreOffcuts), QStyle::SP_DirHomeIcon), &QToolButton::clicked,
          this, [this] { storeOffcuts(); });
  connect(addButton(bar, "bRdelete", tesselo::text(TextId::UnmarkAllOffcuts), QStyle::SP_TrashIcon),
          &QToolButton::clicked, this, [this] { unmarkAllOffcuts(); });
  connect(addButton(bar, "bVR", tesselo::text(TextId::CutLines), QStyle::SP_FileDialogListView), &QToolButton::clicked,
          this, [this] { toggleCutLines(); });
  connect(addButton(bar, "bRefresh", tesselo::text(TextId::Refresh), QStyle::SP_BrowserReload), &QToolButton::clicked,
          this, [this] { refresh(); });
  connect(addButton(bar, "bSL", tesselo::text(TextId::SaveLayout), QStyle::SP_DialogSaveButton), &QToolButton::clicked,
          this, [this] { saveLayoutCommand(); });
  connect(addButton(bar, "bOL", tesselo::text(TextId::OpenLayout), QStyle::SP_DialogOpenButton), &QToolButton::clicked,
          this, [this] { openLayoutCommand(); });
  connect(addButton(bar, "bFFA", tesselo::text(TextId::OutputFileForAutomation), QStyle::SP_DriveHDIcon),
          &QToolButton::clicked, this, [this] { sawProgramCommand(); });
  connect(addButton(bar, "bFINI", tesselo::inplace::InitializationParameters, QStyle::SP_FileDialogContentsView),
          &QToolButton::clicked, this, [this] { sawSettingsCommand(); });
  connect(addButton(bar, "bEx", tesselo::text(TextId::ExportIntoFile), QStyle::SP_FileLinkIcon), &QToolButton::clicked,
          this, [this] { exportCommand(); });

  // The print button prints in the style last chosen; its menu chooses another.
  auto* commands = findChild<PrintCommands*>(QStringLiteral("printCommands"));
  QToolButton* print = addButton(bar, "bPrint", tesselo::text(TextId::Print), QStyle::SP_DialogApplyButton);
  print->setMenu(commands->menu());
  // MenuButtonPopup splits the button: its main part prints, and its arrow opens the menu.
  print->setPopupMode(QToolButton::MenuButtonPopup);
  connect(print, &QToolButton::clicked, commands, &PrintCommands::printDiagrams);
  connect(addButton(bar, "bReport", tesselo::text(TextId::Report), QStyle::SP_FileDialogContentsView),
          &QToolButton::clicked, commands, &PrintCommands::printSummary);
  // The label button prints the kind last chosen in its menu.
  QToolButton* labels = addButton(bar, "bPL1", tesselo::text(TextId::PrintLabels), QStyle::SP_FileDialogDetailedView);
  labels->setMenu(commands->labelMenu());
  labels->setPopupMode(QToolButton::MenuButtonPopup);
  connect(labels, &QToolButton::clicked, commands, &PrintCommands::printLabels);
  connect(addButton(bar, "BPL", tesselo::text(TextId::PrintDistance), QStyle::SP_FileDialogListView),
          &QToolButton::clicked, commands, &PrintCommands::printSpacers);
}

// Searches the buttons one by one by object name; returns null when no button has that name.
QToolButton* DiagramsPage::button(const char* name) const {
  for (const auto& [b, hint] : buttons_) {
    if (b->objectName() == QLatin1String(name)) return b;
  }
  return nullptr;
}

void DiagramsPage::applyLanguage(tesselo::Language language) {
  language_ = language;
  scaleLabel_->setText(qs(tesselo::text(TextId::Scale, language)));
  historyLabel_->setText(qs(tesselo::text(TextId::PreviousLayouts, language)));
  headerLabel_->setText(qs(tesselo::text(TextId::ReportHeadline, language)));
  for (const auto& [b, hint] : buttons_) {
    const QString t = qs(hint->in(language));
    b->setToolTip(t);
    b->setText(t);
  }
  menuItem4_->setText(qs(tesselo::text(TextId::ViewUniqueDiagrams, language)));
  menuItem5_->setText(qs(tesselo::text(TextId::ViewAllDiagrams, language)));
  emptySheetAction_->setText(qs(tesselo::inplace::EmptySheet.in(language)));
  unplacedPanel_->setCaption(qs(tesselo::text(TextId::UnplacedParts, language)));
  infoPanel_->setCaption(qs(tesselo::InformationText::restingCaption(language)));
  savedPanel_->applyLanguage(language);
  sawSettings_->applyLanguage(language);
  findChild<PrintCommands*>(QStringLiteral("printCommands"))->applyLanguage(language);
}

void DiagramsPage::showPage() {
  // Commands are usable only when the shown layout has at least one diagram.
  setCommandsEnabled(!diagrams_.empty());
  infoPanel_->setCaption(qs(tesselo::InformationText::restingCaption(language_)));
  header_->setFocus();
}

void DiagramsPage::setCommandsEnabled(bool enabled) {
  commandsEnabled_ = enabled;
  scaleEdit_->setEnabled(enabled);
  for (const auto& [b, hint] : buttons_) {
    // The open-layout button stays usable, so a layout can be opened when none is shown.
    if (b->objectName() != QLatin1String("bOL")) b->setEnabled(enabled);
  }
  // Listeners outside the page follow the same enabled state.
  emit commandsEnabledChanged(enabled);
}

const std::vector<std::string>& DiagramsPage::materialNames() const { return session_.tables.materialSelector; }

std::vector<tesselo::SheetRef> DiagramsPage::diagramRefs() const {
  std::vector<tesselo::SheetRef> refs;
  refs.reserve(diagrams_.size());
  for (SheetDiagram* d : diagrams_) refs.push_back(d->ref());
  return refs;
}

const QPixmap& DiagramsPage::texture(int material) const {
  // Fallback for a material number outside the loaded textures, such as -1 or a number past the
  // last material: a plain grey 16 by 16 square, made once.
  static const QPixmap plain = [] {
    QPixmap image(16, 16);
    image.fill(Qt::gray);
    return image;
  }();
  return material >= 0 && material < static_cast<int>(textures_.size()) ? textures_[static_cast<std::size_t>(material)]
                                                                        : plain;
}

// --- building the page ---

void DiagramsPage::clearDiagrams() {
  // Deleting each diagram also deletes its part and offcut tiles, which are its child widgets. The
  // name editor is closed first because it may be sitting over one of them.
  info_->clear();
  closeNameEditor();
  // The area stays hidden until showLayout has placed all the new diagrams.
  area_->hide();
  area_->verticalScrollBar()->setValue(0);
  for (SheetDiagram* d : diagrams_) delete d;
  diagrams_.clear();
  canvas_->resize(0, 0);
}

void DiagramsPage::clearLayout() {
  clearDiagrams();
  // Unplaced part tiles are children of the unplaced area, so deleting the diagrams does not
  // remove them.
  for (PartTile* p : unplacedParts()) delete p;
  unplacedArea_->resize(0, 0);
  setCommandsEnabled(false);
}

void DiagramsPage::showLayout(float zoom) {
  // The zoom is kept so that later redraws (history choice, view mode, restore) use the same zoom.
  zoom_ = zoom;
  clearDiagrams();

  tesselo::HistoryEntry& entry = session_.history.shown();
  const int clientWidth = area_->viewport()->width();
  // A scale of zero means the shown entry has no diagram to lay out at this viewport width and
  // zoom.
  const float scale = tesselo::DiagramLayout::pageScale(entry, clientWidth, zoom);
  if (scale == 0) {
    // Nothing laid out: the area stays hidden, and the panel shows what this
    // layout left unplaced, not what the previous one did.
    buildUnplacedPanel(tesselo::DiagramLayout::emptyPageScale(entry, clientWidth, zoom));
    return;
  }
  scale_ = scale;
  // Each item brings its diagram's data, its rectangle on the canvas and the part tiles placed on
  // it.
  const auto items = tesselo::DiagramLayout::sheetDiagrams(entry, scale, materialNames());
  int right = 0;
  int bottom = 0;
  for (const auto& item : items) {
    auto* diagram = new SheetDiagram(item.data, scale, *this, canvas_);
    diagram->setGeometry(item.rect.left, item.rect.top, item.rect.width, item.rect.height);
    for (const auto& part : item.parts) {
      auto* control = new PartTile(part.data, *this, diagram);
      control->setGeometry(part.rect.left, part.rect.top, part.rect.width, part.rect.height);
    }
    diagram->show();
    diagrams_.push_back(diagram);
    // The canvas must reach the right and bottom edges of the farthest diagrams.
    right = std::max(right, item.rect.left + item.rect.width);
    bottom = std::max(bottom, item.rect.top + item.rect.height);
  }
  // A 10 pixel margin: if the diagrams end at x 500 and y 300, the canvas becomes 510 by 310.
  canvas_->resize(right + 10, bottom + 10);
  // Offcut marks come after all the diagrams, because buildOffcutMarks finds each mark's sheet by
  // its position in diagrams_.
  buildOffcutMarks();
  buildUnplacedPanel(scale_);
  // Diagrams created after the editor would stack above it, so the editor is raised again.
  nameEditor_->raise();
  area_->show();
}

void DiagramsPage::buildOffcutMarks() {
  for (const auto& [diagram, mark] :
       tesselo::DiagramLayout::offcutControls(session_.history.shown(), diagramRefs(), scale_)) {
    // The index given with each mark is its sheet's position in diagramRefs, which follows the
    // order of diagrams_.
    createOffcut(diagrams_[diagram], mark);
  }
}

OffcutTile* DiagramsPage::createOffcut(SheetDiagram* sheet, const tesselo::OffcutControl& mark) {
  auto* control = new OffcutTile(mark.data, *this, sheet);
  control->setGeometry(mark.rect.left, mark.rect.top, mark.rect.width, mark.rect.height);
  control->show();
  return control;
}

PartTile* DiagramsPage::createPlacedPart(SheetDiagram* sheet, const tesselo::PartPiece& part, int sequenceNumber) {
  // The rectangle and data come from the sheet's own scale, so the new tile matches the other
  // tiles on that sheet.
  tesselo::PlacedPartControl placed = tesselo::DiagramLayout::placedPart(part, sheet->scale(), materialNames());
  placed.data.sequenceNumber = sequenceNumber;
  auto* control = new PartTile(placed.data, *this, sheet);
  control->setGeometry(placed.rect.left, placed.rect.top, placed.rect.width, placed.rect.height);
  control->show();
  return control;
}

void DiagramsPage::buildUnplacedPanel(float scale) {
  // Old tiles are deleted first, so a rebuild never leaves tiles from a previous layout in the
  // panel.
  for (PartTile* p : unplacedParts()) delete p;
  tesselo::HistoryEntry& entry = session_.history.shown();
  const auto controls = tesselo::DiagramLayout::unplacedPanel(entry, scale, materialNames());
  // With no unplaced parts, the area shrinks to nothing and no tiles are made.
  if (controls.empty()) {
    unplacedArea_->resize(0, 0);
    return;
  }
  // The area is hidden while tiles are added and shown again once it has its size.
  unplacedArea_->hide();
  int right = 0;
  int bottom = 0;
  for (const auto& c : controls) {
    auto* control = new PartTile(c.data, *this, unplacedArea_);
    control->setGeometry(c.rect.left, c.rect.top, c.rect.width, c.rect.height);
    right = std::max(right, c.rect.left + c.rect.width);
    bottom = std::max(bottom, c.rect.top + c.rect.height);
  }
  // A 5 pixel margin beyond the farthest tile.
  unplacedArea_->resize(right + 5, bottom + 5);
  unplacedArea_->show();
}

std::vector<PartTile*> DiagramsPage::unplacedParts() const {
  // Direct children only, so the search returns just the area's own part tiles.
  const auto list = unplacedArea_->findChildren<PartTile*>(QString(), Qt::FindDirectChildrenOnly);
  return {list.begin(), list.end()};
}

std::vector<PartTile*> DiagramsPage::partsOn(SheetDiagram* sheet) const {
  const auto list = sheet->findChildren<PartTile*>(QString(), Qt::FindDirectChildrenOnly);
  return {list.begin(), list.end()};
}

std::vector<OffcutTile*> DiagramsPage::offcutsOn(SheetDiagram* sheet) const {
  const auto list = sheet->findChildren<OffcutTile*>(QString(), Qt::FindDirectChildrenOnly);
  return {list.begin(), list.end()};
}

void DiagramsPage::refreshFigures(SheetDiagram* sheet) {
  // A sheet with no record in the shown entry keeps the figures it already has.
  if (const tesselo::SheetPiece* record = tesselo::sheetOf(session_.history.shown(), sheet->ref())) {
    sheet->data().takeFiguresFrom(*record);
  }
}

void DiagramsPage::setRunInProgress(bool running) {
  // The lock disables or enables every registered widget and action; the steps below run only when
  // a run starts.
  runLock_->setLocked(running);
  if (!running) return;
  closeNameEditor();
  sheetMenu_->hide();
  // The saved-offcut table is emptied and its panel hidden.
  forgetSavedOffcuts();
  // From the 101st layout on the run rebuilds the entry the page shows:
  // nothing on the page may read it (or paint from it) until the hand-back.
  if (session_.history.shownMark == session_.history.nextMark) clearLayout();
}

void DiagramsPage::forgetSavedOffcuts() {
  savedPanel_->hide();
  session_.tables.savedOffcutTable.clear();
}

QWidget* DiagramsPage::unplacedScrollBox() const { return unplacedPanel_->content(); }

void DiagramsPage::newLayoutShown(const QString& label, bool fromRun) {
  // The saved-offcut panel is hidden for the new layout.
  savedPanel_->hide();
  // A layout just produced by a run starts in the unique-sheets view.
  if (fromRun) viewMenu_.mode = tesselo::ViewingMode::UniqueSheets;
  applyViewMenu();
  showLayout(zoom_);
  setCommandsEnabled(!diagrams_.empty());
  // The history list records the shown entry's mark under the label given.
  historyList_.add(session_.history.shownMark, label.toStdString());
  fillHistoryCombo();
}

void DiagramsPage::fillHistoryCombo() {
  historyCombo_->clear();
  for (const std::string& item : historyList_.items()) historyCombo_->addItem(qs(item));
  historyCombo_->setCurrentIndex(historyList_.selected());
  // The list appears once the first layout is listed; it was hidden when the toolbar was built.
  historyAction_->setVisible(true);
}

void DiagramsPage::applyViewMenu() {
  menuItem4_->setEnabled(viewMenu_.uniqueItemEnabled());
  menuItem5_->setEnabled(viewMenu_.allItemEnabled());
}

// --- toolbar commands ---

void DiagramsPage::applyScale() {
  // tesselo::applyScale turns the typed percent into a zoom and the percent that zoom stands for.
  // The box is set back to that percent before the redraw.
  const tesselo::ScaleSetting setting = tesselo::applyScale(scaleEdit_->value());
  scaleEdit_->setValue(setting.percent);
  showLayout(setting.zoom);
}

void DiagramsPage::pickHistoryItem(int index) {
  // Redraws only when the selection changed the shown entry.
  if (tesselo::selectHistoryItem(historyList_, session_.history, index)) showLayout(zoom_);
}

void DiagramsPage::viewUniqueDiagrams() {
  // The view change rewrites the shown entry, so the diagrams are rebuilt and the menu items
  // updated afterwards.
  tesselo::viewUniqueDiagrams(session_.history.shown(), viewMenu_);
  showLayout(zoom_);
  applyViewMenu();
}

void DiagramsPage::viewAllDiagrams() {
  tesselo::viewAllDiagrams(session_.history.shown(), session_.tables, viewMenu_);
  showLayout(zoom_);
  applyViewMenu();
}

void DiagramsPage::showAllocation() {
  // The window is modal through runDialog_ and is destroyed when this method returns.
  AllocationWindow window(session_, this);
  window.applyLanguage(language_);
  window.fill(session_.history.shown());
  runDialog_(window);
}

void DiagramsPage::takeCutLengths() {
  // The first diagram of each sheet takes its new cut length; then all repaint.
  const tesselo::HistoryEntry& entry = session_.history.shown();
  // Each sheet record of material m gives its cut length to the first diagram with the same sheet
  // ordinal and material. The break stops at that diagram, so later diagrams with the same ordinal
  // keep their value: sheet Id 5 of material 2 updates only the first diagram with ordinal 5 and
  // material 2.
  for (std::size_t m = 0; m < entry.sheets.size(); ++m) {
    for (const tesselo::SheetPiece& s : entry.sheets[m]) {
      for (SheetDiagram* d : diagrams_) {
        if (d->data().sheetOrdinal == s.Id && d->data().material == static_cast<int>(m)) {
          d->data().cutLength = s.CutLength;
          break;
        }
      }
    }
  }
  // Every diagram repaints, so the cut lines and lengths shown are current.
  for (SheetDiagram* d : diagrams_) d->update();
}

void DiagramsPage::toggleCutLines() {
  // Flipping the flag alone would leave the shown lengths stale, so the cut lines are derived
  // again.
  cutLinesVisible_ = !cutLinesVisible_;
  tesselo::deriveCutLines(session_.history, session_.options);
  takeCutLengths();
}

void DiagramsPage::refresh() {
  // Rebuilds the unplaced panel at the current scale and brings the cut lines and lengths up to
  // date; the diagrams themselves stay in place.
  buildUnplacedPanel(scale_);
  tesselo::deriveCutLines(session_.history, session_.options);
  takeCutLengths();
}

void DiagramsPage::unmarkAllOffcuts() {
  // The library asks through ask_, and reports done only if the marks were removed from the
  // records.
  const tesselo::OffcutCommandResult result =
      tesselo::unmarkAllOffcuts(session_.history.shown(), session_.tables, diagramRefs(), ask_);
  if (!result.done) return;
  for (SheetDiagram* d : diagrams_) {
    for (OffcutTile* r : offcutsOn(d)) delete r;
    refreshFigures(d);
  }
  closeNameEditor();
}

// Shows the saved-offcut panel centred over the area.
void DiagramsPage::storeOffcuts() { savedPanel_->showCentred(); }

void DiagramsPage::saveLayoutCommand() {
  const QString title = qs(tesselo::text(TextId::SaveLayout, language_));
  const QString chosen = saveFile_(title, dialogStartFolder(session_.options.workFolder), QStringLiteral("sl3 (*.sl3)"));
  // An empty name means the dialog was cancelled.
  if (chosen.isEmpty()) return;
  // The header text is saved with the layout.
  tesselo::saveLayout(session_.tables, session_.history, chosen.toStdString(), header_->text().toStdString(), ask_);
}

void DiagramsPage::openLayoutCommand() {
  const QString title = qs(tesselo::text(TextId::OpenLayout, language_));
  const QString chosen = openFile_(title, dialogStartFolder(session_.options.workFolder), QStringLiteral("sl3 (*.sl3)"));
  if (chosen.isEmpty()) return;
  restoreLayoutFile(chosen);
}

void DiagramsPage::restoreLayoutFile(const QString& fileName) {
  const tesselo::RestoreLayoutReport report =
      tesselo::restoreLayout(session_.tables, session_.history, fileName.toStdString(), header_->text().toStdString());
  // Any result other than Restored leaves the page as it was.
  if (report.result != tesselo::RestoreLayoutResult::Restored) return;
  forgetSavedOffcuts();
  // The header becomes the one stored in the file.
  header_->setText(qs(report.reportHeader));
  showLayout(zoom_);
  // The history label is the current time followed by the restored suffix.
  historyList_.add(report.entryIndex, (timeLabel() + QString::fromLatin1(tesselo::kRestoredLabelSuffix)).toStdString());
  fillHistoryCombo();
  setCommandsEnabled(!diagrams_.empty());
}

void DiagramsPage::sawProgramCommand() {
  saw_->run();
  takeCutLengths();  // writing the programs derived the cut lines again
}

void DiagramsPage::sawSettingsCommand() {
  // The box is filled from the options every time, before it opens.
  sawSettings_->loadFromOptions();
  runDialog_(*sawSettings_);
}

void DiagramsPage::exportCommand() { export_->run(); }

// --- the information panel ---

void DiagramsPage::showInformation(const std::string& caption, const std::string& text) {
  infoPanel_->setCaption(qs(caption));
  info_->setText(qs(text));
}

// The wheel is to reach the diagram area whenever the mouse is over it.
void DiagramsPage::focusDiagramArea() {
  // The check avoids setting focus again on every mouse move.
  if (!area_->hasFocus()) area_->setFocus();
}

void DiagramsPage::pointedAt(SheetDiagram* sheet) {
  focusDiagramArea();
  // A rolled-up panel shows nothing, so the text is not built.
  if (infoPanel_->rolledUp()) return;
  const auto info = tesselo::InformationText::forSheet(sheet->data(), session_.options, language_);
  showInformation(info.caption, info.joined());
}

void DiagramsPage::pointedAt(PartTile* part) {
  // Only parts on a sheet move focus to the diagram area; a part in the unplaced panel leaves
  // focus where it is.
  if (part->data().onSheet) focusDiagramArea();
  if (infoPanel_->rolledUp()) return;
  const auto* sheet = qobject_cast<SheetDiagram*>(part->parentWidget());
  // A part in the unplaced panel has no sheet, so its text is built without sheet data.
  const auto info = tesselo::InformationText::forPart(part->data(), sheet != nullptr ? &sheet->data() : nullptr,
                                                      session_.options, language_);
  showInformation(info.caption, info.joined());
}

void DiagramsPage::pointedAt(OffcutTile* offcut) {
  focusDiagramArea();
  if (infoPanel_->rolledUp()) return;
  const auto* sheet = qobject_cast<SheetDiagram*>(offcut->parentWidget());
  // An offcut tile that is not on a sheet shows nothing.
  if (sheet == nullptr) return;
  const auto info = tesselo::InformationText::forOffcut(offcut->data(), sheet->data(), session_.options, language_);
  showInformation(info.caption, info.joined());
}

// --- mouse on the controls ---

void DiagramsPage::sheetPressed(SheetDiagram* sheet, QMouseEvent* event) {
  // No edits while a run holds the lock.
  if (runLock_->locked()) return;
  if (event->button() == Qt::LeftButton) {
    // A left click marks an offcut at the press position, in diagram pixels.
    markOffcutAt(sheet, event->position().toPoint());
  } else if (event->button() == Qt::RightButton && event->modifiers() == Qt::AltModifier &&
             event->buttons() == Qt::RightButton) {
    // Right button with exactly Alt, and no other button held, empties the sheet at once;
    // sheetMenuRequested then skips its menu.
    emptySheet(sheet);
  }
}

void DiagramsPage::sheetMenuRequested(SheetDiagram* sheet, QContextMenuEvent* event) {
  // The event is accepted even when it is ignored, so the request goes no further.
  event->accept();
  // Alt with the right button has emptied the sheet at the press already.
  if (runLock_->locked() || event->modifiers().testFlag(Qt::AltModifier)) return;
  // The sheet is remembered for the menu's empty-sheet action.
  menuSheet_ = sheet;
  sheetMenu_->popup(event->globalPos());
}

void DiagramsPage::markOffcutAt(SheetDiagram* sheet, QPoint pos) {
  tesselo::HistoryEntry& entry = session_.history.shown();
  // The kerf of the sheet's material is passed with the position and scale; no result means no
  // offcut was marked.
  const auto marked = tesselo::markOffcut(entry, session_.tables, sheet->ref(), {pos.x(), pos.y()}, sheet->scale(),
                                          kerfOf(sheet->data().material));
  if (!marked) return;
  // A tile for the new mark is added to the sheet without rebuilding the others.
  OffcutTile* control = createOffcut(sheet, tesselo::DiagramLayout::offcutControl(marked->offcut, sheet->scale()));
  refreshFigures(sheet);
  // The library decides whether the new mark asks for a name.
  if (marked->openNameEditor) openNameEditor(control);
}

void DiagramsPage::offcutPressed(OffcutTile* offcut, QMouseEvent* event) {
  if (runLock_->locked()) return;
  // Left or middle removes the mark; right opens the name editor on it.
  if (event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton) {
    unmarkOffcut(offcut);
  } else if (event->button() == Qt::RightButton) {
    openNameEditor(offcut);
  }
}

void DiagramsPage::unmarkOffcut(OffcutTile* offcut) {
  // Only a tile on a sheet can be unmarked.
  auto* sheet = qobject_cast<SheetDiagram*>(offcut->parentWidget());
  if (sheet == nullptr) return;
  // The record goes first. The tile is hidden at once but deleted later, so a tile still handling
  // its own event is not destroyed under it.
  tesselo::unmarkOffcut(session_.history.shown(), {offcut->data().material, offcut->data().tag}, offcut->data().id);
  refreshFigures(sheet);
  offcut->hide();
  offcut->deleteLater();
  closeNameEditor();
}

void DiagramsPage::openNameEditor(OffcutTile* offcut) {
  const QWidget* sheet = offcut->parentWidget();
  // The editor is a child of the canvas and the tile is a child of its sheet, so the editor's
  // position is the sum of both: a sheet at (20, 300) and a tile at (40, 15) put the editor at
  // (60, 315).
  nameEditor_->move(sheet->x() + offcut->x(), sheet->y() + offcut->y());
  nameEditor_->raise();
  nameEditor_->setText(qs(offcut->data().name));
  // The offcut's identifier is stored on the editor for commitName to read.
  nameEditor_->setProperty("offcutId", offcut->data().id);
  nameEditor_->show();
  nameEditor_->setFocus();
}

void DiagramsPage::commitName() {
  const int id = nameEditor_->property("offcutId").toInt();
  // The mark and its record take the same name; a blank text changes neither.
  const std::optional<std::string> name = tesselo::offcutName(nameEditor_->text().toStdString());
  if (name) {
    // The first mark with this identifier takes the name, on the page and in the records.
    bool named = false;
    for (SheetDiagram* d : diagrams_) {
      for (OffcutTile* r : offcutsOn(d)) {
        // The flag stops renaming after the first match, although the loops run on.
        if (r->data().id == id && !named) {
          r->data().name = *name;
          named = true;
        }
      }
    }
    // The records take the name whether or not a tile was found.
    tesselo::nameOffcut(session_.history.shown(), id, *name);
  }
  closeNameEditor();
}

void DiagramsPage::closeNameEditor() { nameEditor_->hide(); }

void DiagramsPage::emptySheet(SheetDiagram* sheet) {
  // Nothing changes when the library refuses to empty the sheet.
  if (!tesselo::emptySheet(session_.history.shown(), sheet->ref())) return;
  refreshFigures(sheet);
  // Only this sheet's part and offcut tiles go; other diagrams are untouched.
  for (PartTile* p : partsOn(sheet)) delete p;
  for (OffcutTile* r : offcutsOn(sheet)) delete r;
  sheet->update();
}

void DiagramsPage::partPressed(PartTile* part, QMouseEvent* event) {
  if (runLock_->locked()) return;
  // Right or middle turns the part, left starts a drag, and other buttons do nothing.
  if (event->button() == Qt::RightButton || event->button() == Qt::MiddleButton) {
    turnPart(part);
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  beginDrag(part);
  // The drag is parented to the part. Its data carries the part's tag as decimal text under the
  // part type that carriesPart checks.
  auto* drag = new QDrag(part);
  auto* mime = new QMimeData;
  mime->setData(QString::fromLatin1(kPartMimeType), QByteArray::number(part->data().tag));
  drag->setMimeData(mime);
  // The drag image shows as many copies as the drag counts.
  drag->setPixmap(part->dragImage(drag_.count));
  drag->setHotSpot(QPoint(0, 0));
  // Blocks until the drag ends. Drops during it are only recorded by droppedOn, and finishDrag
  // applies them afterwards.
  runDrag_(*drag);
  finishDrag();
}

void DiagramsPage::turnPart(PartTile* part) {
  const auto turned =
      tesselo::turnPart(session_.history.shown(), part->data().material, part->data().tag, part->data().rotated);
  if (!turned) return;
  part->data().rotated = *turned;
  // Width and height swap: a 120 by 40 tile becomes 40 by 120.
  part->resize(part->height(), part->width());
  part->update();
}

// --- dragging ---

void DiagramsPage::beginDrag(PartTile* part) {
  // Reset, so values from a previous drag do not carry over.
  dragged_ = tesselo::DraggedControl{};
  dragged_.tag = part->data().tag;
  dragged_.material = part->data().material;
  dragged_.partNumber = part->data().partNumber;
  dragged_.rotated = part->data().rotated;
  if (auto* sheet = qobject_cast<SheetDiagram*>(part->parentWidget())) {
    dragged_.place = tesselo::ControlPlace::SheetDiagram;
    // A part on a sheet drags as many copies as the sheet diagram stands for; a part in the panel
    // drags its pile count.
    dragged_.count = sheet->data().copies;
    dragged_.sheetNumber = sheet->data().sheetNumber;
  } else if (part->parentWidget() == unplacedArea_) {
    dragged_.place = tesselo::ControlPlace::UnplacedPanel;
    dragged_.count = part->data().pileCount;
  }
  // The library prepares the drag state from what is dragged.
  drag_ = tesselo::startDrag(dragged_);
  draggedControl_ = part;
  dragging_ = true;
  dropped_ = false;
  dropSheet_ = nullptr;
  // The target stays Other until a drop says otherwise.
  dropTarget_ = tesselo::DropTarget::Other;
}

bool DiagramsPage::dragOverSheet(SheetDiagram* sheet, QPoint pos) {
  // Refuses drags that did not start on this page, and any drag while a run holds the lock.
  if (!dragging_ || runLock_->locked()) return false;
  return tesselo::dragOverSheet(drag_, session_.history.shown(), sheet->ref(), kerfOf(sheet->data().material),
                                {pos.x(), pos.y()}, sheet->scale());
}

void DiagramsPage::droppedOn(tesselo::DropTarget target, SheetDiagram* sheet) {
  // Only notes the target; the records change in finishDrag, after the drag has returned.
  if (!dragging_ || runLock_->locked()) return;
  dropTarget_ = target;
  dropSheet_ = sheet;
  dropped_ = true;
}

void DiagramsPage::finishDrag() {
  if (!dragging_) return;
  dragging_ = false;
  PartTile* control = draggedControl_;
  draggedControl_ = nullptr;
  // Without a drop, the records and tiles stay as they were.
  if (!dropped_) return;
  auto* fromSheet = qobject_cast<SheetDiagram*>(control->parentWidget());
  // -1 stands for no sheet, as for a drop on the panel.
  const int targetSheet = dropSheet_ != nullptr ? dropSheet_->data().tag : -1;
  tesselo::HistoryEntry& entry = session_.history.shown();
  const tesselo::DropResult result =
      tesselo::endDrag(entry, drag_, dragged_, dropTarget_, targetSheet, session_.options.partsBottomUp);
  using Outcome = tesselo::DropOutcome;
  // Nothing happened, so the dragged tile is kept.
  if (result.outcome == Outcome::Nothing) return;
  if (fromSheet != nullptr) refreshFigures(fromSheet);
  // A new tile is made only when the part landed on a sheet and the library gives its index.
  if ((result.outcome == Outcome::PlacedFromPanel || result.outcome == Outcome::Moved) && dropSheet_ != nullptr &&
      result.placedPart >= 0) {
    const tesselo::PartPiece& part =
        entry.parts[static_cast<std::size_t>(dragged_.material)][static_cast<std::size_t>(result.placedPart)];
    // A part placed by hand gets sequence number 0.
    createPlacedPart(dropSheet_, part, 0);
    refreshFigures(dropSheet_);
  }
  // The dragged control goes in every case: a rebuild of the panel would take it with the others.
  control->hide();
  control->setParent(nullptr);
  // Deleted later, because partPressed, which called this method, is still handling the press on
  // this tile.
  control->deleteLater();
  // A move between sheets leaves the panel as it was; every other outcome can change its piles.
  if (result.outcome != Outcome::Moved) buildUnplacedPanel(scale_);
  if (dropSheet_ != nullptr) dropSheet_->update();
}

// --- keys and resizing ---

bool DiagramsPage::unplacedPanelDragEvent(QEvent* event) {
  if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
    // Enter and move events share this cast, because a drag enter event is a drag move event in
    // Qt.
    auto* over = static_cast<QDragMoveEvent*>(event);
    if (dragging_ && !runLock_->locked() && carriesPart(over->mimeData())) {
      over->acceptProposedAction();
    } else {
      over->ignore();
    }
    // The event is handled either way, so the panel's own handling never sees the drag.
    return true;
  }
  if (event->type() == QEvent::Drop) {
    auto* drop = static_cast<QDropEvent*>(event);
    drop->acceptProposedAction();
    // A drop on the panel background sends the part back to the panel.
    droppedOn(tesselo::DropTarget::PanelBackground, nullptr);
    return true;
  }
  return false;
}

bool DiagramsPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == unplacedPanel_ && unplacedPanelDragEvent(event)) return true;
  // Mouse moves on the empty canvas also give the area focus, so the wheel scrolls it.
  if (watched == canvas_ && event->type() == QEvent::MouseMove) focusDiagramArea();
  if (watched == scaleEdit_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // interpretText commits the typed digits first; otherwise value() would still hold the last
      // committed number.
      scaleEdit_->interpretText();
      applyScale();
      return true;
    }
  }
  if (watched == nameEditor_) {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        commitName();
        return true;
      }
      if (key->key() == Qt::Key_Escape) {
        closeNameEditor();
        return true;
      }
    }
    // A double click cancels editing, as Escape does.
    if (event->type() == QEvent::MouseButtonDblClick) {
      closeNameEditor();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
