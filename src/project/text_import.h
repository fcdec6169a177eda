#pragma once
// Sheets and parts from a plain text file (*.tc3) made outside the program:
// Windows-1251 lines, a "[Material]" section of sheet lines with fields
// separated by spaces and a "[Detail]" section of part lines with fields
// separated by the Windows-1251 bullet (byte 0x95). Rows are only appended.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tesselo {

class ProjectTables;
class Table;

enum class ImportStatus {
  Ok,              // every line (or record) was taken
  FileMissing,     // no such file: nothing added
  FileUnreadable,  // the file could not be read: nothing added
  BadData,         // a line or record could not be taken: the rows before it stay
};

struct TextImportResult {
  ImportStatus status = ImportStatus::Ok;
  int sheetsAdded = 0;  // rows appended to sheetTable, the failing line's row included
  int partsAdded = 0;   // rows appended to partTable, the failing line's row included
  int failedLine = 0;   // 1-based line of the file that failed; 0 when none did
  int failedField = 0;  // 1-based field position in that line
};

// Appends the rows of the text file at `path`. A line whose field cannot be
// converted ends the import: its row keeps the fields put in before that
// field, and the error message names the file. Nothing is shown on success.
TextImportResult importTextFile(ProjectTables& tables, const std::filesystem::path& path);

// --- helpers shared with the clipboard paste ---

// Every run of spaces shortened to one space (a single leading or trailing space stays).
std::string shortenSpaceRuns(std::string_view text);

// A length read from a file or the clipboard: a number with "." as decimal
// point (nothing else, no comma), small enough for the 32-bit float the
// project files store, rounded to `decimals` places (halves to even).
std::optional<double> parseLength(std::string_view text, int decimals);

// The trim mask of the current sheet row: bit 0 TL > 0, bit 1 TT > 0, bit 2 TR > 0, bit 3 TB > 0.
std::int64_t sheetTrimMask(const Table& sheetTable);

// The name of material `index` (0-based) as the material selectors show it;
// the material list's own name when the selectors are not filled.
std::string materialNameAt(const ProjectTables& tables, int index);

}  // namespace tesselo
