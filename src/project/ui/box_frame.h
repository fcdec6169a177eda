#pragma once
// The look the command boxes share when they open over a grid: a raised
// panel, a bold centred title, "Ok" and "Cancel".

#include "app/bitext.h"

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

void styleBoxFrame(QFrame& box);
QLabel* makeBoxTitle(QWidget* parent);
void retextOkCancel(QPushButton* ok, QPushButton* cancel, tesselo::Language language);
