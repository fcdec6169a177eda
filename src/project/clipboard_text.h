#pragma once
// Rows as clipboard text: one row per line, fields joined by tabs, lines
// ended by CR LF, so that rows travel between the tables and to and from a
// spreadsheet. Four layouts: sheets, parts, parts "Lite" and storehouse.
//
// The text is UTF-8 here and holds only characters of Windows-1251 (the
// single-byte text the tables keep); the window puts it into the system
// clipboard and takes it back out. Pasting always appends rows.

#include <string>
#include <string_view>

#include "base/bitext.h"
#include "base/text_table.h"

namespace tesselo {

class ProjectTables;

enum class ClipboardLayout { Sheets, Parts, PartsLite, Storehouse };

inline constexpr const BiText& kClipboardCorrupted = text(TextId::ClipboardFormatCorrupted);

// --- copy: the text of the marked rows in row order ---

// Sheet rows; empty with no marked rows.
std::string copySheets(const ProjectTables& tables);
// Part rows in the full layout. Also refills tables.clipboardOutlines with
// the outlines of the copied imported parts, numbered 0, 1, 2, … in the
// order the parts were copied.
std::string copyParts(ProjectTables& tables);
// Part rows in the Lite layout; the outlines are not touched.
std::string copyPartsLite(const ProjectTables& tables);
// Storehouse rows of the shown material; with no marked rows the current row
// without the closing CR LF (empty when the material has no rows).
std::string copyStorehouse(const ProjectTables& tables);

std::string copyRows(ProjectTables& tables, ClipboardLayout layout);

// --- paste: one appended row per line ---

struct PasteResult {
  int rowsAdded = 0;
  bool failed = false;  // a line could not be taken: its row was discarded, the message shown
  int failedLine = 0;   // 1-based line that failed
  int failedField = 0;  // 1-based field position in that line
  bool appendRefused = false;  // the table took no new row (no storehouse material selected): paste ended silently
};

// Appends one row per line of `text` to the table of `layout`. Runs of spaces
// are shortened to one space in the whole text first. A field that cannot be
// taken discards that line's row, shows "Clipboard format is corrupted" and
// ends the paste; the rows of the lines before stay. An empty text does nothing.
PasteResult pasteRows(ProjectTables& tables, ClipboardLayout layout, std::string_view text);

PasteResult pasteSheets(ProjectTables& tables, std::string_view text);
PasteResult pasteParts(ProjectTables& tables, std::string_view text);
PasteResult pastePartsLite(ProjectTables& tables, std::string_view text);
PasteResult pasteStorehouse(ProjectTables& tables, std::string_view text);

// Clipboard text as other programs on Windows exchange it: Windows-1251 bytes.
std::string clipboardTextToCp1251(std::string_view utf8);
std::string clipboardTextFromCp1251(std::string_view cp1251);

}  // namespace tesselo
