// Big projects through the paths that fill the tables row by row: appending
// part rows, importing a text file, and adding a saved project. Each should
// take time in proportion to the rows (150,000 rows well under a second).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "base/status_model.h"
#include "project/project_file.h"
#include "project/project_tables.h"
#include "project/text_import.h"

namespace {

using namespace tesselo;
namespace fs = std::filesystem;

// Bundles the objects ProjectTables is built from; members are initialised in declaration order,
// so materials, options and status exist before tables takes them. The constructor fills the fresh
// material table and the material selectors before any part row is added.
struct Project {
  MaterialList materials;
  AppOptions options;
  StatusModel status;
  ProjectTables tables{materials, options, status, "."};
  Project() {
    tables.fillFreshMaterialTable();
    tables.fillMaterialSelectors();
  }
};

// Each row goes through append, setValue and post, so the table rules run once per row. The sizes
// cycle: X runs 300 to 396 and Y runs 200 to 288; for i = 100, X is 303 and Y is 211.
void fillPartRows(Project& p, std::int64_t rows) {
  Table& d = p.tables.partTable;
  for (std::int64_t i = 0; i < rows; ++i) {
    d.append();
    d.setValue(PartField::X, 300.0 + static_cast<double>(i % 97));
    d.setValue(PartField::Y, 200.0 + static_cast<double>(i % 89));
    d.post();
  }
}

// The process id in the name keeps two benchmark processes running at once from writing the same
// file.
fs::path scratchFile(const char* name) {
  return fs::temp_directory_path() / ("tesselo_bench_" + std::to_string(::getpid()) + "_" + name);
}

// A new Project is made in every iteration, so the timing covers the table setup as well as the
// appends into empty tables.
void BM_AppendPartRows(benchmark::State& state) {
  for (auto _ : state) {
    Project p;
    fillPartRows(p, state.range(0));
    benchmark::DoNotOptimize(p.tables.partTable.rowCount());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AppendPartRows)->Arg(10000)->Arg(150000)->Unit(benchmark::kMillisecond);

// The file is written once, before the timed loop, and is read again in every iteration.
void BM_ImportTextLines(benchmark::State& state) {
  const fs::path file = scratchFile("import.tc3");
  {
    std::ofstream out(file, std::ios::binary);
    out << "[Material]\r\n3210 2250 23 10 0 10 10 10 10 Float\r\n[Detail]\r\n";
    // The loop starts at 1, so the file has range(0) - 1 part lines, while the items processed
    // still count range(0) per iteration.
    for (int i = 1; i < state.range(0); ++i) {
      out << 300 + i % 97 << "\x95" << 200 + i % 89 << "\x95" "23\x95" "1\x95" "1\x95" "Customer\x95Z-" << i % 50
          << "\x95" "10.03.2026\x95" "4-16-4\x95note\r\n";
    }
  }
  // Each import goes into a fresh Project, so rows never build up across iterations.
  for (auto _ : state) {
    Project p;
    const TextImportResult r = importTextFile(p.tables, file);
    if (r.status != ImportStatus::Ok) state.SkipWithError("the import failed");
    benchmark::DoNotOptimize(p.tables.partTable.rowCount());
  }
  fs::remove(file);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ImportTextLines)->Arg(10000)->Arg(150000)->Unit(benchmark::kMillisecond);

// The project is saved once, with a callback that always answers true, and each iteration then
// adds that file to a new empty Project.
void BM_AddSavedProject(benchmark::State& state) {
  const fs::path file = scratchFile("project.spc");
  {
    Project p;
    fillPartRows(p, state.range(0));
    if (saveProject(p.tables, file, [](const std::string&) { return true; }) != SaveProjectResult::Saved) {
      state.SkipWithError("the project could not be saved");
    }
  }
  for (auto _ : state) {
    Project p;
    const AddProjectReport r = addProject(p.tables, file);
    if (r.result != AddProjectResult::Added) state.SkipWithError("the project could not be added");
    benchmark::DoNotOptimize(p.tables.partTable.rowCount());
  }
  fs::remove(file);
  // The outline file path derived from the project file is removed as well.
  fs::remove(outlineFilePath(file));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AddSavedProject)->Arg(10000)->Arg(150000)->Unit(benchmark::kMillisecond);

}  // namespace
