#include "project/ui/spacer_choice_box.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/qt_text.h"
#include "project/project_tables.h"
#include "project/ui/box_frame.h"

using namespace tesselo;

SpacerChoiceBox::SpacerChoiceBox(ProjectTables& tables, QWidget* parent) : QFrame(parent), tables_(tables) {
  setObjectName("spacerChoiceBox");
  styleBoxFrame(*this);

  title_ = makeBoxTitle(this);
  list_ = new QListWidget(this);
  list_->setObjectName("spacerList");
  list_->setMinimumSize(200, 160);
  ok_ = new QPushButton(this);
  ok_->setObjectName("spacerOk");
  cancel_ = new QPushButton(this);
  cancel_->setObjectName("spacerCancel");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title_);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);

  connect(ok_, &QPushButton::clicked, this, &SpacerChoiceBox::accept);
  connect(cancel_, &QPushButton::clicked, this, &SpacerChoiceBox::cancel);
  applyLanguage(tables_.language);
  hide();
}

void SpacerChoiceBox::applyLanguage(Language language) {
  title_->setText(qs(box_texts::kSpacerTitle, language));
  retextOkCancel(ok_, cancel_, language);
  adjustSize();
}

bool SpacerChoiceBox::open(QWidget* grid, QPoint pointer) {
  const auto items = openSpacerChoice(tables_);
  if (!items) return false;
  list_->clear();
  for (const SpacerItem& item : *items) {
    auto* row = new QListWidgetItem(QString::fromStdString(item.name), list_);
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    row->setCheckState(item.ticked ? Qt::Checked : Qt::Unchecked);
  }
  if (list_->count() > 0) list_->setCurrentRow(0);
  adjustSize();
  if (grid && parentWidget()) {
    const int roomBelow = grid->height() - pointer.y();
    const BoxPosition at = boxAtPointer(pointer.x(), pointer.y(), roomBelow, height(), kSpacerBoxLeftOffset);
    move(parentWidget()->mapFromGlobal(grid->mapToGlobal(QPoint(at.left, at.top))));
  }
  show();
  raise();
  list_->setFocus();
  return true;
}

SpacerChoice SpacerChoiceBox::choice() const {
  SpacerChoice result;
  for (int i = 0; i < list_->count(); ++i) {
    const QListWidgetItem* item = list_->item(i);
    result.push_back({item->text().toStdString(), item->checkState() == Qt::Checked});
  }
  return result;
}

void SpacerChoiceBox::accept() {
  applySpacerChoice(tables_, choice());
  hide();
  emit accepted();
}

void SpacerChoiceBox::cancel() {
  hide();
  emit cancelled();
}

void SpacerChoiceBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    cancel();
    return;
  }
  QFrame::keyPressEvent(event);
}
