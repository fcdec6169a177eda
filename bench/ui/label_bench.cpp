// Labels for 2,004 panes (167 sheets of 12) with the pane list, and 2,000
// labels per glass unit (200 part rows of 10), with real font metrics, with
// and without barcodes; and the labels written as a PDF.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "base/status_model.h"
#include "laid_out_job.h"
#include "offscreen_benchmarks.h"
#include "output/render/qt_text_measure.h"
#include "output/render/report_pdf.h"
#include "output/report_builder.h"
#include "project/material_list.h"
#include "project/project_tables.h"
#include "project/table_fields.h"

namespace {

using namespace tesselo;

// 167 sheets × 12 parts gives the 2,004 panes; 200 rows × 10 labels gives the 2,000 unit labels.
constexpr int kSheets = 167;
constexpr int kUnitRows = 200;
constexpr int kLabelsPerRow = 10;

// The layout parts get customer names cycling through 7 and an order number of 1000 + i / 40, so
// every 40 panes share an order (pane 85 gets 1002). The part table separately holds 200 rows of
// quantity 10, with order 2000 + r / 10. view.parts points into that table and is handed to the
// report input.
struct Job {
  LayoutHistory history;
  AppOptions options;
  std::vector<std::string> names{"Float 4 mm"};
  MaterialList materials;
  StatusModel status;
  ProjectTables tables{materials, options, status, "/nonexistent/tesselo-bench"};
  ReportTables view;

  Job() {
    HistoryEntry& e = history.entry(0) = bench::laidOutJob(kSheets);
    for (std::size_t i = 0; i < e.parts[0].size(); ++i) {
      PartPiece& p = e.parts[0][i];
      p.NameE = "Customer " + std::to_string(i % 7);
      p.Zakaz = std::to_string(1000 + i / 40);
      p.Note = "4-16-4";
      p.DateO = "15.04.2026";
    }
    history.kerfOf.assign(1, 0.0f);
    options.organisationName = "Glass Works";
    Table& parts = tables.partTable;
    for (int r = 0; r < kUnitRows; ++r) {
      parts.append();
      parts.setValue(PartField::Note, std::string("4-16-4"));
      parts.setValue(PartField::X, 700.0 + r);
      parts.setValue(PartField::Y, 600.0);
      parts.setValue(PartField::Q, std::int64_t{kLabelsPerRow});
      parts.setValue(PartField::NameE, std::string("Customer ") + std::to_string(r % 7));
      parts.setValue(PartField::Zakaz, std::to_string(2000 + r / 10));
      parts.post();
    }
    view.parts = &tables.partTable;
  }

  // The setup starts from the options for English labels; only the per-unit and barcode switches
  // are overridden per case.
  ReportDocument build(bool perUnit, bool barcodes, const TextMeasure& measure) const {
    const ReportInput input{history.shown(), options, names, history.kerfOf, false, &view};
    ReportSetup setup = ReportSetup::fromOptions(options, ReportKind::Labels, Language::English);
    setup.labelsPerUnit = perUnit;
    setup.labelBarcodes = barcodes;
    return buildReport(input, setup, measure);
  }
};

// The function-local static builds the Job on the first call only; every later call and every
// benchmark reuses it.
const Job& job() {
  static const Job j;
  return j;
}

// Argument 0: per pane (0) or per unit (1); argument 1: barcodes off (0) or on (1).
void BM_Labels(benchmark::State& state) {
  // The measure is made once per run, outside the timed loop.
  const QtTextMeasure measure;
  for (auto _ : state) {
    const ReportDocument doc = job().build(state.range(0) != 0, state.range(1) != 0, measure);
    benchmark::DoNotOptimize(doc.pages.size());
  }
}
// All four combinations of per pane or per unit with barcodes off or on.
BENCHMARK(BM_Labels)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})->Unit(benchmark::kMillisecond);

// The document is built before the loop, so only the PDF writing is timed. The file lives in a
// temporary folder that is removed when folder goes out of scope.
void BM_LabelsPdf(benchmark::State& state) {
  const QtTextMeasure measure;
  const ReportDocument doc = job().build(true, state.range(0) != 0, measure);
  QTemporaryDir folder;
  const std::string file = folder.filePath(QStringLiteral("labels.pdf")).toStdString();
  for (auto _ : state) {
    if (!writeReportPdf(doc, file).ok) state.SkipWithError("the PDF could not be written");
  }
}
BENCHMARK(BM_LabelsPdf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

// Runs on the offscreen platform unless another one is already set.
int main(int argc, char** argv) { return tesselo::bench::runOffscreenBenchmarks(argc, argv); }
