#pragma once
// The data page: the sheet grid and the part grid side by side, each with its
// toolbar (material selector; for parts also the customer selector and the
// rotation menu). The page binds the grids to rxM and rxD and forwards the
// toolbar choices to the project tables.

#include <QComboBox>
#include <QWidget>
#include <vector>

#include "app/bitext.h"
#include "project/questions.h"

namespace tesselo {
struct AppSession;
class Table;
}  // namespace tesselo

class GridView;
class TableModel;
class QGroupBox;
class QSplitter;
class QToolButton;
class QMenu;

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

  // Titles, column titles, selector texts and the column layout that follows the options.
  void applyLanguage(tesselo::Language language);
  // Shows or hides the customer and indent columns from the options.
  void applyColumnLayout();
  // Refills the material and customer selectors from the tables.
  void refillSelectors();
  // The question asked before marked rows are deleted (a message box unless replaced).
  void setAskYesNo(tesselo::AskYesNo ask) { ask_ = std::move(ask); }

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

 private:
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
};
