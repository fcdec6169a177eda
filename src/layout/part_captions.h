#pragma once
// Where the texts of a part control and of an offcut control go: the part
// number (with its piece number) in the middle, the length along the top
// right and the height turned along the left edge, each only when it fits.
// Text sizes come from the painter's font, so the caller measures.

#include <functional>
#include <string>

#include "layout/diagram_controls.h"
#include "layout/rearrangement.h"
#include "project/app_options.h"

namespace tesselo {

struct TextExtent {
  int width = 0;
  int height = 0;
};
using MeasureText = std::function<TextExtent(const std::string& text)>;

struct CaptionPlan {
  bool showSizes = false;
  std::string topText;  // along the control's width, at topAt (top-left of the text)
  PixelPoint topAt;
  std::string sideText;  // along its height, turned to read upward, starting at sideAt
  PixelPoint sideAt;
  bool showCentre = false;
  std::string centreText;  // the number, or "R" for an offcut
  PixelPoint centreAt;     // top-left of the text (before turning)
  bool centreTurned = false;
};

// A part control `width` × `height` pixels. Nothing is shown when the bare
// part number does not fit.
CaptionPlan planPartCaption(const PartControlData& part, int width, int height, const AppOptions& options,
                            const MeasureText& measure);

// An offcut control: its sizes as a part's, and "R" in the middle.
CaptionPlan planOffcutCaption(const OffcutControlData& offcut, int width, int height, const AppOptions& options,
                              const MeasureText& measure);

}  // namespace tesselo
