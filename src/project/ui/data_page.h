#pragma once
// The data page: the sheet grid and the part grid side by side, each with its
// toolbar (material selector; for parts also the customer selector, the
// rotation menu and the "AutoCad Parts" menu), under the page's toolbar of
// project commands (add and save a project, total areas). The page binds the
// grids to sheetTable and partTable and forwards the choices to the project tables; the
// grids' context menus exchange rows with the system clipboard.

#include <QComboBox>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "base/bitext.h"
#include "app/ui/dialog_folder.h"
#include "app/ui/file_dialogs.h"
#include "project/app_data_files.h"
#include "project/clipboard_text.h"
#include "project/questions.h"

namespace tesselo {
struct AppSession;
class DxfImport;
class Table;
}  // namespace tesselo

class CommandLock;
class GridView;
class TableModel;
class QGroupBox;
class QSplitter;
class QToolButton;
class QMenu;
class MultiplierBox;
class TrimEditor;
class SpacerChoiceBox;
class EdgeBandBox;
class QAction;
class QDialog;
class QToolBar;

// A selector that reports every closing of its drop-down list, whether or not
// the choice changed (the choice is already in currentIndex() when it is told).
class ClosingComboBox : public QComboBox {
  Q_OBJECT

 public:
  using QComboBox::QComboBox;
  void showPopup() override;
  void hidePopup() override;

 signals:
  void popupClosed();

 private:
  bool open_ = false;
};

class DataPage : public QWidget {
  Q_OBJECT

 public:
  // Sheet grid columns, in order.
  enum SheetColumn { SheetNC, SheetName, SheetX, SheetY, SheetQ, SheetPRT, SheetKW, SheetPT, SheetNote, SheetColumns };
  // Part grid columns, in order.
  enum PartColumn {
    PartNC, PartName, PartX, PartY, PartQ, PartRotation, PartNameE, PartZakaz, PartDateO, PartSetZ, PartNote,
    PartNoteG, PartDist1, PartColumns
  };

  // The session must outlive the page.
  explicit DataPage(tesselo::AppSession& session, QWidget* parent = nullptr);
  ~DataPage() override;

  using FileDialog = ::FileDialog;
  // Shows a window of the page's commands modally (QDialog::exec unless replaced).
  using DialogRunner = std::function<void(QDialog& dialog)>;

  // Titles, column titles, selector texts and the column layout that follows the options.
  void applyLanguage(tesselo::Language language);
  // Shows or hides the customer and indent columns from the options.
  void applyColumnLayout();
  // Refills the material and customer selectors from the tables.
  void refillSelectors();
  // Both material selectors show the material chosen last (the material menu chooses for both).
  void showChosenMaterial();
  // The question asked before marked rows are deleted (a message box unless replaced).
  void setAskYesNo(tesselo::AskYesNo ask) { ask_ = std::move(ask); }
  // The open and save dialogs of the project and drawing commands (file dialogs unless replaced).
  void setOpenFileDialog(FileDialog dialog) { openFile_ = std::move(dialog); }
  void setSaveFileDialog(FileDialog dialog) { saveFile_ = std::move(dialog); }
  void setDialogRunner(DialogRunner runner) { runDialog_ = std::move(runner); }

  // The commands, as their buttons and menus run them.
  void addProjectCommand();
  void saveProjectCommand();
  void totalAreasCommand();
  void importAutoCadPart();
  void showAutoCadPart();
  void copyToClipboard(tesselo::ClipboardLayout layout);
  void addFromClipboard(tesselo::ClipboardLayout layout);

  // The widths of the sheet grid's first 8 and the part grid's first 12
  // columns, as the settings store keeps them between runs. Widths of 0 or
  // less (a hidden column) leave the column as it is.
  void readColumnWidths(tesselo::GridColumnWidths& widths) const;
  void applyColumnWidths(const tesselo::GridColumnWidths& widths);

  GridView* sheetGrid() const { return sheetGrid_; }
  GridView* partGrid() const { return partGrid_; }
  TableModel* sheetModel() const { return sheetModel_; }
  TableModel* partModel() const { return partModel_; }
  ClosingComboBox* sheetMaterialSelector() const { return sheetMaterial_; }
  ClosingComboBox* partMaterialSelector() const { return partMaterial_; }
  ClosingComboBox* customerSelector() const { return customer_; }
  QMenu* rotationMenu() const { return rotationMenu_; }
  QSplitter* splitter() const { return splitter_; }
  QGroupBox* sheetBox() const { return sheetBox_; }
  QGroupBox* partBox() const { return partBox_; }
  QToolBar* commandBar() const { return commandBar_; }
  QAction* addProjectAction() const { return addProject_; }
  QAction* saveProjectAction() const { return saveProject_; }
  QAction* totalAreasAction() const { return totalAreas_; }
  QToolButton* autoCadButton() const { return autoCadButton_; }
  QMenu* autoCadMenu() const { return autoCadMenu_; }
  QAction* importAutoCadAction() const { return importAutoCad_; }
  QAction* showAutoCadAction() const { return showAutoCad_; }
  QMenu* sheetContextMenu() const { return sheetMenu_; }
  // The grids' own command menus and boxes.
  QMenu* sheetSortMenu() const { return sheetSortMenu_; }
  QMenu* sheetActionMenu() const { return sheetActionMenu_; }
  QMenu* partSortMenu() const { return partSortMenu_; }
  QMenu* partActionMenu() const { return partActionMenu_; }
  // The action-menu entries that finish a job against the shown layout.
  QAction* removeCutMaterialAction() const { return removeCutMaterial_; }
  QAction* moveToStorehouseAction() const { return moveToStorehouse_; }
  QAction* removeCutPartsAction() const { return removeCutParts_; }
  // The page's commands that wait while a calculation runs (those that read the layout history).
  CommandLock& runLock() const { return *runLock_; }
  QToolButton* trimButton() const { return trimButton_; }
  QToolButton* edgeBandButton() const { return edgeBandButton_; }
  MultiplierBox* multiplierBox() const { return multiplier_; }
  TrimEditor* trimEditor() const { return trims_; }
  SpacerChoiceBox* spacerChoiceBox() const { return spacers_; }
  EdgeBandBox* edgeBandBox() const { return bands_; }
  // The sheet row's trim editor, as the button of its trim cell opens it.
  void openTrimEditorAtCell(const QModelIndex& index);
  QMenu* partContextMenu() const { return partMenu_; }
  // The clipboard action of a context menu for `layout` (Storehouse has none here).
  QAction* copyAction(tesselo::ClipboardLayout layout) const;
  QAction* pasteAction(tesselo::ClipboardLayout layout) const;

 private:
  void buildCommandBar();
  void buildContextMenus();
  void buildTableMenus();
  void applyTableMenuTexts();
  void applyCommandTexts();
  void buildSheetSide();
  void buildPartSide();
  void setUpPainters();
  void setColumnWidths();
  void refillMaterialSelector(QComboBox* selector);
  void showRefusedText(const std::string& text);

  tesselo::AppSession& session_;
  tesselo::Language language_ = tesselo::Language::English;
  tesselo::AskYesNo ask_;
  std::vector<QPixmap> pictures32_;
  std::vector<QPixmap> pictures16_;

  QSplitter* splitter_ = nullptr;
  QGroupBox* sheetBox_ = nullptr;
  QGroupBox* partBox_ = nullptr;
  TableModel* sheetModel_ = nullptr;
  TableModel* partModel_ = nullptr;
  GridView* sheetGrid_ = nullptr;
  GridView* partGrid_ = nullptr;
  ClosingComboBox* sheetMaterial_ = nullptr;
  ClosingComboBox* partMaterial_ = nullptr;
  ClosingComboBox* customer_ = nullptr;
  QToolButton* rotationButton_ = nullptr;
  QMenu* rotationMenu_ = nullptr;

  std::unique_ptr<tesselo::DxfImport> dxf_;
  FileDialog openFile_;
  FileDialog saveFile_;
  DialogRunner runDialog_;
  QToolBar* commandBar_ = nullptr;
  QAction* addProject_ = nullptr;
  QAction* saveProject_ = nullptr;
  QAction* totalAreas_ = nullptr;
  QToolButton* autoCadButton_ = nullptr;
  QMenu* autoCadMenu_ = nullptr;
  QAction* importAutoCad_ = nullptr;
  QAction* showAutoCad_ = nullptr;
  QMenu* sheetMenu_ = nullptr;
  QMenu* partMenu_ = nullptr;
  QAction* copySheets_ = nullptr;
  QAction* pasteSheets_ = nullptr;
  QAction* copyParts_ = nullptr;
  QAction* pasteParts_ = nullptr;
  QAction* copyPartsLite_ = nullptr;
  QAction* pastePartsLite_ = nullptr;

  QToolButton* sheetSortButton_ = nullptr;
  QToolButton* sheetActionButton_ = nullptr;
  QToolButton* partSortButton_ = nullptr;
  QToolButton* partActionButton_ = nullptr;
  QMenu* sheetSortMenu_ = nullptr;
  QMenu* sheetActionMenu_ = nullptr;
  QMenu* partSortMenu_ = nullptr;
  QMenu* partActionMenu_ = nullptr;
  QAction* removeCutMaterial_ = nullptr;
  QAction* moveToStorehouse_ = nullptr;
  QAction* removeCutParts_ = nullptr;
  CommandLock* runLock_ = nullptr;
  QToolButton* trimButton_ = nullptr;
  QToolButton* edgeBandButton_ = nullptr;
  MultiplierBox* multiplier_ = nullptr;
  TrimEditor* trims_ = nullptr;
  SpacerChoiceBox* spacers_ = nullptr;
  EdgeBandBox* bands_ = nullptr;
  std::vector<std::pair<QAction*, tesselo::BiText>> menuTexts_;
};
