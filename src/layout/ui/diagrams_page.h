#pragma once
// The diagrams page: the toolbar, the sheet diagrams of the shown layout in
// the scrolling diagram area, the unplaced parts, the information panel, and
// the commands on them. Every change goes to the shown history entry through
// the core and to the controls that show it.

#include <QImage>
#include <QPointer>
#include <QStyle>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/app_session.h"
#include "base/bitext.h"
#include "app/ui/dialog_folder.h"
#include "app/ui/file_dialogs.h"
#include "layout/rearrangement.h"
#include "layout/ui/diagram_events.h"
#include "layout/viewing_modes.h"

class CommandLock;
class DiagramArea;
class SheetDiagram;
class PartTile;
class OffcutTile;
class RollPanel;
class UnplacedArea;
class SavedOffcutPanel;
class SawProgramCommand;
class SawSettingsBox;
class ExportCommand;
class AllocationWindow;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QSpinBox;
class QToolButton;
class QToolBar;
class QDialog;
class QDrag;

namespace tesselo {
struct OffcutControl;
}

class DiagramsPage : public QWidget, public DiagramEvents {
  Q_OBJECT

 public:
  using DialogRunner = std::function<void(QDialog& dialog)>;
  // Carries a started drag to its drop (QDrag::exec unless replaced): the
  // drag and drop events reach the page's widgets meanwhile.
  using DragRunner = std::function<void(QDrag& drag)>;

  // The session must outlive the page.
  explicit DiagramsPage(tesselo::AppSession& session, QWidget* parent = nullptr);
  ~DiagramsPage() override;

  void applyLanguage(tesselo::Language language);
  // The page was brought to the front.
  void showPage();

  // Rebuilds the diagrams, offcut marks and unplaced panel from the shown entry.
  void showLayout(float zoom);
  // A run or a restore has written and shown a new entry: rebuild, list it in
  // the history, enable the commands. A run also sets unique-sheets mode.
  void newLayoutShown(const QString& label, bool fromRun);

  // A calculation started (true) or was handed back (false). While it runs
  // the commands of the page's run lock are disabled, the mouse changes
  // nothing on the diagrams and a drop is refused; a run that rebuilds the
  // shown entry (from the 101st layout on) takes the diagrams off the page
  // until the hand-back shows the new layout.
  void setRunInProgress(bool running);
  // The page's commands that wait while a calculation runs. The toolbar is
  // registered as a whole: a button added to it waits with the others.
  CommandLock& runLock() const { return *runLock_; }

  // --- toolbar commands ---
  void applyScale();
  void pickHistoryItem(int index);
  void viewUniqueDiagrams();
  void viewAllDiagrams();
  void showAllocation();
  void toggleCutLines();
  void refresh();
  void unmarkAllOffcuts();
  void storeOffcuts();
  void saveLayoutCommand();
  void openLayoutCommand();
  void restoreLayoutFile(const QString& fileName);
  void sawProgramCommand();
  void sawSettingsCommand();
  void exportCommand();

  // --- mouse and drags (the controls call these; tests drive them directly) ---
  void markOffcutAt(SheetDiagram* sheet, QPoint pos);
  void unmarkOffcut(OffcutTile* offcut);
  void openNameEditor(OffcutTile* offcut);
  void commitName();
  void closeNameEditor();
  void emptySheet(SheetDiagram* sheet);
  void turnPart(PartTile* part);
  // Starts a drag of `part` without the window system's drag loop; a drop
  // follows through droppedOn() or finishDrag().
  void beginDrag(PartTile* part);
  // The end of a drag: where it was dropped (null target: cancelled or refused).
  void finishDrag();

  // DiagramEvents
  void pointedAt(SheetDiagram* sheet) override;
  void pointedAt(PartTile* part) override;
  void pointedAt(OffcutTile* offcut) override;
  void sheetPressed(SheetDiagram* sheet, QMouseEvent* event) override;
  void sheetMenuRequested(SheetDiagram* sheet, QContextMenuEvent* event) override;
  void partPressed(PartTile* part, QMouseEvent* event) override;
  void offcutPressed(OffcutTile* offcut, QMouseEvent* event) override;
  bool dragOverSheet(SheetDiagram* sheet, QPoint pos) override;
  void droppedOn(tesselo::DropTarget target, SheetDiagram* sheet) override;
  const QPixmap& texture(int material) const override;
  bool cutLinesVisible() const override { return cutLinesVisible_; }
  const tesselo::AppOptions& options() const override { return session_.options; }
  const tesselo::HistoryEntry& shownEntry() const override { return session_.history.shown(); }
  float kerfOf(int material) const override { return session_.history.kerf(material); }

  // Injection points (real dialogs unless replaced).
  void setAskYesNo(tesselo::AskYesNo ask);
  void setOpenFileDialog(FileDialog dialog) { openFile_ = std::move(dialog); }
  void setSaveFileDialog(FileDialog dialog);
  void setDialogRunner(DialogRunner runner) { runDialog_ = std::move(runner); }
  void setDragRunner(DragRunner runner) { runDrag_ = std::move(runner); }

  // --- what tests and the window look at ---
  float zoom() const { return zoom_; }
  float scale() const { return scale_; }
  const std::vector<SheetDiagram*>& diagrams() const { return diagrams_; }
  std::vector<PartTile*> unplacedParts() const;
  std::vector<PartTile*> partsOn(SheetDiagram* sheet) const;
  std::vector<OffcutTile*> offcutsOn(SheetDiagram* sheet) const;
  bool commandsEnabled() const { return commandsEnabled_; }
  QLabel* informationLabel() const { return info_; }
  RollPanel* informationPanel() const { return infoPanel_; }
  RollPanel* unplacedPanel() const { return unplacedPanel_; }
  QComboBox* historyList() const { return historyCombo_; }
  QSpinBox* scaleEdit() const { return scaleEdit_; }
  QLineEdit* reportHeader() const { return header_; }
  QLineEdit* nameEditor() const { return nameEditor_; }
  SavedOffcutPanel* savedOffcutPanel() const { return savedPanel_; }
  DiagramArea* diagramArea() const { return area_; }
  QAction* uniqueItem() const { return menuItem4_; }
  QAction* allItem() const { return menuItem5_; }
  // The sheet diagrams' own menu (a right click on a sheet) and its command.
  QMenu* sheetMenu() const { return sheetMenu_; }
  QAction* emptySheetAction() const { return emptySheetAction_; }
  QWidget* unplacedScrollBox() const;
  QToolButton* button(const char* name) const;
  const tesselo::HistoryList& history() const { return historyList_; }

 signals:
  // The page's commands became enabled or disabled.
  void commandsEnabledChanged(bool enabled);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildToolbar(QToolBar* bar);
  QToolButton* addButton(QToolBar* bar, const char* name, const tesselo::BiText& hint,
                         std::optional<QStyle::StandardPixmap> icon = std::nullopt);
  void buildUnplacedPanel(float scale);
  // Takes the sheet diagrams off the page and hides the diagram area.
  void clearDiagrams();
  // The same, and the unplaced panel emptied, the commands disabled.
  void clearLayout();
  // The saved-offcut list belongs to the layout it was saved from: a new layout starts without one.
  void forgetSavedOffcuts();
  // A drag over (or a drop on) the unplaced panel outside its piles.
  bool unplacedPanelDragEvent(QEvent* event);
  void buildOffcutMarks();
  void setCommandsEnabled(bool enabled);
  void showInformation(const std::string& caption, const std::string& text);
  void focusDiagramArea();
  void takeCutLengths();
  void fillHistoryCombo();
  void applyViewMenu();
  PartTile* createPlacedPart(SheetDiagram* sheet, const tesselo::PartPiece& part, int sequenceNumber);
  OffcutTile* createOffcut(SheetDiagram* sheet, const tesselo::OffcutControl& mark);
  void refreshFigures(SheetDiagram* sheet);
  const std::vector<std::string>& materialNames() const;
  // The sheets of the diagrams on the page, in page order.
  std::vector<tesselo::SheetRef> diagramRefs() const;

  tesselo::AppSession& session_;
  tesselo::Language language_ = tesselo::Language::English;
  float zoom_ = 1.0f;
  float scale_ = 0.0f;
  bool cutLinesVisible_ = false;
  bool commandsEnabled_ = false;
  tesselo::ViewMenu viewMenu_;
  tesselo::HistoryList historyList_;
  tesselo::DragState drag_;
  tesselo::DraggedControl dragged_;
  PartTile* draggedControl_ = nullptr;
  bool dragging_ = false;
  tesselo::DropTarget dropTarget_ = tesselo::DropTarget::Other;
  SheetDiagram* dropSheet_ = nullptr;
  bool dropped_ = false;
  std::vector<QPixmap> textures_;  // one 16 x 16 texture per material (MatI)

  QToolBar* toolbar_ = nullptr;
  DiagramArea* area_ = nullptr;
  QWidget* canvas_ = nullptr;
  std::vector<SheetDiagram*> diagrams_;
  RollPanel* unplacedPanel_ = nullptr;
  UnplacedArea* unplacedArea_ = nullptr;
  RollPanel* infoPanel_ = nullptr;
  QLabel* info_ = nullptr;
  QLineEdit* nameEditor_ = nullptr;
  SavedOffcutPanel* savedPanel_ = nullptr;
  QSpinBox* scaleEdit_ = nullptr;
  QComboBox* historyCombo_ = nullptr;
  QAction* historyAction_ = nullptr;
  QLineEdit* header_ = nullptr;
  QLabel* scaleLabel_ = nullptr;
  QLabel* historyLabel_ = nullptr;
  QLabel* headerLabel_ = nullptr;
  QMenu* viewMenuPopup_ = nullptr;  // PUVL
  QAction* menuItem4_ = nullptr;
  QAction* menuItem5_ = nullptr;
  std::vector<std::pair<QToolButton*, const tesselo::BiText*>> buttons_;
  SawSettingsBox* sawSettings_ = nullptr;
  std::unique_ptr<SawProgramCommand> saw_;
  std::unique_ptr<ExportCommand> export_;
  tesselo::AskYesNo ask_;
  FileDialog openFile_;
  FileDialog saveFile_;
  DialogRunner runDialog_;
  DragRunner runDrag_;
  CommandLock* runLock_ = nullptr;
  QMenu* sheetMenu_ = nullptr;
  QAction* emptySheetAction_ = nullptr;
  QPointer<SheetDiagram> menuSheet_;  // the sheet the menu was opened on
};
