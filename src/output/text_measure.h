#pragma once
// How large a text comes out on the page. The builders fit part labels by
// measuring; the render layer answers with real font metrics, the tests and
// the batch tool's model output may use the fixed estimate below.

#include <string>

#include "output/report_document.h"

namespace tesselo {

struct TextExtent {
  double width = 0;   // page pixels
  double height = 0;
};

class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  // The extent of `text` (one line; tags of tagged text do not count) in `font`.
  virtual TextExtent measure(const std::string& text, const ReportFont& font) const = 0;
};

// An estimate from the font size alone: every character is `widthPerPoint`
// × size × 96 / 72 wide, a line is 1.2 × size × 96 / 72 high.
class FixedTextMeasure : public TextMeasure {
 public:
  explicit FixedTextMeasure(double widthPerPoint = 0.55) : widthPerPoint_(widthPerPoint) {}
  TextExtent measure(const std::string& text, const ReportFont& font) const override;

 private:
  double widthPerPoint_;
};

}  // namespace tesselo
