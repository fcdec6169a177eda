#include "project/ui/image_convert.h"

#include <cstring>

QImage toQImage(const tesselo::Image& image) {
  if (image.isNull() || image.pixels.size() < static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
    return {};
  }
  QImage result(image.width, image.height, QImage::Format_ARGB32);
  // Format_ARGB32 stores each pixel as one native 32-bit 0xAARRGGBB word, the
  // core's own layout, so rows copy as they are.
  const std::size_t rowBytes = static_cast<std::size_t>(image.width) * sizeof(std::uint32_t);
  for (int y = 0; y < image.height; ++y) {
    std::memcpy(result.scanLine(y), image.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width), rowBytes);
  }
  return result;
}
