#pragma once
// Prepared reports saved as *.fr3: the document's pages and objects in a
// versioned text form of our own, so that a saved report opens, prints and
// exports later without the layout it came from.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "output/report_document.h"

namespace tesselo {

inline constexpr const char* kReportFileFilter = "fr3|*.fr3";

std::string encodeReportFile(const ReportDocument& document);
// Nothing when the text is not a whole report of a version this program reads.
std::optional<ReportDocument> parseReportFile(std::string_view text);

enum class ReportFileResult { Done, Missing, Destroyed, Failed };

// Written to a temporary name and renamed into place.
ReportFileResult saveReportFile(const ReportDocument& document, const std::filesystem::path& file);
ReportFileResult openReportFile(const std::filesystem::path& file, ReportDocument& document);

}  // namespace tesselo
