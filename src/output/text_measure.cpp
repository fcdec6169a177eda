#include "output/text_measure.h"

namespace tesselo {

namespace {

// Characters, not bytes: UTF-8 continuation bytes do not count.
std::size_t characterCount(const std::string& text) {
  std::size_t n = 0;
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  }
  return n;
}

}  // namespace

TextExtent FixedTextMeasure::measure(const std::string& text, const ReportFont& font) const {
  const double pixels = font.size * 96.0 / 72.0;
  return {static_cast<double>(characterCount(text)) * widthPerPoint_ * pixels, 1.2 * pixels};
}

}  // namespace tesselo
