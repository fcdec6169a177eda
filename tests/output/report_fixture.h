#pragma once
// Small hand-made layouts for the report builders and helpers to find the
// objects of a built report by their text.

#include <string>
#include <vector>

#include "engine/layout_history.h"
#include "output/report_document.h"
#include "project/app_options.h"

namespace tesselo::testing {

// A laid-out sheet piece X × Y of material `material`, row NC, with `parts` parts on it.
SheetPiece laidSheet(float x, float y, int nc, int material, int parts);
// A part X × Y of row NC placed at (posX, posY) on sheet `sheet`.
PartPiece placedPart(float x, float y, int nc, int material, int sheet, float posX, float posY, int labelNo);

// An entry of `materials` materials; the given ones are active.
HistoryEntry entryWith(int materials, const std::vector<SheetPiece>& sheets, const std::vector<PartPiece>& parts);

// Every object of `page` whose plain text equals `text`.
std::vector<const ReportObject*> withText(const ReportPage& page, const std::string& text);
// Every object of the document whose plain text contains `piece`.
std::vector<const ReportObject*> containing(const ReportDocument& document, const std::string& piece);
// The texts of the objects on `page`, in order.
std::vector<std::string> texts(const ReportPage& page);

}  // namespace tesselo::testing
