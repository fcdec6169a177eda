#include "output/report_builder.h"

#include "output/diagram_report.h"
#include "output/summary_report.h"

namespace tesselo {

ReportDocument buildReport(const ReportInput& input, ReportSetup setup, const TextMeasure& measure) {
  switch (setup.kind) {
    case ReportKind::Summary:
      setup.orientation = PageOrientation::Landscape;
      setup.printStyle = 1;
      return buildSummaryReport(input, setup);
    case ReportKind::Diagrams:
      return buildDiagramReport(input, setup, measure);
    case ReportKind::Labels:
      break;
  }
  // Labels are built by their own builder; an empty document asks for nothing.
  ReportDocument empty;
  return empty;
}

}  // namespace tesselo
