#pragma once
// The export file (*.cex): the shown layout as tab-separated text for other
// programs. For every sheet layout, one line per part row placed on it with
// its piece count, then one line per offcut marked on it.

#include <filesystem>
#include <string>
#include <vector>

#include "base/bitext.h"
#include "base/text_table.h"
#include "engine/layout_history.h"
#include "project/app_options.h"
#include "project/project_tables.h"

namespace tesselo {

inline constexpr const BiText& kExportCommand = text(TextId::ExportIntoFile);
inline constexpr BiText kExportDialogTitle{"Формирование файла экспорта", "Create Export File"};
inline constexpr const char* kExportFileFilter = "cex|*.cex";

// The lines of the export file, in UTF-8 (the file holds them in
// Windows-1251), each ended by CR LF. Lengths are divided by
// `options.partLenFactor` and written with `options.partLenDecimals`
// decimals. `materialNames` names the materials by index.
std::string exportText(const HistoryEntry& entry, const std::vector<std::string>& materialNames,
                       const AppOptions& options);

enum class ExportResult { Written, Cancelled, Failed };

struct ExportReport {
  ExportResult result = ExportResult::Cancelled;
  std::string message;  // Written: the information box's text; Failed: the input/output error
};

// `writeExport()` with the name the save dialog gave (empty: cancelled): the
// shown entry of `history`, the names of the material selectors. The file is
// written under that name unchanged, to a temporary name first. The caller
// shows the message (information box when written, error box when failed).
ExportReport writeExport(ProjectTables& tables, const LayoutHistory& history, const std::filesystem::path& file);

}  // namespace tesselo
