#pragma once
// Core pictures (0xAARRGGBB pixels) as Qt images for the widgets.

#include <QImage>

#include "project/image.h"

// A deep copy of `image`; a null image gives a null QImage.
QImage toQImage(const tesselo::Image& image);
