#pragma once
// The cutting-diagram report: one scaled drawing of every laid-out sheet with
// its parts, sizes, edge bands, cut lines and coordinates, a caption with the
// sheet's figures, and per print style an information box (1), a parts
// summary page (2) or a side list of the sheet's parts (3).

#include "output/report_document.h"
#include "output/report_input.h"
#include "output/report_page_frame.h"
#include "output/text_measure.h"

namespace tesselo {

// The drawn size of a sheet X × Y fitted into maxW × maxH, and its scale
// (pixels per length unit).
struct DiagramFit {
  double w = 0;
  double h = 0;
  float scale = 0;
};
DiagramFit fitDiagram(float sheetX, float sheetY, double maxW, double maxH);

// The whole report. `setup.printStyle` chooses the style; style 3 prints
// landscape whatever `setup.orientation` says.
ReportDocument buildDiagramReport(const ReportInput& input, const ReportSetup& setup, const TextMeasure& measure);

}  // namespace tesselo
