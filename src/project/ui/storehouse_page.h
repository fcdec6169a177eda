#pragma once
// The material storehouse page: the material list on the left, the stock of
// the chosen material in a grid on the right and the storehouse commands in
// a toolbar above the grid. The rows, their rules and the commands are the
// core's (ProjectTables::rxMat, table_commands, table_boxes); the page shows
// the visible storehouse rows and forwards edits, keys and menu choices.

#include <QWidget>

#include "app/bitext.h"
#include "project/questions.h"
#include "project/table_commands.h"

class QAction;
class QListWidget;
class QSplitter;
class QTableWidget;
class QToolButton;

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
  QTableWidget* grid() const { return grid_; }
  QAction* moveAction() const { return moveAction_; }

 signals:
  // Rows went to the sheet table: its grid shows them.
  void sheetsChanged();

 private:
  void fillMaterialList();
  void materialChosen(int row);
  void cellEdited(int row, int column);
  void showRow(int position);
  void marksFromSelection();
  void updateEnabling();
  bool ask(const std::string& question);

  tesselo::AppSession& session_;
  tesselo::Language language_ = tesselo::Language::English;
  tesselo::AskYesNo ask_;
  QSplitter* splitter_;
  QListWidget* list_;
  QTableWidget* grid_;
  QToolButton* sortButton_;
  QToolButton* actionButton_;
  QAction* sortActions_[4] = {};
  QAction* selectAllAction_;
  QAction* deleteAction_;
  QAction* clearAction_;
  QAction* moveAction_;
  bool filling_ = false;
  bool acting_ = false;  // the page changes the rows itself and shows them afterwards
  int observer_ = 0;
};
