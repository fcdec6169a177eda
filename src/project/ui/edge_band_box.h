#pragma once
// The edge band box: a panel over the part grid with one customer selector
// per side. "Ok" hands the four texts to the core (applyEdgeBands), which
// writes the names and flags of the marked parts, or of the current one.

#include <array>

#include "project/table_boxes.h"
#include "project/ui/command_box.h"

class QComboBox;
class QLabel;

class EdgeBandBox : public CommandBox {
  Q_OBJECT

 public:
  enum Side { Left = 0, Top = 1, Right = 2, Bottom = 3 };

  // The tables must outlive the box; it is a panel inside `parent`.
  explicit EdgeBandBox(tesselo::ProjectTables& tables, QWidget* parent);

  // Shows the box centred over `grid`, each selector listing "-" and the
  // customers and set to "-".
  void open(QWidget* grid);

  QComboBox* selector(Side side) const { return selectors_[side]; }
  // The selectors as "Ok" hands them to the core.
  tesselo::EdgeBands bands() const;

 protected:
  bool apply() override;
  void retext(tesselo::Language language) override;

 private:
  std::array<QLabel*, 4> labels_{};
  std::array<QComboBox*, 4> selectors_{};
};
