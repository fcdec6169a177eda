/*
 * A small panel that reads a whole-number factor and hands it, as text, to the core's
 * multiplyQuantities. The field starts at "1", takes up to four digits and accepts on Return. open
 * resets and selects it each time. A refused factor puts the focus back with the text selected, so
 * the user can type over it. The event filter drops minus and turns Escape into cancel before the
 * base class sees the key.
 */
#include "project/ui/multiplier_box.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "project/project_tables.h"
#include "project/table_boxes.h"

using namespace tesselo;

MultiplierBox::MultiplierBox(ProjectTables& tables, QWidget* parent)
    : CommandBox(tables, box_texts::kMultiplierTitle, "multiplierBox", "multiplier", parent) {
  factor_ = new QLineEdit("1", this);
  factor_->setObjectName("multiplierFactor");
  factor_->setAlignment(Qt::AlignRight);
  // Digits only: the core still checks the range, and an empty field is refused there.
  factor_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,4}"), factor_));
  factor_->installEventFilter(this);
  auto* body = new QVBoxLayout;
  body->addWidget(factor_);
  setBody(body);

  connect(factor_, &QLineEdit::returnPressed, this, &MultiplierBox::accept);
  applyLanguage(tables_.language);
}

void MultiplierBox::open(QWidget* grid) {
  factor_->setText("1");
  adjustSize();
  showInGrid(grid, grid ? centredOver(grid) : QPoint());
  factor_->setFocus();
  factor_->selectAll();
}

bool MultiplierBox::apply() {
  const MultiplyResult result = multiplyQuantities(tables_, factor_->text().toStdString());
  // Only these two results keep the box open; every other result returns true and the box closes.
  if (result == MultiplyResult::BadFactor || result == MultiplyResult::TooLarge) {
    factor_->setFocus();
    factor_->selectAll();
    return false;
  }
  return true;
}

bool MultiplierBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == factor_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Minus) return true;
    if (key->key() == Qt::Key_Escape) {
      cancel();
      return true;
    }
  }
  return CommandBox::eventFilter(watched, event);
}
