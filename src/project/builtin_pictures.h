#pragma once
// The pictures of the 25 built-in materials, drawn here instead of shipped
// as files: wood grain for the 16 woods, a plain fill for the 9 colours.
// The drawing is fixed (no random numbers), so a material looks the same on
// every start and every computer.

#include <cstdint>

#include "project/image.h"

namespace tesselo {

// Number of wood materials at the front of the built-in list.
inline constexpr int kBuiltInWoodCount = 16;

// The picture of built-in material `index` (0..24, in MaterialList's order)
// at size x size. Both sizes of a wood show the same piece of grain. An
// index outside the list gives plainPicture; a size below 1 a null image.
Image builtInPicture(int index, int size);

// Colour (0xFFRRGGBB) of a plain built-in material, index 16..24; 0 for a wood
// or an index outside the list.
std::uint32_t builtInPlainColour(int index);

// The stand-in for a picture file that could not be read: a mid-grey square
// with a darker one-pixel border, so it is not mistaken for the plain grey.
Image plainPicture(int size);

}  // namespace tesselo
