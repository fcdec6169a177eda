/*
 * Builds the trim panel: four side spin boxes in a grid, and an all-sides check box beside a
 * common spin box, each ranged 0 to kMaxTrim with two decimals. The check box's toggled signal
 * drives updateEnabling, so either the sides or the common value is editable, never both. Both
 * open paths load trims from the core, size the panel, place it over the grid and focus the first
 * enabled field. apply reads the controls into TrimBoxValues and hands them to applyTrims.
 */
#include "project/ui/trim_editor.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/qt_text.h"
#include "project/project_tables.h"

using namespace tesselo;

namespace {
QDoubleSpinBox* trimField(QWidget* parent, const char* name) {
  auto* field = new QDoubleSpinBox(parent);
  field->setObjectName(name);
  field->setRange(0, kMaxTrim);
  field->setDecimals(2);
  field->setAlignment(Qt::AlignRight);
  // With no spin buttons the values are typed, and the minimum width keeps room for them.
  field->setButtonSymbols(QAbstractSpinBox::NoButtons);
  field->setMinimumWidth(70);
  return field;
}
}  // namespace

TrimEditor::TrimEditor(ProjectTables& tables, QWidget* parent)
    : CommandBox(tables, box_texts::kTrimTitle, "trimEditor", "trim", parent) {
  // The names are in Side order, so sides_[Left] through sides_[Bottom] line up with the enum.
  static constexpr std::array<const char*, 4> names{"trimLeft", "trimTop", "trimRight", "trimBottom"};
  auto* grid = new QGridLayout;
  for (int side = 0; side < 4; ++side) {
    sideLabels_[side] = new QLabel(this);
    sides_[side] = trimField(this, names[side]);
    grid->addWidget(sideLabels_[side], side, 0);
    grid->addWidget(sides_[side], side, 1);
  }
  allSides_ = new QCheckBox(this);
  allSides_->setObjectName("trimAllSides");
  common_ = trimField(this, "trimCommon");
  auto* all = new QHBoxLayout;
  all->addWidget(allSides_, 1);
  all->addWidget(common_);

  auto* body = new QVBoxLayout;
  body->addLayout(grid);
  body->addLayout(all);
  setBody(body);

  connect(allSides_, &QCheckBox::toggled, this, &TrimEditor::updateEnabling);
  // Called once directly because toggled fires only on a change, not for the initial unchecked
  // state.
  updateEnabling();
  applyLanguage(tables_.language);
}

void TrimEditor::retext(Language language) {
  const std::array<const BiText*, 4> labels{&box_texts::kTrimLeft, &box_texts::kTrimTop, &box_texts::kTrimRight,
                                            &box_texts::kTrimBottom};
  for (int side = 0; side < 4; ++side) sideLabels_[side]->setText(qs(*labels[side], language));
  // The check box label spans three lines joined by newlines.
  allSides_->setText(qs(box_texts::kTrimAllSides1, language) + "\n" + qs(box_texts::kTrimAllSides2, language) + "\n" +
                     qs(box_texts::kTrimAllSides3, language));
}

void TrimEditor::showTrims(const Trims& trims) {
  sides_[Left]->setValue(trims.left);
  sides_[Top]->setValue(trims.top);
  sides_[Right]->setValue(trims.right);
  sides_[Bottom]->setValue(trims.bottom);
}

void TrimEditor::updateEnabling() {
  const bool all = allSides_->isChecked();
  for (auto* field : sides_) field->setEnabled(!all);
  common_->setEnabled(all);
}

void TrimEditor::showAt(QWidget* grid, QPoint topLeftInGrid) {
  showInGrid(grid, topLeftInGrid);
  // With the check box set the side fields are disabled; the first enabled field takes the focus then.
  if (sides_[Left]->isEnabled()) {
    sides_[Left]->setFocus();
    sides_[Left]->selectAll();
  } else {
    common_->setFocus();
  }
}

void TrimEditor::openFromToolbar(QWidget* grid) {
  // The toolbar path leaves the check box as it was and loads the first sheet's trims.
  showTrims(firstSheetTrims(tables_));
  adjustSize();
  // With no grid the panel is placed at QPoint(); otherwise it lands 20 pixels left of and below
  // the centred spot.
  showAt(grid, grid ? centredOver(grid) + QPoint(-20, 20) : QPoint());
}

void TrimEditor::openFromCell(QWidget* grid, QPoint pointer) {
  // Clearing the box first re-enables the side fields through the toggled connection, so showAt
  // then focuses the left field.
  allSides_->setChecked(false);
  showTrims(currentSheetTrims(tables_));
  adjustSize();
  showAt(grid, byPointer(grid, pointer, kTrimBoxLeftOffset));
}

TrimBoxValues TrimEditor::values() const {
  TrimBoxValues v;
  v.sides = {sides_[Left]->value(), sides_[Top]->value(), sides_[Right]->value(), sides_[Bottom]->value()};
  v.allSides = allSides_->isChecked();
  v.common = common_->value();
  return v;
}

bool TrimEditor::apply() {
  // A number still being typed counts as entered.
  for (auto* field : sides_) field->interpretText();
  common_->interpretText();
  const TrimBoxValues v = values();
  // With all sides set, the side fields are overwritten with the common value before the core
  // writes, e.g. common 3.5 shows 3.5 in all four.
  if (v.allSides) showTrims({v.common, v.common, v.common, v.common});
  applyTrims(tables_, v);
  // This apply never refuses.
  return true;
}

void TrimEditor::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Enter in a field confirms; on the focused "Cancel" button it cancels.
    if (cancel_->hasFocus()) {
      cancel();
    } else {
      accept();
    }
    return;
  }
  CommandBox::keyPressEvent(event);  // Escape cancels
}
