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
#include "project/ui/box_frame.h"

using namespace tesselo;

namespace {
QDoubleSpinBox* trimField(QWidget* parent, const char* name) {
  auto* field = new QDoubleSpinBox(parent);
  field->setObjectName(name);
  field->setRange(0, kMaxTrim);
  field->setDecimals(2);
  field->setAlignment(Qt::AlignRight);
  field->setButtonSymbols(QAbstractSpinBox::NoButtons);
  field->setMinimumWidth(70);
  return field;
}
}  // namespace

TrimEditor::TrimEditor(ProjectTables& tables, QWidget* parent) : QFrame(parent), tables_(tables) {
  setObjectName("trimEditor");
  styleBoxFrame(*this);

  title_ = makeBoxTitle(this);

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

  ok_ = new QPushButton(this);
  ok_->setObjectName("trimOk");
  cancel_ = new QPushButton(this);
  cancel_->setObjectName("trimCancel");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title_);
  layout->addLayout(grid);
  layout->addLayout(all);
  layout->addLayout(buttons);

  connect(allSides_, &QCheckBox::toggled, this, &TrimEditor::updateEnabling);
  connect(ok_, &QPushButton::clicked, this, &TrimEditor::accept);
  connect(cancel_, &QPushButton::clicked, this, &TrimEditor::cancel);
  updateEnabling();
  applyLanguage(tables_.language);
  hide();
}

void TrimEditor::applyLanguage(Language language) {
  title_->setText(qs(box_texts::kTrimTitle, language));
  const std::array<const BiText*, 4> labels{&box_texts::kTrimLeft, &box_texts::kTrimTop, &box_texts::kTrimRight,
                                            &box_texts::kTrimBottom};
  for (int side = 0; side < 4; ++side) sideLabels_[side]->setText(qs(*labels[side], language));
  allSides_->setText(qs(box_texts::kTrimAllSides1, language) + "\n" + qs(box_texts::kTrimAllSides2, language) + "\n" +
                     qs(box_texts::kTrimAllSides3, language));
  retextOkCancel(ok_, cancel_, language);
  adjustSize();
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
  if (grid && parentWidget()) move(parentWidget()->mapFromGlobal(grid->mapToGlobal(topLeftInGrid)));
  show();
  raise();
  // With the check box set the side fields are disabled; the first enabled field takes the focus then.
  if (sides_[Left]->isEnabled()) {
    sides_[Left]->setFocus();
    sides_[Left]->selectAll();
  } else {
    common_->setFocus();
  }
}

void TrimEditor::openFromToolbar(QWidget* grid) {
  showTrims(firstSheetTrims(tables_));
  adjustSize();
  QPoint topLeft;
  if (grid) topLeft = QPoint((grid->width() - width()) / 2 - 20, (grid->height() - height()) / 2 + 20);
  showAt(grid, topLeft);
}

void TrimEditor::openFromCell(QWidget* grid, QPoint pointer) {
  allSides_->setChecked(false);
  showTrims(currentSheetTrims(tables_));
  adjustSize();
  const int roomBelow = grid ? grid->height() - pointer.y() : 0;
  const BoxPosition at = boxAtPointer(pointer.x(), pointer.y(), roomBelow, height(), kTrimBoxLeftOffset);
  showAt(grid, QPoint(at.left, at.top));
}

TrimBoxValues TrimEditor::values() const {
  TrimBoxValues v;
  v.sides = {sides_[Left]->value(), sides_[Top]->value(), sides_[Right]->value(), sides_[Bottom]->value()};
  v.allSides = allSides_->isChecked();
  v.common = common_->value();
  return v;
}

void TrimEditor::accept() {
  // A number still being typed counts as entered.
  for (auto* field : sides_) field->interpretText();
  common_->interpretText();
  const TrimBoxValues v = values();
  if (v.allSides) showTrims({v.common, v.common, v.common, v.common});
  applyTrims(tables_, v);
  hide();
  emit accepted();
}

void TrimEditor::cancel() {
  hide();
  emit cancelled();
}

void TrimEditor::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    cancel();
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Enter in a field confirms; on the focused "Cancel" button it cancels.
    if (cancel_->hasFocus()) {
      cancel();
    } else {
      accept();
    }
    return;
  }
  QFrame::keyPressEvent(event);
}
