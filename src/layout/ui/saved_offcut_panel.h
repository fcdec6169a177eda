#pragma once
// The list of offcuts saved from the shown layout, floating over the sheet
// diagrams: the saved rows (savedOffcutTable) in a grid with their material drawn, and a
// menu that saves the marked offcuts of the layout into the storehouse,
// takes saved ones out again, sorts the list or closes the panel. The rows
// and the rules are the core's (layout/offcuts.h); the panel runs them.

#include <QGroupBox>
#include <QPixmap>
#include <functional>
#include <vector>

#include "base/bitext.h"
#include "layout/offcuts.h"
#include "layout/rearrangement.h"
#include "project/questions.h"

namespace tesselo {
struct AppSession;
}  // namespace tesselo

class GridView;
class TableModel;
class QAction;
class QMenu;
class QModelIndex;
class QPainter;
class QStyleOptionViewItem;
class QToolButton;

class SavedOffcutPanel : public QGroupBox {
  Q_OBJECT

 public:
  // Grid columns, in order.
  enum Column { ColNC, ColMaterial, ColX, ColY, ColQ, ColNote, ColumnCount };

  // The session must outlive the panel.
  explicit SavedOffcutPanel(tesselo::AppSession& session, QWidget* parent = nullptr);
  ~SavedOffcutPanel() override;

  // The sheet diagrams on the page: their offcuts go back to waste when the marks go.
  void setDiagramsProvider(std::function<std::vector<tesselo::SheetRef>()> provider) {
    diagrams_ = std::move(provider);
  }
  // The questions of the commands (a Yes/No message box unless replaced).
  void setAskYesNo(tesselo::AskYesNo ask) { ask_ = std::move(ask); }

  // Centred over the parent widget, shown and raised above the diagrams.
  void showCentred();
  // Title, column titles and menu texts.
  void applyLanguage(tesselo::Language language);

  // The menu commands, as the menu runs them.
  void saveMarkedOffcuts();
  void deleteSelectedRows();
  void deleteAllSavedOffcuts();
  void sortBy(tesselo::SavedOffcutSort key);
  // Enabled states of the menu from the shown layout and the saved rows.
  void updateEnabling();

  GridView* grid() const { return grid_; }
  TableModel* model() const { return model_; }
  QToolButton* actionButton() const { return actionButton_; }
  QMenu* actionMenu() const { return actionMenu_; }
  QMenu* sortMenu() const { return sortMenu_; }
  QAction* saveMarkedAction() const { return saveMarked_; }
  QAction* deleteSelectedAction() const { return deleteSelected_; }
  QAction* deleteAllAction() const { return deleteAll_; }
  QAction* sortAction(tesselo::SavedOffcutSort key) const;
  QAction* cancelAction() const { return cancel_; }
  QToolButton* closeButton() const { return closeButton_; }

 signals:
  // The marks of the shown layout went (after Save Marked Offcuts): the page
  // takes its offcut controls away and draws the diagrams' figures again.
  void offcutsUnmarked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The shown layout; null while no run has made one.
  tesselo::HistoryEntry* shownEntry() const;
  void paintMaterial(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

  tesselo::AppSession& session_;
  tesselo::Language language_ = tesselo::Language::English;
  tesselo::AskYesNo ask_;
  std::function<std::vector<tesselo::SheetRef>()> diagrams_;
  std::vector<QPixmap> pictures_;

  TableModel* model_ = nullptr;
  GridView* grid_ = nullptr;
  QToolButton* actionButton_ = nullptr;
  QMenu* actionMenu_ = nullptr;
  QMenu* sortMenu_ = nullptr;
  QAction* saveMarked_ = nullptr;
  QAction* deleteSelected_ = nullptr;
  QAction* deleteAll_ = nullptr;
  QAction* sortActions_[4] = {};
  QAction* cancel_ = nullptr;
  QToolButton* closeButton_ = nullptr;
};
