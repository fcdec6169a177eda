#pragma once
// The commands that wait while a calculation runs. The worker writes the
// history entry it builds and the hand-back reads the history; a command that
// reads or writes the history (or shows an entry the worker may be rewriting)
// must not run in between. A window registers such commands once, closes the
// lock when a run starts and opens it at the hand-back.
//
// An action keeps the enabled state its owner gives it while the lock is
// closed and takes it when the lock opens (the lock holds it in an action
// group of its own, so an action in an exclusive group of choices cannot be
// registered). A widget is disabled with everything inside it while the lock
// is closed: register a container (a toolbar, a panel) and the widgets in it,
// added now or later, follow it with their own enabled states kept. The lock
// alone enables and disables a registered widget.

#include <QObject>
#include <QPointer>
#include <vector>

class QAction;
class QActionGroup;
class QWidget;

class CommandLock : public QObject {
  Q_OBJECT

 public:
  explicit CommandLock(QObject* parent = nullptr);

  void add(QAction* action);
  void add(QWidget* widget);

  // Closed: every registered command is disabled.
  void setLocked(bool locked);
  bool locked() const { return locked_; }

 signals:
  void lockedChanged(bool locked);

 private:
  QActionGroup* actions_;
  std::vector<QPointer<QWidget>> widgets_;
  bool locked_ = false;
};
