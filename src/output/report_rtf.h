#pragma once
// A report document as an RTF document for word processors: the rows of each
// page as table rows (cells at the report's widths), a page break between
// report pages.

#include <string>

#include "output/report_document.h"

namespace tesselo {

std::string reportRtf(const ReportDocument& document);

}  // namespace tesselo
