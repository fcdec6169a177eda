// Table work the run command and the grids do on big projects: appending
// part rows through the table rules, and sorting them by a text field.

#include <benchmark/benchmark.h>

#include "base/status_model.h"
#include "project/project_tables.h"

namespace {

using namespace tesselo;

// currentMaterial is set to i % 25 just before each append; row 30, for example, is appended with
// currentMaterial 5. Customer names cycle through 13 values, so the sort below meets many equal
// keys.
void fillParts(ProjectTables& tables, int rows) {
  for (int i = 0; i < rows; ++i) {
    tables.currentMaterial = static_cast<std::uint8_t>(i % 25);
    tables.partTable.append();
    tables.partTable.setValue(PartField::X, 300.0 + i % 97);
    tables.partTable.setValue(PartField::Y, 200.0 + i % 89);
    tables.partTable.setValue(PartField::NameE, "Customer " + std::to_string(i % 13));
    tables.partTable.setValue(PartField::Note, std::string("4-16-4"));
    tables.partTable.post();
  }
}

// materials, options and status are shared by every iteration, but the tables are built anew in
// each one, so setup and fill are timed together.
void BM_AppendParts(benchmark::State& state) {
  MaterialList materials;
  AppOptions options;
  StatusModel status;
  for (auto _ : state) {
    ProjectTables tables(materials, options, status, ".");
    tables.fillFreshMaterialTable();
    tables.fillMaterialSelectors();
    fillParts(tables, static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(tables.partTable.rowCount());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AppendParts)->Arg(1000)->Arg(10000);

// The tables are filled once, outside the timed loop. The direction flips after each sort, so
// every sort starts from the order the previous one left rather than from rows already in the
// requested order.
void BM_SortPartsByCustomer(benchmark::State& state) {
  MaterialList materials;
  AppOptions options;
  StatusModel status;
  ProjectTables tables(materials, options, status, ".");
  tables.fillFreshMaterialTable();
  tables.fillMaterialSelectors();
  fillParts(tables, static_cast<int>(state.range(0)));
  bool ascending = true;
  for (auto _ : state) {
    tables.partTable.sortBy(PartField::NameE, ascending);
    ascending = !ascending;
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortPartsByCustomer)->Arg(1000)->Arg(10000);

}  // namespace
