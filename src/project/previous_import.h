#pragma once
// Sheets and parts from a project file of the previous program generation
// (*.tes2): 156-byte records, a "TesseloMaterial" header record before the
// sheets (it carries the number of decimal places of the file's sizes) and a
// "TesseloDetail" header before the parts. The file carries no material:
// every row takes the current material.

#include <cstddef>
#include <filesystem>

#include "project/text_import.h"

namespace tesselo {

class ProjectTables;

// Record layout of a previous-generation project file.
namespace PreviousRecord {
inline constexpr std::size_t size = 156;
inline constexpr std::size_t text = 0;       // length byte, then a section name or anything
inline constexpr std::size_t x = 52;         // float
inline constexpr std::size_t y = 56;         // float
inline constexpr std::size_t quantity = 60;  // u16: Q, or the decimal places in the sheet header
inline constexpr std::size_t rotation = 65;  // byte
inline constexpr std::size_t note = 104;     // length byte, then the note
}  // namespace PreviousRecord

struct PreviousImportResult {
  ImportStatus status = ImportStatus::Ok;
  int sheetsAdded = 0;
  int partsAdded = 0;
  int decimals = 0;             // decimal places in effect at the end
  std::size_t failedRecord = 0; // 1-based record that could not be read; 0 when none
};

// Appends the sheet and part records of the file at `path` and shows
// "Project is Added" for it. A record that cannot be read (a trailing partial
// record, a size that is not a number) ends the import with the destroyed-file
// message; the rows appended before it stay.
PreviousImportResult importPreviousProject(ProjectTables& tables, const std::filesystem::path& path);

}  // namespace tesselo
