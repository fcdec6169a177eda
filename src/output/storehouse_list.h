#pragma once
// The storehouse list: the offcuts and sheets of the material chosen on the
// storehouse page, one row each, on pages of its own geometry (the page setup
// does not apply): a header line with the page number and the material on
// every page, the column titles on the first.

#include "output/report_document.h"
#include "output/report_page_frame.h"
#include "output/report_tables.h"

namespace tesselo {

// Uses `tables.storehouse` (its visible rows in their order) and
// `tables.storehouseCaption`; the language and print time come from `setup`.
ReportDocument buildStorehouseList(const ReportTables& tables, const ReportSetup& setup);

}  // namespace tesselo
