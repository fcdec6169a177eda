#pragma once
// A report document as JSON: {"title", "pages":[{"name","width","height",
// "landscape","objects":[{"type","name","x","y","w","h","text",...}]}]}.

#include <nlohmann/json.hpp>

#include "output/report_document.h"

namespace tesselo::cli {

nlohmann::json reportJson(const ReportDocument& document);

}  // namespace tesselo::cli
