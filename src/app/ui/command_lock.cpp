#include "app/ui/command_lock.h"

#include <QActionGroup>
#include <QWidget>

CommandLock::CommandLock(QObject* parent) : QObject(parent), actions_(new QActionGroup(this)) {
  // Not a group of choices: any number of its actions may be checked.
  actions_->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
}

void CommandLock::add(QAction* action) {
  // A disabled group keeps the action disabled whatever its owner sets, and
  // gives it back the owner's last state when the group is enabled again.
  actions_->addAction(action);
}

void CommandLock::add(QWidget* widget) {
  widgets_.emplace_back(widget);
  widget->setEnabled(!locked_);
}

void CommandLock::setLocked(bool locked) {
  if (locked == locked_) return;
  locked_ = locked;
  actions_->setEnabled(!locked);
  for (const QPointer<QWidget>& w : widgets_) {
    if (w) w->setEnabled(!locked);
  }
  emit lockedChanged(locked);
}
