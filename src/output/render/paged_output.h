#pragma once
// Paints chosen pages of a report onto a paged device (a printer or a PDF
// writer), each page in its own paper size.

#include <vector>

#include "output/report_document.h"

class QPagedPaintDevice;

namespace tesselo {

// `pages` are 1-based page numbers; empty: every page. False when the device
// could not be painted on.
bool paintPages(QPagedPaintDevice& device, const ReportDocument& document, const std::vector<int>& pages = {});

}  // namespace tesselo
