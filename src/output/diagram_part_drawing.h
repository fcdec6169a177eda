#pragma once
// The objects of one part on a printed diagram: the outline picture of a part
// imported from a drawing, the part's rectangle with its number and sizes
// fitted to it, and the lines of its edge bands.

#include <string>

#include "engine/layout_history.h"
#include "output/edge_band_styles.h"
#include "output/report_page_frame.h"
#include "output/text_measure.h"

namespace tesselo {

struct DiagramPartContext {
  ReportPageFrame& frame;
  const TextMeasure& measure;
  const AppOptions& options;
  const EdgeBandStyles& bands;
  const OutlineList& outlines;
  const std::vector<std::string>& materialNames;
  double x0 = 0;  // drawing origin of the sheet
  double y0 = 0;
  float scale = 0;
};

// Draws `part` (placed on the sheet being drawn) on the current page.
void drawDiagramPart(const DiagramPartContext& context, const PartPiece& part);

// The part's number label: part row number in grey, then its sequence number in bold.
std::string partNumberLabel(const PartPiece& part);

}  // namespace tesselo
