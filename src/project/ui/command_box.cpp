/*
 * Base of the table command boxes. The constructor builds a hidden raised panel with a bold title
 * and named Ok and Cancel buttons. A subclass then hands its own fields to setBody. applyLanguage
 * re-texts the title, buttons and the subclass's texts, then resizes the box. Ok runs the
 * subclass's apply and closes the box only when that returns true, then emits accepted; Cancel and
 * Escape close it and emit cancelled. The placement helpers compute a corner in the grid's
 * coordinates, which showInGrid maps into the parent.
 */
#include "project/ui/command_box.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/qt_text.h"
#include "project/project_tables.h"
#include "project/table_boxes.h"

// titleText_ is a reference to `title`, so that text must outlive the box; applyLanguage reads it
// on every call.
CommandBox::CommandBox(tesselo::ProjectTables& tables, const tesselo::BiText& title, const char* objectName,
                       const char* names, QWidget* parent)
    : QFrame(parent), tables_(tables), titleText_(title) {
  setObjectName(QString::fromLatin1(objectName));
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Raised);
  setLineWidth(2);
  setAutoFillBackground(true);

  title_ = new QLabel(this);
  title_->setAlignment(Qt::AlignCenter);
  QFont bold = title_->font();
  bold.setBold(true);
  title_->setFont(bold);
  ok_ = new QPushButton(this);
  ok_->setObjectName(QString::fromLatin1(names) + "Ok");
  cancel_ = new QPushButton(this);
  cancel_->setObjectName(QString::fromLatin1(names) + "Cancel");
  connect(ok_, &QPushButton::clicked, this, &CommandBox::accept);
  connect(cancel_, &QPushButton::clicked, this, &CommandBox::cancel);
  hide();
}

void CommandBox::setBody(QLayout* body) {
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  // Passing `this` installs the layout on the box, and Qt takes only one layout per widget, so the
  // body is set once.
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title_);
  layout->addLayout(body, 1);
  layout->addLayout(buttons);
}

void CommandBox::applyLanguage(tesselo::Language language) {
  title_->setText(qs(titleText_, language));
  // "Ok" reads the same in both languages.
  ok_->setText(QStringLiteral("Ok"));
  cancel_->setText(qs(tesselo::box_texts::kCancel, language));
  retext(language);
  adjustSize();
}

void CommandBox::accept() {
  // A false apply returns before hide, so the box stays open and neither signal is sent.
  if (!apply()) return;
  hide();
  emit accepted();
}

void CommandBox::cancel() {
  hide();
  emit cancelled();
}

QPoint CommandBox::centredOver(const QWidget* grid) const {
  // Integer halves: a 300-wide grid and a 101-wide box give x = 99; a box larger than the grid
  // gets a negative offset.
  return {(grid->width() - width()) / 2, (grid->height() - height()) / 2};
}

QPoint CommandBox::byPointer(const QWidget* grid, QPoint pointer, int leftOffset) const {
  const int roomBelow = grid ? grid->height() - pointer.y() : 0;
  const tesselo::BoxPosition at = tesselo::boxAtPointer(pointer.x(), pointer.y(), roomBelow, height(), leftOffset);
  return {at.left, at.top};
}

void CommandBox::showInGrid(QWidget* grid, QPoint inGrid) {
  // Grid coordinates go to global and back into the parent's, because move works in parent
  // coordinates; with no grid or parent the box keeps its place.
  if (grid && parentWidget()) move(parentWidget()->mapFromGlobal(grid->mapToGlobal(inGrid)));
  show();
  raise();
}

void CommandBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    cancel();
    return;
  }
  QFrame::keyPressEvent(event);
}
