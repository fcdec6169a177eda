#pragma once
// Text extents from real font metrics, at 96 pixels per inch.

#include <QImage>

#include "output/text_measure.h"

namespace tesselo {

class QtTextMeasure : public TextMeasure {
 public:
  QtTextMeasure();
  TextExtent measure(const std::string& text, const ReportFont& font) const override;

 private:
  QImage device_;  // a 96-dpi device the metrics are taken for
};

}  // namespace tesselo
