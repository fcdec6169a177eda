/*
 * Gives a command box opened over a grid its shared look: a raised two-pixel panel that fills its
 * own background, a bold centred title label and the button texts for a language.
 */
#include "project/ui/box_frame.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "project/table_boxes.h"

void styleBoxFrame(QFrame& box) {
  box.setFrameShape(QFrame::Panel);
  box.setFrameShadow(QFrame::Raised);
  box.setLineWidth(2);
  box.setAutoFillBackground(true);
}

// The label is parented to `parent`, which deletes it; the caller places it in a layout.
QLabel* makeBoxTitle(QWidget* parent) {
  auto* title = new QLabel(parent);
  title->setAlignment(Qt::AlignCenter);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  return title;
}

void retextOkCancel(QPushButton* ok, QPushButton* cancel, tesselo::Language language) {
  // "Ok" reads the same in both languages.
  ok->setText(QStringLiteral("Ok"));
  cancel->setText(QString::fromStdString(tesselo::box_texts::kCancel.in(language)));
}
