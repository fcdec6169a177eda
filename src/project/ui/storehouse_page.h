#pragma once
// The material storehouse page: the material list on the left, the stock of
// the chosen material in a grid on the right and the storehouse commands in
// a toolbar above the grid. The rows, their rules and the commands are the
// core's (ProjectTables::storehouseTable, table_commands, table_boxes); the grid is a
// model over the visible storehouse rows, so edits go through the table's
// rules and rows changed elsewhere show as soon as they change.

#include <QIcon>
#include <QWidget>
#include <vector>

#include "base/bitext.h"
#include "project/questions.h"
#include "project/table_commands.h"

class QAction;
class QListWidget;
class QSplitter;
class QToolButton;
class GridView;
class StorehousePrint;
class TableModel;

namespace tesselo {
struct AppSession;
}

class StorehousePage : public QWidget {
  Q_OBJECT

 public:
  // Grid columns, in order.
  enum Column { ColNC, ColX, ColY, ColQ, ColQM, ColN, ColumnCount };

  // The session must outlive the page.
  explicit StorehousePage(tesselo::AppSession& session, QWidget* parent = nullptr);
  ~StorehousePage() override;

  // Re-texts the toolbar, menus and column titles.
  void applyLanguage(tesselo::Language language);
  // Showing the page: the filter is applied again, the rows renumbered and
  // the first row marked.
  void showPage();
  // The material list (captions and pictures) and the grid from the core.
  void refresh();
  // The grid's current row and marked rows from the table, and the commands'
  // enabling; the cells always show the table as it is.
  void refreshGrid();

  // Questions of the deleting and moving commands; a Yes/No message box
  // unless replaced (the tests answer themselves).
  void setAsk(tesselo::AskYesNo ask) { ask_ = std::move(ask); }

  // The toolbar commands.
  void sortBy(tesselo::StoreSort key);
  void selectAll();
  void deleteMarked();
  void clearMaterial();
  void moveToSheets();
  // Enter and Insert in the grid: a new row at the end, its length cell being edited.
  void appendRow();

  QListWidget* materialList() const { return list_; }
  GridView* grid() const { return grid_; }
  TableModel* model() const { return model_; }
  QAction* moveAction() const { return moveAction_; }
  QAction* printAction() const { return printAction_; }
  QAction* previewAction() const { return previewAction_; }
  StorehousePrint* storehousePrint() const { return print_; }

 signals:
  // Rows went to the sheet table: its grid shows them.
  void sheetsChanged();

 private:
  void fillMaterialList();
  void materialChosen(int row);
  QVariant materialPicture(int row) const;
  void showRefusedText(const std::string& text);
  void updateEnabling();
  bool ask(const std::string& question);

  tesselo::AppSession& session_;
  tesselo::Language language_ = tesselo::Language::English;
  tesselo::AskYesNo ask_;
  QSplitter* splitter_;
  QListWidget* list_;
  TableModel* model_;
  GridView* grid_;
  std::vector<QIcon> pictures_;  // 32 x 32, one per material, for the list and the number cells
  QToolButton* sortButton_;
  QToolButton* actionButton_;
  QAction* sortActions_[4] = {};
  QAction* selectAllAction_;
  QAction* deleteAction_;
  QAction* clearAction_;
  QAction* moveAction_;
  QAction* printAction_;
  QAction* previewAction_;
  StorehousePrint* print_;
  bool filling_ = false;
};
