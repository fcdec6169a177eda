#pragma once
// The parts multiplier: a small panel over the part grid asking by how much
// the quantities of the marked parts, or of the current one, grow. The
// multiplication and its checks are the core's (multiplyQuantities).

#include "project/ui/command_box.h"

class QLineEdit;

class MultiplierBox : public CommandBox {
  Q_OBJECT

 public:
  // The tables must outlive the box; the box is a panel inside `parent`.
  explicit MultiplierBox(tesselo::ProjectTables& tables, QWidget* parent);

  // Shows the box centred over `grid` (a widget inside the parent) with "1"
  // in the field and the focus in it.
  void open(QWidget* grid);

  QLineEdit* factorField() const { return factor_; }

 protected:
  // "Ok": multiplies and closes. A factor the core refuses keeps the box open
  // (the status panel says why) so it can be corrected.
  bool apply() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* factor_ = nullptr;
};
