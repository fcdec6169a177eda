#pragma once
// The edge band box: a panel over the part grid with one customer selector
// per side. "Ok" hands the four texts to the core (applyEdgeBands), which
// writes the names and flags of the marked parts, or of the current one.

#include <QFrame>
#include <array>

#include "app/bitext.h"
#include "project/table_boxes.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace tesselo {
class ProjectTables;
}

class EdgeBandBox : public QFrame {
  Q_OBJECT

 public:
  enum Side { Left = 0, Top = 1, Right = 2, Bottom = 3 };

  // The tables must outlive the box; it is a panel inside `parent`.
  explicit EdgeBandBox(tesselo::ProjectTables& tables, QWidget* parent);

  void applyLanguage(tesselo::Language language);
  // Shows the box centred over `grid`, each selector listing "-" and the
  // customers and set to "-".
  void open(QWidget* grid);

  QComboBox* selector(Side side) const { return selectors_[side]; }
  // The selectors as "Ok" hands them to the core.
  tesselo::EdgeBands bands() const;

 public slots:
  void accept();
  void cancel();

 signals:
  void accepted();
  void cancelled();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  tesselo::ProjectTables& tables_;
  QLabel* title_ = nullptr;
  std::array<QLabel*, 4> labels_{};
  std::array<QComboBox*, 4> selectors_{};
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};
