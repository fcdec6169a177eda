/*
 * Stacks a full-width caption button above one content widget. A click on the caption flips the
 * rolled-up state, which hides or shows the content, turns the arrow right or down and emits
 * rolled.
 */
#include "layout/ui/roll_panel.h"

#include <QToolButton>
#include <QVBoxLayout>

RollPanel::RollPanel(QWidget* parent)
    : QWidget(parent), caption_(new QToolButton(this)), layout_(new QVBoxLayout(this)) {
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  caption_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  caption_->setArrowType(Qt::DownArrow);
  caption_->setAutoRaise(true);
  caption_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  layout_->addWidget(caption_);
  connect(caption_, &QToolButton::clicked, this, [this] { setRolledUp(!rolledUp_); });
}

void RollPanel::setCaption(const QString& caption) { caption_->setText(caption); }
QString RollPanel::caption() const { return caption_->text(); }

void RollPanel::setContent(QWidget* content) {
  content_ = content;
  layout_->addWidget(content, 1);
  // Content added later takes the current state, so content given to a panel that is already
  // rolled up stays hidden.
  content->setVisible(!rolledUp_);
}

void RollPanel::setRolledUp(bool rolledUp) {
  rolledUp_ = rolledUp;
  caption_->setArrowType(rolledUp ? Qt::RightArrow : Qt::DownArrow);
  // Before any content is set, only the state and the arrow change.
  if (content_ != nullptr) content_->setVisible(!rolledUp);
  emit rolled(rolledUp);
}
