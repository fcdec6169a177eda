#pragma once
// Paints the planned captions of a part or offcut control in Arial 7 point.

#include <QFont>
#include <QPainter>

#include "layout/part_captions.h"

// The font of the captions, and the measure that plans them with it.
QFont captionFont();
tesselo::MeasureText captionMeasure(const QFont& font);

// Writes the texts of `plan` in the painter's current pen colour.
void paintCaption(QPainter& painter, const QFont& font, const tesselo::CaptionPlan& plan);
