#include "project/ui/edge_band_box.h"

#include <QComboBox>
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

EdgeBandBox::EdgeBandBox(ProjectTables& tables, QWidget* parent) : QFrame(parent), tables_(tables) {
  setObjectName("edgeBandBox");
  styleBoxFrame(*this);

  title_ = makeBoxTitle(this);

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
  ok_ = new QPushButton(this);
  ok_->setObjectName("bandOk");
  cancel_ = new QPushButton(this);
  cancel_->setObjectName("bandCancel");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title_);
  layout->addLayout(grid);
  layout->addLayout(buttons);

  connect(ok_, &QPushButton::clicked, this, &EdgeBandBox::accept);
  connect(cancel_, &QPushButton::clicked, this, &EdgeBandBox::cancel);
  applyLanguage(tables_.language);
  hide();
}

void EdgeBandBox::applyLanguage(Language language) {
  title_->setText(qs(box_texts::kEdgeBandTitle, language));
  const std::array<const BiText*, 4> labels{&box_texts::kBandLeft, &box_texts::kBandTop, &box_texts::kBandRight,
                                            &box_texts::kBandBottom};
  for (int side = 0; side < 4; ++side) labels_[side]->setText(qs(*labels[side], language));
  retextOkCancel(ok_, cancel_, language);
  adjustSize();
}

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
  if (grid && parentWidget()) {
    const QPoint origin = parentWidget()->mapFromGlobal(grid->mapToGlobal(QPoint(0, 0)));
    move(origin.x() + (grid->width() - width()) / 2, origin.y() + (grid->height() - height()) / 2);
  }
  show();
  raise();
  selectors_[Left]->setFocus();
}

EdgeBands EdgeBandBox::bands() const {
  auto textOf = [](const QComboBox* selector) {
    return selector->currentIndex() < 0 ? std::string("-") : selector->currentText().toStdString();
  };
  EdgeBands result;
  result.left = textOf(selectors_[Left]);
  result.top = textOf(selectors_[Top]);
  result.right = textOf(selectors_[Right]);
  result.bottom = textOf(selectors_[Bottom]);
  return result;
}

void EdgeBandBox::accept() {
  applyEdgeBands(tables_, bands());
  hide();
  emit accepted();
}

void EdgeBandBox::cancel() {
  hide();
  emit cancelled();
}

void EdgeBandBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    cancel();
    return;
  }
  QFrame::keyPressEvent(event);
}
