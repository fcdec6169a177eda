/*
 * Turns the shown layout into tab-separated export lines and writes them to a file. exportText
 * walks each active material's sheets. For each sheet layout it counts the placed pieces of that
 * sheet and material per part row number and writes one line per row, then one line per offcut
 * marked on that sheet. writeExport passes the history's shown entry, the material selector names
 * and the options to exportText, converts the text to Windows-1251, writes it under a temporary
 * name first and builds the message for the caller's box.
 */
#include "output/export_file.h"

#include <map>
#include <system_error>

#include "base/binary_io.h"
#include "base/codec.h"
#include "base/numbers.h"

namespace tesselo {
namespace {

constexpr BiText kExportFile{"Файл экспорта", "Export File"};
constexpr BiText kSuccessfullyCreated{"успешно сформирован", "is successfully create"};

constexpr const char* kPartKind = "Part";
constexpr const char* kOffcutKind = "Rest";

// One field: trimmed, and with no tab or line break left inside that would
// split the line or the record for the program that reads it.
std::string field(std::string_view text) {
  std::string f = trim(text);
  for (char& c : f) {
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  }
  return f;
}

// Fields are joined by single tabs, and every line, including the last, ends with CR LF.
void writeLine(std::string& out, const std::vector<std::string>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += '\t';
    out += field(fields[i]);
  }
  out += "\r\n";
}

// A negative or out-of-range material number gives an empty name instead of failing, so that line
// gets an empty material column.
std::string nameOf(const std::vector<std::string>& names, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < names.size() ? names[static_cast<std::size_t>(index)]
                                                                       : std::string();
}

// What the lines of one part row on one sheet layout say.
struct PartRow {
  int pieces = 0;
  std::string note;
  float x = 0;
  float y = 0;
  std::string material;
};

}  // namespace

std::string exportText(const HistoryEntry& entry, const std::vector<std::string>& materialNames,
                       const AppOptions& options) {
  // Every length column goes through the same factor and decimal count.
  const auto length = [&](float v) { return formatScaled(v, options.partLenFactor, options.partLenDecimals); };
  std::string out;
  for (int m = 0; m < entry.materialCount(); ++m) {
    const auto ms = static_cast<std::size_t>(m);
    const auto& sheets = entry.sheets[ms];
    const auto& parts = entry.parts[ms];
    // Inactive materials, and materials with no sheets or no parts, write nothing.
    if (!entry.active[ms] || sheets.empty() || parts.empty()) continue;
    for (std::size_t j = 0; j < sheets.size(); ++j) {
      const SheetPiece& s = sheets[j];
      // Each layout once: repeats and sheets outside the layout write nothing.
      if (!s.InLayout || s.PartCount == 0 || s.Copies <= 0) continue;
      const auto sheetIndex = static_cast<std::int32_t>(j);
      // The map merges pieces of one row and orders the lines by row number. For example, three
      // placed pieces of row 5 and one of row 2 give the line for row 2 with count 1, then row 5
      // with count 3.
      std::map<int, PartRow> rows;  // by part row number, ascending
      for (const PartPiece& d : parts) {
        // Only placed pieces lying on this very sheet index and of this sheet's material count.
        if (!d.Placed || d.Sheet != sheetIndex || d.Num != s.Num) continue;
        PartRow& row = rows[d.NC];
        ++row.pieces;
        // Note, sizes and material come from the last piece met for the row.
        row.note = d.Note;
        row.x = d.X;
        row.y = d.Y;
        row.material = nameOf(materialNames, d.Num);
      }
      const std::string sheetNo = std::to_string(s.NC);
      for (const auto& [nc, row] : rows) {
        writeLine(out, {sheetNo, row.material, std::to_string(nc), row.note, std::to_string(row.pieces), kPartKind,
                        length(row.x), length(row.y)});
      }
      // Each offcut writes its name in both the row-number column and the note column, with a
      // count of 1.
      for (const OffcutMark& r : entry.offcuts) {
        if (r.Sheet != sheetIndex || r.Num != s.Num) continue;
        writeLine(out, {sheetNo, nameOf(materialNames, s.Num), r.Name, r.Name, "1", kOffcutKind, length(r.Length),
                        length(r.Height)});
      }
    }
  }
  return out;
}

ExportReport writeExport(ProjectTables& tables, const LayoutHistory& history, const std::filesystem::path& file) {
  ExportReport report;
  // An empty path means the dialog was cancelled, so the report stays Cancelled with an empty
  // message.
  if (file.empty()) return report;
  const std::string text = exportText(history.shown(), tables.materialSelector, tables.options());
  std::error_code error;
  // On failure the message is the system error text followed by the path.
  if (!writeFileAtomically(file, toCp1251(text), &error)) {
    report.result = ExportResult::Failed;
    report.message = error.message() + ": " + file.string();
    return report;
  }
  report.result = ExportResult::Written;
  const Language lang = tables.language;
  // Three lines: the caption, the trimmed path and the success phrase, all in the project's
  // language.
  report.message = kExportFile.in(lang) + "\n" + trim(file.string()) + "\n" + kSuccessfullyCreated.in(lang);
  return report;
}

}  // namespace tesselo
