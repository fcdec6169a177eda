#pragma once
// A report document as an Excel workbook (.xlsx): one worksheet with a row
// per report row and a column per distinct left edge of its cells.

#include <filesystem>

#include "output/render/report_pdf.h"
#include "output/report_document.h"

namespace tesselo {

ReportWriteResult writeReportXlsx(const ReportDocument& document, const std::filesystem::path& file);

}  // namespace tesselo
