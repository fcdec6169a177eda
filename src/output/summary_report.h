#pragma once
// The summary report: per material the areas of sheets, parts, offcuts and
// waste with their ratios and the cut length; then every sheet row with its
// trims and use, every part row with its order data, and the marked offcuts.

#include <vector>

#include "output/report_document.h"
#include "output/report_input.h"
#include "output/report_page_frame.h"

namespace tesselo {

// The sums of one material, 32-bit floats summed in array order.
struct MaterialTotals {
  float sheets = 0;        // area of every sheet piece
  float parts = 0;         // area of every part piece
  float placedParts = 0;   // area of the placed part pieces
  float offcuts = 0;       // copies × marked offcut area of the laid-out sheets
  float waste = 0;         // copies × waste area of the laid-out sheets
  float cutLength = 0;     // copies × cut length of the laid-out sheets
  float usedSheets = 0;    // copies × area of the laid-out sheets
};

// One entry per material of `entry`.
std::vector<MaterialTotals> materialTotals(const HistoryEntry& entry);

// The whole report on pages of `setup` (the caller chooses the orientation).
ReportDocument buildSummaryReport(const ReportInput& input, const ReportSetup& setup);

}  // namespace tesselo
