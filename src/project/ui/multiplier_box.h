#pragma once
// The parts multiplier: a small panel over the part grid asking by how much
// the quantities of the marked parts, or of the current one, grow. The
// multiplication and its checks are the core's (multiplyQuantities).

#include <QFrame>

#include "app/bitext.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tesselo {
class ProjectTables;
}

class MultiplierBox : public QFrame {
  Q_OBJECT

 public:
  // The tables must outlive the box; the box is a panel inside `parent`.
  explicit MultiplierBox(tesselo::ProjectTables& tables, QWidget* parent);

  void applyLanguage(tesselo::Language language);
  // Shows the box centred over `grid` (a widget inside the parent) with "1"
  // in the field and the focus in it.
  void open(QWidget* grid);

  QLineEdit* factorField() const { return factor_; }

 public slots:
  // "Ok": multiplies and closes. A factor the core refuses keeps the box open
  // (the status panel says why) so it can be corrected.
  void accept();
  void cancel();

 signals:
  void accepted();
  void cancelled();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  tesselo::ProjectTables& tables_;
  QLabel* title_ = nullptr;
  QLineEdit* factor_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};
