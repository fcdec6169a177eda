// Fuzz target of the application data files read at start-up: the input is
// cut into the eight files (options, project, outlines, storehouse, material
// names, kerf widths, spacers, notes). Besides not crashing, loading always
// ends with tables the program can go on with: materials and a current
// material inside their list.

#include "base/status_model.h"
#include "fuzz_support.h"
#include "project/app_data_files.h"
#include "project/settings_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tesselo;
  const std::string_view names[] = {app_files::options,       app_files::project,    app_files::outlines,
                                    app_files::storehouse,    app_files::materialNames, app_files::kerfWidths,
                                    app_files::spacers,       app_files::notes};
  const auto parts = fuzz::splitInput(data, size, std::size(names));
  const std::filesystem::path folder = fuzz::scratchFolder();
  for (std::size_t i = 0; i < std::size(names); ++i) fuzz::putFile(folder / names[i], parts[i]);

  MaterialList materials;
  AppOptions options;
  StatusModel status;
  MemorySettingsStore settings;
  ProjectTables tables(materials, options, status, folder);
  GridColumnWidths widths;
  loadApplicationData(tables, options, settings, folder, &widths);
  fuzz::failIf(tables.materialKerfTable.rowCount() != tables.materialCount());
  fuzz::failIf(tables.currentMaterial >= tables.materialSelector.size());
  return 0;
}
