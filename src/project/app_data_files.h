#pragma once
// The application data files in the program folder: options and customers
// (Tesselo3.opt), the open project (Tesselo3.dat) and its outlines
// (Tesselo3.dac), the storehouse (Tesselo3.mat), the built-in material names
// (Tesselo3.mtn), the material kerf widths (Tesselo3.mkw), the spacer prices
// (Tesselo3.dst) and the notes (Tesselo3.nte), plus the few values kept in
// the settings store. Read once when the main window first shows, written
// once when it closes.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "project/app_options.h"
#include "project/project_tables.h"
#include "project/settings_store.h"

namespace tesselo {

namespace app_files {
inline constexpr std::string_view options = "Tesselo3.opt";
inline constexpr std::string_view project = "Tesselo3.dat";
inline constexpr std::string_view outlines = "Tesselo3.dac";
inline constexpr std::string_view storehouse = "Tesselo3.mat";
inline constexpr std::string_view materialNames = "Tesselo3.mtn";
inline constexpr std::string_view kerfWidths = "Tesselo3.mkw";
inline constexpr std::string_view spacers = "Tesselo3.dst";
inline constexpr std::string_view notes = "Tesselo3.nte";
}  // namespace app_files

inline constexpr std::size_t optionsRecordSize = 664;
inline constexpr std::size_t storeRecordSize = 124;
inline constexpr std::size_t kerfRecordSize = 56;
inline constexpr std::size_t spacerRecordSize = 120;

// Column widths of the sheet grid (columns 0 to 7) and of the part grid
// (columns 0 to 11). The grids fill it with their design widths before
// loading; loading overwrites the widths that are stored.
struct GridColumnWidths {
  std::array<int, 8> sheet{};
  std::array<int, 12> part{};
};

// How a data file was found.
enum class DataFileState { Loaded, Missing, Empty, Destroyed };

struct DataFileOutcome {
  std::string file;  // e.g. "Tesselo3.opt"
  DataFileState state = DataFileState::Loaded;
};

struct LoadApplicationDataReport {
  std::vector<DataFileOutcome> files;  // in reading order
  std::vector<std::string> messages;   // every status message shown, in order; the last is the welcome
  int droppedSheetRows = 0;            // rows of the open project whose material is not in the list
  int droppedPartRows = 0;
  int droppedStoreRows = 0;            // storehouse rows of unknown materials
  int unreadableDates = 0;             // part rows kept with an empty date
  std::vector<std::filesystem::path> damagedCopies;  // copies kept of damaged files before they are overwritten
};

struct SaveApplicationDataReport {
  std::vector<std::string> failedFiles;  // files (or the settings file) that could not be written
  std::string message;                   // the status message shown when something failed, else empty
  bool ok() const { return failedFiles.empty(); }
};

// The options record (kind "G") with `currentMaterial`, and a customer record (kind "T").
std::string encodeOptionsRecord(const AppOptions& options, std::uint8_t currentMaterial);
std::string encodeCustomerRecord(const std::string& name);
// Copies the stored fields of an options record into `options` and returns
// the stored currentMaterial. The fix-ups of loading (unit names, page size,
// font, work folder) are not applied here.
std::uint8_t decodeOptionsRecord(std::string_view record, AppOptions& options);

// Fills the options, currentMaterial, the tables (but savedOffcutTable), outlineList and
// the selector contents from the files in `programFolder` and the settings
// store. Every missing or damaged file is reported and replaced by its
// defaults; the last status message is the welcome. `options` must be the
// options `tables` was made with.
LoadApplicationDataReport loadApplicationData(ProjectTables& tables, AppOptions& options, SettingsStore& settings,
                                              const std::filesystem::path& programFolder,
                                              GridColumnWidths* widths = nullptr);

// Writes every file anew (each to a temporary name first) and the settings
// values. A file that cannot be written keeps its previous content and is
// reported; the other files are written all the same.
SaveApplicationDataReport saveApplicationData(ProjectTables& tables, const AppOptions& options,
                                              SettingsStore& settings, const std::filesystem::path& programFolder,
                                              const GridColumnWidths* widths = nullptr);

// The stored column widths into `widths`: read in the order GMW0..GMW7,
// GDW0..GDW11, stopping at the first missing value except GMW7, which is
// skipped when missing. A value that is no whole number counts as missing.
void readColumnWidths(const SettingsStore& settings, GridColumnWidths& widths);
// The options kept beside the options record, whose layout has no room for
// them (the optimal level's time limit, the print font size); a missing or
// unusable value keeps the option.
void readOptionsKeptBeside(const SettingsStore& settings, AppOptions& options);
void writeColumnWidths(SettingsStore& settings, const GridColumnWidths& widths);

}  // namespace tesselo
