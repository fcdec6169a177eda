#pragma once
// What the table command boxes share: a raised panel over a grid with a bold
// centred title, "Ok" and "Cancel". "Ok" hands the box's fields to the core
// and closes the box; "Cancel" and Escape close it and change nothing.

#include <QFrame>

#include "base/bitext.h"

class QLabel;
class QLayout;
class QPushButton;

namespace tesselo {
class ProjectTables;
}

class CommandBox : public QFrame {
  Q_OBJECT

 public:
  // Title, "Ok", "Cancel" and the box's own texts in `language`.
  void applyLanguage(tesselo::Language language);

 public slots:
  // "Ok": the box's command; the box closes unless the command kept it open.
  void accept();
  void cancel();

 signals:
  void accepted();
  void cancelled();

 protected:
  // The tables must outlive the box; it is a panel inside `parent`, hidden
  // until opened. The buttons are named `names` + "Ok" / "Cancel".
  CommandBox(tesselo::ProjectTables& tables, const tesselo::BiText& title, const char* objectName, const char* names,
             QWidget* parent);

  // Lays the box out: the title, `body`, the buttons.
  void setBody(QLayout* body);
  // Runs the command on the tables; false keeps the box open.
  virtual bool apply() = 0;
  // The box's own texts beside the title and the buttons.
  virtual void retext(tesselo::Language /*language*/) {}

  // The box's top left corner in `grid`'s coordinates: centred over it, or
  // `leftOffset` pixels left of the pointer, below it when there is room
  // in the grid and ending at it otherwise.
  QPoint centredOver(const QWidget* grid) const;
  QPoint byPointer(const QWidget* grid, QPoint pointer, int leftOffset) const;
  // Moves the box to `inGrid` (coordinates of `grid`), shows it and brings it to the front.
  void showInGrid(QWidget* grid, QPoint inGrid);

  void keyPressEvent(QKeyEvent* event) override;

  tesselo::ProjectTables& tables_;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;

 private:
  const tesselo::BiText& titleText_;
  QLabel* title_ = nullptr;
};
