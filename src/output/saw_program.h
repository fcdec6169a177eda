#pragma once
// Programs for the automatic cutting machine: one G-code file per sheet
// layout of the shown entry, with the cuts, the outlines of indented parts
// and stroke lettering that marks each part with one or two letters.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/bitext.h"
#include "engine/job_model.h"
#include "engine/layout_history.h"
#include "project/app_options.h"

namespace tesselo {

namespace sawtexts {
inline constexpr BiText dialogTitle{"Формирование файлов для автомата раскроя", "Output file"};
inline constexpr const char* dialogFilter = "iso|*.iso";
inline constexpr BiText oneFile{"Файл", "File"};
inline constexpr BiText manyFiles{"Файлы", "Files"};
inline constexpr BiText oneWritten{"успешно сформирован", "is successfully create"};
inline constexpr BiText manyWritten{"успешно сформированы", "are successfully create"};
}  // namespace sawtexts

// Coordinates are written in whole tenths of the length unit. Cuts and part
// outlines round halves away from zero, the lettering halves to even.
std::int64_t tenthsForCut(double value);
std::int64_t tenthsForLetter(double value);

// The strokes of one capital Cyrillic letter at (gx, gy), both in tenths,
// lines joined by CR LF without a break after the last. A character without
// strokes gives an empty text.
std::string glyph(std::int64_t gx, std::int64_t gy, char32_t letter);

// The cuts of sheet piece `sheetIndex` (its `CutLines`, sorted here by y in
// place) and the outlines of its indented parts, every line ended by CR LF.
std::string cutBlock(SheetPiece& sheet, int sheetIndex, const std::vector<PartPiece>& parts, const AppOptions& options);

// The whole program of one sheet layout: cut block, M03, lettering, M04.
std::string sawProgramText(SheetPiece& sheet, int sheetIndex, const std::vector<PartPiece>& parts, const AppOptions& options);

// The name of program file number `number`: the chosen name without
// surrounding blanks, the number with at least two digits, then ".iso".
std::string sawProgramFileName(std::string_view chosenName, int number);

struct SawProgramResult {
  bool ok = true;
  std::vector<std::string> files;  // the files written, in order
  std::string failedFile;          // when not ok: the file that could not be written
  std::string error;               // when not ok: the system's message
};

// The message shown after the files are written: "File"/"Files", the file
// names one per line (at most the first 101), "is/are successfully create".
std::string sawProgramsMessage(const std::vector<std::string>& files, Language language);

// Derives the cut lines of the shown entry again and writes one program per
// own sheet layout (repeats get none) to `chosenName` + number + ".iso".
// The first file that cannot be written stops the command; the files
// written before it stay.
SawProgramResult writeSawPrograms(LayoutHistory& history, const AppOptions& options, std::string_view chosenName);

}  // namespace tesselo
