#pragma once
// Builds the report of a kind, turning the page as the preview does before it
// asks for the document: the summary prints landscape, the diagrams keep the
// printer's orientation.

#include "output/report_document.h"
#include "output/report_input.h"
#include "output/report_page_frame.h"
#include "output/text_measure.h"

namespace tesselo {

ReportDocument buildReport(const ReportInput& input, ReportSetup setup, const TextMeasure& measure);

}  // namespace tesselo
