// The printed reports of a 200-sheet layout (12 parts per sheet, each with a band): building
// the cutting-diagram report with real font metrics in each print style, the
// summary report, and writing the style-1 report as a PDF.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "laid_out_job.h"
#include "offscreen_benchmarks.h"
#include "layout/cut_lines.h"
#include "output/render/qt_text_measure.h"
#include "output/render/report_pdf.h"
#include "output/report_builder.h"

namespace {

using namespace tesselo;

// 200 sheets × 12 parts gives 2,400 parts.
constexpr int kSheets = 200;

// Every part gets a band flag and a band name cycling through 3 values. The kerf is assigned
// before deriveCutLines is given the history and options.
struct Layout {
  LayoutHistory history;
  AppOptions options;
  std::vector<std::string> names{"Float 4 mm"};

  Layout() {
    HistoryEntry& e = history.entry(0) = bench::laidOutJob(kSheets);
    for (std::size_t i = 0; i < e.parts[0].size(); ++i) {
      e.parts[0][i].ET = true;
      e.parts[0][i].NameET = "band " + std::to_string(i % 3);
    }
    history.kerfOf.assign(1, 4.0f);
    deriveCutLines(history, options);
  }

  // The print style is the only field changed from the setup made from the options.
  ReportDocument build(ReportKind kind, int style, const TextMeasure& measure) const {
    const ReportInput input{history.shown(), options, names, history.kerfOf, true};
    ReportSetup setup = ReportSetup::fromOptions(options, kind, Language::English);
    setup.printStyle = style;
    return buildReport(input, setup, measure);
  }
};

// Built on the first call only and shared by all three benchmarks.
const Layout& layout() {
  static const Layout l;
  return l;
}

// Styles 1 to 3, one case each; the pages counter keeps the page count of the last iteration.
void BM_DiagramReport(benchmark::State& state) {
  const QtTextMeasure measure;
  std::size_t pages = 0;
  for (auto _ : state) {
    const ReportDocument doc = layout().build(ReportKind::Diagrams, static_cast<int>(state.range(0)), measure);
    pages = doc.pages.size();
    benchmark::DoNotOptimize(pages);
  }
  state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_DiagramReport)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_SummaryReport(benchmark::State& state) {
  const QtTextMeasure measure;
  std::size_t pages = 0;
  for (auto _ : state) {
    pages = layout().build(ReportKind::Summary, 1, measure).pages.size();
    benchmark::DoNotOptimize(pages);
  }
  state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_SummaryReport)->Unit(benchmark::kMillisecond);

// The report is built before the loop, so only the writing is timed; both iterations write the
// same file.
void BM_DiagramReportPdf(benchmark::State& state) {
  const QtTextMeasure measure;
  const ReportDocument doc = layout().build(ReportKind::Diagrams, 1, measure);
  QTemporaryDir folder;
  const std::string file = folder.filePath(QStringLiteral("report.pdf")).toStdString();
  for (auto _ : state) {
    if (!writeReportPdf(doc, file).ok) state.SkipWithError("the PDF could not be written");
  }
}
BENCHMARK(BM_DiagramReportPdf)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

// Runs on the offscreen platform unless another one is already set.
int main(int argc, char** argv) { return tesselo::bench::runOffscreenBenchmarks(argc, argv); }
