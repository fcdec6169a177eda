#include "project/ui/multiplier_box.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "app/ui/qt_text.h"
#include "project/project_tables.h"
#include "project/table_boxes.h"
#include "project/ui/box_frame.h"

using namespace tesselo;

MultiplierBox::MultiplierBox(ProjectTables& tables, QWidget* parent) : QFrame(parent), tables_(tables) {
  setObjectName("multiplierBox");
  styleBoxFrame(*this);

  title_ = makeBoxTitle(this);
  factor_ = new QLineEdit("1", this);
  factor_->setObjectName("multiplierFactor");
  factor_->setAlignment(Qt::AlignRight);
  // Digits only: the core still checks the range, and an empty field is refused there.
  factor_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,4}"), factor_));
  factor_->installEventFilter(this);
  ok_ = new QPushButton(this);
  ok_->setObjectName("multiplierOk");
  cancel_ = new QPushButton(this);
  cancel_->setObjectName("multiplierCancel");

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title_);
  layout->addWidget(factor_);
  layout->addLayout(buttons);

  connect(factor_, &QLineEdit::returnPressed, this, &MultiplierBox::accept);
  connect(ok_, &QPushButton::clicked, this, &MultiplierBox::accept);
  connect(cancel_, &QPushButton::clicked, this, &MultiplierBox::cancel);
  applyLanguage(tables_.language);
  hide();
}

void MultiplierBox::applyLanguage(Language language) {
  title_->setText(qs(box_texts::kMultiplierTitle, language));
  retextOkCancel(ok_, cancel_, language);
  adjustSize();
}

void MultiplierBox::open(QWidget* grid) {
  factor_->setText("1");
  adjustSize();
  if (grid && parentWidget()) {
    const QPoint origin = parentWidget()->mapFromGlobal(grid->mapToGlobal(QPoint(0, 0)));
    move(origin.x() + (grid->width() - width()) / 2, origin.y() + (grid->height() - height()) / 2);
  }
  show();
  raise();
  factor_->setFocus();
  factor_->selectAll();
}

void MultiplierBox::accept() {
  const MultiplyResult result = multiplyQuantities(tables_, factor_->text().toStdString());
  if (result == MultiplyResult::BadFactor || result == MultiplyResult::TooLarge) {
    factor_->setFocus();
    factor_->selectAll();
    return;
  }
  hide();
  emit accepted();
}

void MultiplierBox::cancel() {
  hide();
  emit cancelled();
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
  return QFrame::eventFilter(watched, event);
}
