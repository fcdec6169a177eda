#pragma once
// The sheet trim editor: a panel over the sheet grid with the four side trims,
// the all-sides check box and its common value. What the fields show when
// opened and what "Ok" writes to the sheets are the core's (table_boxes.h).

#include <array>

#include "project/table_boxes.h"
#include "project/ui/command_box.h"

class QCheckBox;
class QDoubleSpinBox;
class QLabel;

class TrimEditor : public CommandBox {
  Q_OBJECT

 public:
  enum Side { Left = 0, Top = 1, Right = 2, Bottom = 3 };

  // The tables must outlive the editor; it is a panel inside `parent`.
  explicit TrimEditor(tesselo::ProjectTables& tables, QWidget* parent);

  // The toolbar button: centred over `grid`, then 20 pixels left and down;
  // the check box keeps its state; the sides show the first sheet's trims.
  void openFromToolbar(QWidget* grid);
  // The button of a PT cell, with the pointer in `grid`'s coordinates: placed
  // by the pointer; the check box is cleared; the sides show the current
  // sheet's trims.
  void openFromCell(QWidget* grid, QPoint pointer);

  QDoubleSpinBox* sideField(Side side) const { return sides_[side]; }
  QDoubleSpinBox* commonField() const { return common_; }
  QCheckBox* allSidesBox() const { return allSides_; }
  // What the controls hold, as "Ok" hands it to the core.
  tesselo::TrimBoxValues values() const;

 protected:
  bool apply() override;
  void retext(tesselo::Language language) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void showTrims(const tesselo::Trims& trims);
  void updateEnabling();
  void showAt(QWidget* grid, QPoint topLeftInGrid);

  std::array<QLabel*, 4> sideLabels_{};
  std::array<QDoubleSpinBox*, 4> sides_{};
  QCheckBox* allSides_ = nullptr;
  QDoubleSpinBox* common_ = nullptr;
};
