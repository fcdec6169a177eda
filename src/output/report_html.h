#pragma once
// A report document as one HTML page: every report page a fixed-size block,
// every object placed where the report puts it.

#include <string>

#include "output/report_document.h"

namespace tesselo {

std::string reportHtml(const ReportDocument& document);

}  // namespace tesselo
