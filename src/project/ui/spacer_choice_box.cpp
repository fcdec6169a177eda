/*
 * A panel that lists spacers as checkable rows, filled from the core's openSpacerChoice and read
 * back for applySpacerChoice. open asks the core first and returns false with the panel untouched
 * when it gets nothing. Otherwise it rebuilds the list, one row per item with its tick, and places
 * the panel by the mouse point. choice walks the rows in list order, so the core gets the names in
 * the order it supplied them.
 */
#include "project/ui/spacer_choice_box.h"

#include <QListWidget>
#include <QVBoxLayout>

#include "project/project_tables.h"

using namespace tesselo;

SpacerChoiceBox::SpacerChoiceBox(ProjectTables& tables, QWidget* parent)
    : CommandBox(tables, box_texts::kSpacerTitle, "spacerChoiceBox", "spacer", parent) {
  list_ = new QListWidget(this);
  list_->setObjectName("spacerList");
  list_->setMinimumSize(200, 160);
  auto* body = new QVBoxLayout;
  body->addWidget(list_);
  setBody(body);
  applyLanguage(tables_.language);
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
  showInGrid(grid, byPointer(grid, pointer, kSpacerBoxLeftOffset));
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

bool SpacerChoiceBox::apply() {
  // apply always returns true, so Ok closes the box whatever the core makes of the choice.
  applySpacerChoice(tables_, choice());
  return true;
}
