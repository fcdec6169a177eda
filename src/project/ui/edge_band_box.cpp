/*
 * Builds a four-row panel with a label and a selector for each side, in the order left, top,
 * right, bottom. Every time it is opened, each selector is refilled with the tables' side list,
 * headed by "-", and reset to "-". bands() reads the four choices, and apply passes them to
 * applyEdgeBands on the shared tables.
 */
#include "project/ui/edge_band_box.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

#include "app/ui/qt_text.h"
#include "project/project_tables.h"

using namespace tesselo;

EdgeBandBox::EdgeBandBox(ProjectTables& tables, QWidget* parent)
    : CommandBox(tables, box_texts::kEdgeBandTitle, "edgeBandBox", "band", parent) {
  // The object names follow the Side enum order, so row i of the grid and selectors_[i] are the
  // same side.
  static constexpr std::array<const char*, 4> names{"bandLeft", "bandTop", "bandRight", "bandBottom"};
  auto* grid = new QGridLayout;
  for (int side = 0; side < 4; ++side) {
    labels_[side] = new QLabel(this);
    selectors_[side] = new QComboBox(this);
    selectors_[side]->setObjectName(names[side]);
    selectors_[side]->setMinimumWidth(140);
    grid->addWidget(labels_[side], side, 0);
    grid->addWidget(selectors_[side], side, 1);
  }
  setBody(grid);
  applyLanguage(tables_.language);
}

void EdgeBandBox::retext(Language language) {
  const std::array<const BiText*, 4> labels{&box_texts::kBandLeft, &box_texts::kBandTop, &box_texts::kBandRight,
                                            &box_texts::kBandBottom};
  for (int side = 0; side < 4; ++side) labels_[side]->setText(qs(*labels[side], language));
}

// Each opening refills the lists, so customers added since the last opening appear. For example,
// {"-","Oak"} is used as it is, {"Oak"} becomes {"-","Oak"}, and an empty list becomes {"-"}.
void EdgeBandBox::open(QWidget* grid) {
  QStringList items;
  for (const std::string& name : tables_.sideSelector) items << QString::fromStdString(name);
  // The selector list of the tables starts with "-"; it is kept first even if that list was left empty.
  if (items.isEmpty() || items.front() != "-") items.prepend("-");
  for (QComboBox* selector : selectors_) {
    selector->clear();
    selector->addItems(items);
    selector->setCurrentIndex(0);
  }
  adjustSize();
  // Without a grid, the box is shown at a default point instead of centred.
  showInGrid(grid, grid ? centredOver(grid) : QPoint());
  selectors_[Left]->setFocus();
}

EdgeBands EdgeBandBox::bands() const {
  auto textOf = [](const QComboBox* selector) {
    // A selector with no current item, index -1, counts as "-", the same as the "no band" entry.
    return selector->currentIndex() < 0 ? std::string("-") : selector->currentText().toStdString();
  };
  EdgeBands result;
  result.left = textOf(selectors_[Left]);
  result.top = textOf(selectors_[Top]);
  result.right = textOf(selectors_[Right]);
  result.bottom = textOf(selectors_[Bottom]);
  return result;
}

bool EdgeBandBox::apply() {
  // The box reports success whatever applyEdgeBands does with the four texts.
  applyEdgeBands(tables_, bands());
  return true;
}
