/*
 * Reads a previous-generation project file whole and walks it in fixed 156-byte records. A header
 * record named "TesseloMaterial" or "TesseloDetail" sets the section for the records after it, and
 * records before the first header are skipped. Each data record is appended and posted as one row
 * of the sheet or part table. The result collects the row counts and the decimal places last read.
 * A failure shows the problem with the path and returns at once.
 */
#include "project/previous_import.h"

#include <cmath>
#include <string>
#include <string_view>

#include "base/binary_io.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "project/project_tables.h"

namespace tesselo {
namespace {

enum class Section { None, Sheets, Parts };

// The previous generation trimmed every control character along with spaces.
std::string trimControls(std::string_view text) {
  // Every byte at or below 0x20 (space and control characters) counts as blank at either end.
  // Bytes from 0x80 up, such as UTF-8 bytes, are kept.
  std::size_t b = 0;
  std::size_t e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= 0x20) ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= 0x20) --e;
  return std::string(text.substr(b, e - b));
}

// A counted string read by its length byte, never past the record.
std::string recordText(const RecordReader& record, std::size_t offset) { return trimControls(record.str(offset, 255)); }

}  // namespace

PreviousImportResult importPreviousProject(ProjectTables& tables, const std::filesystem::path& path) {
  PreviousImportResult result;
  // Sets the status, shows the problem with the file's path and returns the result as it stands,
  // so the counts of rows already appended are kept.
  auto fail = [&](ImportStatus status, const BiText& head) {
    result.status = status;
    tables.showFileProblem(head, path.string());
    return result;
  };

  const FileContent file = readWholeFile(path);
  if (file.status == FileReadStatus::Missing) return fail(ImportStatus::FileMissing, messages::fileNotFound);
  if (file.status == FileReadStatus::Error) return fail(ImportStatus::FileUnreadable, messages::fileDestroyed);

  const std::string_view bytes = file.bytes;
  Section section = Section::None;
  std::size_t recordNumber = 0;
  // The offset steps by whole records, and recordNumber is 1-based. Example: a 400-byte file fails
  // at record 3, because bytes 312..399 are only 88 bytes.
  for (std::size_t offset = 0; offset < bytes.size(); offset += PreviousRecord::size) {
    ++recordNumber;
    // A file that ends inside a record cannot be read further.
    if (bytes.size() - offset < PreviousRecord::size) {
      result.failedRecord = recordNumber;
      return fail(ImportStatus::BadData, messages::fileDestroyed);
    }
    const RecordReader record(bytes.substr(offset, PreviousRecord::size));
    const std::string name = recordText(record, PreviousRecord::text);
    if (name == "TesseloMaterial") {
      section = Section::Sheets;
      // These decimal places hold for every later record until another sheet header replaces them.
      // The part header leaves them unchanged, and parts read with no sheet header before them
      // round with 0.
      result.decimals = record.u16(PreviousRecord::quantity);
      continue;
    }
    if (name == "TesseloDetail") {
      section = Section::Parts;
      continue;
    }
    if (section == Section::None) continue;

    // Sizes were written as text with the file's decimal places and read
    // back, which rounds them to that many places; a size that is not a
    // number could not be read back.
    const double rawX = record.f32(PreviousRecord::x);
    const double rawY = record.f32(PreviousRecord::y);
    if (!std::isfinite(rawX) || !std::isfinite(rawY)) {
      result.failedRecord = recordNumber;
      return fail(ImportStatus::BadData, messages::fileDestroyed);
    }
    const double x = roundTo(rawX, result.decimals);
    const double y = roundTo(rawY, result.decimals);
    const auto q = std::int64_t{record.u16(PreviousRecord::quantity)};
    const std::string note = recordText(record, PreviousRecord::note);

    if (section == Section::Sheets) {
      Table& m = tables.sheetTable;
      // If the table refuses the append, the record is skipped without being counted and the loop
      // goes on with the next record.
      if (!m.append()) continue;
      m.setValue(SheetField::X, x);
      m.setValue(SheetField::Y, y);
      m.setValue(SheetField::Q, q);
      m.setValue(SheetField::Note, note);
      m.post();
      ++result.sheetsAdded;
    } else {
      Table& d = tables.partTable;
      if (!d.append()) continue;
      d.setValue(PartField::X, x);
      d.setValue(PartField::Y, y);
      d.setValue(PartField::Q, q);
      d.setValue(PartField::Note, note);
      // Part rows also take the stored rotation byte (0 to 255), SetZ false and PD "D".
      d.setValue(PartField::Rotation, std::int64_t{record.u8(PreviousRecord::rotation)});
      d.setValue(PartField::SetZ, false);
      d.setValue(PartField::PD, std::string("D"));
      d.post();
      ++result.partsAdded;
    }
  }

  // This line is reached only when every record was read. The confirmation names the full path.
  tables.status().showStatus(messages::projectAdded.in(tables.language) + " \"" + path.string() + "\" .",
                             StatusKind::Confirmation, 20);
  return result;
}

}  // namespace tesselo
