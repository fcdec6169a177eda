#pragma once
// The spacer choice of a glass unit: a panel over the part grid listing the
// spacers with ticks for the current part's Dist1 and Dist2. Whether it opens
// and what "Ok" writes are the core's (openSpacerChoice, applySpacerChoice).

#include "project/table_boxes.h"
#include "project/ui/command_box.h"

class QListWidget;

class SpacerChoiceBox : public CommandBox {
  Q_OBJECT

 public:
  // The tables must outlive the box; it is a panel inside `parent`.
  explicit SpacerChoiceBox(tesselo::ProjectTables& tables, QWidget* parent);

  // The button of a Note cell, with the pointer in `grid`'s coordinates. False,
  // and the box stays hidden, when the current part is not a glass unit of
  // two or three panes.
  bool open(QWidget* grid, QPoint pointer);

  QListWidget* list() const { return list_; }
  // The list as "Ok" hands it to the core.
  tesselo::SpacerChoice choice() const;

 protected:
  bool apply() override;

 private:
  QListWidget* list_ = nullptr;
};
