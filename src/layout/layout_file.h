#pragma once
// Layout files: one history entry saved as fixed-size binary records (*.sl3)
// with the kerf widths of the materials beside it (*.kw3), and restored later
// into a new history entry without running the calculation again.
//
// Records are 556 bytes (the form written) or 352 bytes (an earlier form,
// read only); the kind byte at offset 101 says what a record holds: "1" the
// sheet list header of a material, "M" a sheet piece, "2" the part list
// header, "D" a part piece, "R" a marked offcut, "A" an outline segment.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/bitext.h"
#include "base/text_table.h"
#include "engine/layout_history.h"
#include "project/project_tables.h"
#include "project/questions.h"

namespace tesselo {

inline constexpr const BiText& kSaveLayoutCommand = text(TextId::SaveLayout);
inline constexpr const BiText& kOpenLayoutCommand = text(TextId::OpenLayout);
inline constexpr const char* kLayoutFileFilter = "sl3|*.sl3";
// The history list item of a restored layout: the time, then this.
inline constexpr const char* kRestoredLabelSuffix = " R";

inline constexpr std::size_t layoutRecordSize = 556;
inline constexpr std::size_t earlierLayoutRecordSize = 352;
inline constexpr std::size_t reportHeaderMax = 200;  // characters kept of a report header

enum class LayoutFormat { Current, Earlier };

// What a layout file holds, read completely and checked.
struct ParsedLayout {
  LayoutFormat format = LayoutFormat::Current;
  HistoryEntry entry;  // sized for the material count it was parsed for; outlines included
  float commonKerf = 0;
  std::optional<std::string> reportHeader;  // only the current form carries one
};

// The layout records of `entry`: for every material below `materialCount` a
// "1" record and its sheets, then for every material a "2" record and its
// parts, then the offcuts and the outline segments. `reportHeader` is
// trimmed and cut to 200 characters.
std::string encodeLayout(const HistoryEntry& entry, int materialCount, float commonKerf, std::string_view reportHeader);

// Reads layout records for `materialCount` materials. Nothing when the bytes
// are not a whole, consistent layout: a record cut short, an unknown kind, a
// material index outside the list, an item outside its header's count or a
// header's item missing, a sheet or offcut reference outside its list, a
// number that is not finite, no sheet list header at all.
std::optional<ParsedLayout> parseLayout(std::string_view bytes, int materialCount);

// A kerf file: the values in order. Nothing when its size is not a whole
// number of values or a value is negative or not finite.
std::string encodeKerfFile(const std::vector<float>& kerfWidths);
std::optional<std::vector<float>> parseKerfFile(std::string_view bytes);

// The kerf file of a layout file: the last four characters of its name
// replaced by ".kw3" (".kw3" appended to a name shorter than that).
std::filesystem::path kerfFilePath(const std::filesystem::path& layoutFile);

// The name a layout is saved under: ".sl3" appended unless the chosen name
// already ends in exactly ".sl3" (so "job.SL3" becomes "job.SL3.sl3").
std::filesystem::path layoutFilePath(const std::filesystem::path& chosen);

enum class SaveLayoutResult {
  Saved,
  Cancelled,  // no name chosen, or the user would not overwrite
  Failed,     // a file could not be written; the files there before are unchanged
};

struct SaveLayoutReport {
  SaveLayoutResult result = SaveLayoutResult::Cancelled;
  std::filesystem::path layoutFile;
  std::filesystem::path kerfFile;
  std::string message;  // what the status panel shows
};

// "Save Layout" with the name the save dialog gave (empty: cancelled): the
// shown entry of `history`, the report header edit's text and the kerf
// widths of the material table materialKerfTable. An existing layout file is replaced only
// when `ask` answers Yes; its kerf file is replaced without asking. The two
// files are saved as a pair (base/pair_save.h): a crash never leaves an old
// file with a new one, and a failure leaves both old files as they were.
SaveLayoutReport saveLayout(ProjectTables& tables, const LayoutHistory& history, const std::filesystem::path& chosen,
                            std::string_view reportHeader, const AskYesNo& ask);

enum class RestoreLayoutResult {
  Restored,
  Missing,    // no such file
  Destroyed,  // unreadable or damaged: nothing was changed
  Interrupted,  // the last save of the pair was cut short and cannot be completed: nothing was changed
};

struct RestoreLayoutReport {
  RestoreLayoutResult result = RestoreLayoutResult::Destroyed;
  LayoutFormat format = LayoutFormat::Current;
  int entryIndex = -1;        // the history entry written (now the shown one)
  bool kerfFileUsed = false;  // false: every material took the common kerf width
  std::string reportHeader;   // the header edit's text after the restore
  std::string message;        // what the status panel shows
};

// `restoreLayout(fileName)`: reads the layout file into history entry
// `nextMark`, sets kerfOf and commonKerf, makes the entry the shown one and
// advances nextMark; the caller then shows the layout and adds the history
// item (time + kRestoredLabelSuffix). `reportHeader` is the header edit's
// text; the report gives it back, replaced by the file's header in the
// current form. A damaged file changes nothing: not the history, not the
// kerf widths, not the tables.
RestoreLayoutReport restoreLayout(ProjectTables& tables, LayoutHistory& history, const std::filesystem::path& fileName,
                                  const std::string& reportHeader);

}  // namespace tesselo
