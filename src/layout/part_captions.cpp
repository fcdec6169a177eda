/*
 * Plans, without drawing, where the caption texts of a part or offcut control go, in pixels from
 * the control's top-left. The caller supplies a MeasureText callback using the painter's font.
 * planSizes adds the length and height texts only when all four fit tests pass. planPartCaption
 * shows nothing unless the bare part number fits.
 */
#include "layout/part_captions.h"

#include "base/numbers.h"

namespace tesselo {

namespace {

std::string sizeText(double value, const AppOptions& o) {
  return formatScaled(value, o.partLenFactor, o.partLenDecimals);
}

// The two size texts, when they fit together with the control's other text.
void planSizes(CaptionPlan& plan, const std::string& top, const std::string& side, int width, int height,
               const MeasureText& measure) {
  const TextExtent t = measure(top);
  const TextExtent s = measure(side);
  // For a 100 × 60 control with a 40 × 12 top text and a 30 × 12 side text, 41 < 60, 62 < 100, 41
  // < 100 and 35 < 60, so the sizes show and the top text starts at x = 57.
  if (3 * t.height + 5 < height && t.width + s.height + 10 < width && 3 * s.height + 5 < width &&
      s.width + 5 < height) {
    plan.showSizes = true;
    plan.topText = top;
    plan.topAt = {width - t.width - 3, 2};
    plan.sideText = side;
    plan.sideAt = {2, height - 3};
  }
}

}  // namespace

CaptionPlan planPartCaption(const PartControlData& part, int width, int height, const AppOptions& options,
                            const MeasureText& measure) {
  CaptionPlan plan;
  const std::string number = std::to_string(part.partNumber);
  const TextExtent n = measure(number);
  // The number must fit strictly inside the control; otherwise the plan is empty, sizes included.
  if (n.width >= width || n.height >= height) return plan;

  // A rotated part swaps x and y, so the text along the width always describes the horizontal
  // extent.
  const double alongWidth = part.rotated ? part.y : part.x;
  const double alongHeight = part.rotated ? part.x : part.y;
  planSizes(plan, sizeText(alongWidth, options), sizeText(alongHeight, options), width, height, measure);

  plan.showCentre = true;
  plan.centreText = part.sequenceNumber > 0 ? number + "-" + std::to_string(part.sequenceNumber) : number;
  plan.centreAt = {width / 2 - n.width / 2, height / 2 - n.height / 2 + (part.rotated ? 10 : 0)};
  plan.centreTurned = part.rotated;
  return plan;
}

CaptionPlan planOffcutCaption(const OffcutControlData& offcut, int width, int height, const AppOptions& options,
                              const MeasureText& measure) {
  CaptionPlan plan;
  // The offcut's "R" is not fit-tested and is always shown.
  planSizes(plan, sizeText(offcut.length, options), sizeText(offcut.height, options), width, height, measure);
  const TextExtent r = measure("R");
  plan.showCentre = true;
  plan.centreText = "R";
  plan.centreAt = {width / 2 - r.width / 2, height / 2 - r.height / 2};
  return plan;
}

}  // namespace tesselo
