#pragma once
// The spacer choice of a glass unit: a panel over the part grid listing the
// spacers with ticks for the current part's Dist1 and Dist2. Whether it opens
// and what "Ok" writes are the core's (openSpacerChoice, applySpacerChoice).

#include <QFrame>

#include "app/bitext.h"
#include "project/table_boxes.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace tesselo {
class ProjectTables;
}

class SpacerChoiceBox : public QFrame {
  Q_OBJECT

 public:
  // The tables must outlive the box; it is a panel inside `parent`.
  explicit SpacerChoiceBox(tesselo::ProjectTables& tables, QWidget* parent);

  void applyLanguage(tesselo::Language language);
  // The button of a Note cell, with the pointer in `grid`'s coordinates. False,
  // and the box stays hidden, when the current part is not a glass unit of
  // two or three panes.
  bool open(QWidget* grid, QPoint pointer);

  QListWidget* list() const { return list_; }
  // The list as "Ok" hands it to the core.
  tesselo::SpacerChoice choice() const;

 public slots:
  void accept();
  void cancel();

 signals:
  void accepted();
  void cancelled();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  tesselo::ProjectTables& tables_;
  QLabel* title_ = nullptr;
  QListWidget* list_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};
