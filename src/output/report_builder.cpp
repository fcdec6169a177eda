/*
 * Chooses the builder for setup.kind. setup is taken by value, so the orientation and print style
 * forced here stay local to this call.
 */
#include "output/report_builder.h"

#include "output/diagram_report.h"
#include "output/label_report.h"
#include "output/storehouse_list.h"
#include "output/summary_report.h"

namespace tesselo {

ReportDocument buildReport(const ReportInput& input, ReportSetup setup, const TextMeasure& measure) {
  switch (setup.kind) {
    case ReportKind::Summary:
      setup.orientation = PageOrientation::Landscape;
      // The summary is always landscape with print style 1, whatever the caller set.
      setup.printStyle = 1;
      return buildSummaryReport(input, setup);
    case ReportKind::Diagrams:
      return buildDiagramReport(input, setup, measure);
    case ReportKind::Labels:
      // The preview turns the printer upright for labels.
      setup.orientation = PageOrientation::Portrait;
      setup.printStyle = 1;
      return buildLabels(input, setup, measure);
    case ReportKind::Storehouse:
      // The storehouse list needs the tables; without them the result is an empty document with no
      // pages.
      if (input.tables == nullptr) return {};
      return buildStorehouseList(*input.tables, setup);
  }
  // A kind value outside the listed cases also gives an empty document.
  return {};
}

}  // namespace tesselo
