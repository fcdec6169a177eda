#pragma once
// The glass-unit list: per customer or per order (the part table's sort
// choice), every glass unit of the part table with its sizes, areas and cost
// and the group's totals; or, for the spacer print, with the spacer frame
// sizes and the spacer cost. It starts on a fresh page of the report being
// built.

#include "output/report_page_frame.h"
#include "output/report_tables.h"
#include "project/app_options.h"

namespace tesselo {

// Appends the list to the pages of `frame`. Rows with an equal key that are
// not next to each other still form one group, placed where the key first
// occurs.
void buildGlassUnitList(ReportPageFrame& frame, const ReportTables& tables, const AppOptions& options,
                        bool spacerColumns);

}  // namespace tesselo
