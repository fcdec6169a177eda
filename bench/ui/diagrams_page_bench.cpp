// The diagrams page with 100 sheet diagrams of 12 parts each: building the
// page, repainting it whole, and what a mouse move over a part costs (the
// information panel is re-texted; no control is rebuilt).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "app/app_session.h"
#include "laid_out_job.h"
#include "layout/ui/diagram_area.h"
#include "layout/ui/diagrams_page.h"
#include "layout/ui/part_tile.h"
#include "layout/ui/sheet_diagram.h"

namespace {

using namespace tesselo;

constexpr int kSheets = 100;

HistoryEntry hundredSheets() { return bench::laidOutJob(kSheets); }

// folder is declared before session and session before page, because each is built from the one
// before it. The constructor puts the 100-sheet layout into history entry 0, sets one kerf of 4
// and the marks 0 and 1, then resizes and shows the page before newLayoutShown is called.
struct Page {
  QTemporaryDir folder;
  AppSession session{folder.path().toStdString(), std::make_unique<MemorySettingsStore>()};
  DiagramsPage page{session};
  Page() {
    session.history.entry(0) = hundredSheets();
    session.history.kerfOf.assign(1, 4.0f);
    session.history.shownMark = 0;
    session.history.nextMark = 1;
    page.resize(1200, 800);
    page.show();
    page.newLayoutShown(QStringLiteral("10:00:00"), true);
  }
};

// processEvents runs inside the loop, so the work the rebuilt page posts is timed too.
void BM_ShowLayout100Sheets(benchmark::State& state) {
  Page p;
  for (auto _ : state) {
    p.page.showLayout(1.0f);
    QCoreApplication::processEvents();
  }
  // One diagram plus its 12 part tiles per sheet: 100 × 13 = 1,300 controls.
  state.counters["controls"] = static_cast<double>(p.page.diagrams().size() * (1 + tesselo::bench::kPartsPerSheet));
}
BENCHMARK(BM_ShowLayout100Sheets)->Unit(benchmark::kMillisecond);

void BM_PaintAllDiagrams(benchmark::State& state) {
  Page p;
  // The image matches the canvas size, and each iteration renders the whole canvas into it with a
  // new painter.
  QWidget* canvas = p.page.diagramArea()->widget();
  QImage image(canvas->size(), QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter painter(&image);
    canvas->render(&painter);
  }
}
BENCHMARK(BM_PaintAllDiagrams)->Unit(benchmark::kMillisecond);

// Sheet 50, part 5; pointing at the part and then back at its sheet makes each iteration a pair of
// moves.
void BM_MouseMoveOverAPart(benchmark::State& state) {
  Page p;
  SheetDiagram* sheet = p.page.diagrams()[50];
  PartTile* part = p.page.partsOn(sheet)[5];
  for (auto _ : state) {
    p.page.pointedAt(part);
    p.page.pointedAt(sheet);
  }
}
BENCHMARK(BM_MouseMoveOverAPart)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // The platform is set before QApplication is created, because the application reads it at
  // construction; here it always overrides any value already set.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
