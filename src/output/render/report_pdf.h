#pragma once
// A report document as a PDF file, page by page in each page's own size.

#include <filesystem>
#include <string>

#include "output/report_document.h"

namespace tesselo {

struct ReportWriteResult {
  bool ok = false;
  std::string message;  // why it failed
};

// Written to a temporary name first and renamed into place; a failure leaves
// the file that was there before.
ReportWriteResult writeReportPdf(const ReportDocument& document, const std::filesystem::path& file);

}  // namespace tesselo
