#include "project/text_import.h"

#include <cmath>
#include <limits>
#include <vector>

#include "base/binary_io.h"
#include "base/codec.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "project/project_tables.h"

namespace tesselo {
namespace {

enum class Section { None, Sheets, Parts };

constexpr char kSheetSeparator = ' ';
constexpr char kPartSeparator = '\x95';  // the bullet of Windows-1251

// Fields of a line, still in Windows-1251. Each field ends at the next
// separator; a separator at the very end ends the last field without adding
// an empty one, two separators in a row give an empty field.
std::vector<std::string> splitFields(std::string_view line, char separator) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (start < line.size()) {
    const std::size_t end = line.find(separator, start);
    if (end == std::string_view::npos) {
      fields.emplace_back(line.substr(start));
      break;
    }
    fields.emplace_back(line.substr(start, end - start));
    start = end + 1;
  }
  return fields;
}

// Material number k of a file: 1-based position in the material list.
std::optional<int> parseMaterialNumber(const ProjectTables& tables, std::string_view text) {
  const auto k = parseInteger(text);
  if (!k || *k < 1 || *k > tables.materialCount()) return std::nullopt;
  return *k - 1;
}

// Puts field `position` (1-based) of a sheet line into the new sheetTable row.
bool putSheetField(ProjectTables& tables, int position, const std::string& text) {
  Table& m = tables.sheetTable;
  const int decimals = tables.options().decimals;
  auto putLength = [&](int field) {
    const auto v = parseLength(text, decimals);
    if (v) m.setValue(field, *v);
    return v.has_value();
  };
  switch (position) {
    case 1: return putLength(SheetField::X);
    case 2: return putLength(SheetField::Y);
    case 3: {
      const auto index = parseMaterialNumber(tables, text);
      if (!index) return false;
      const std::string name = materialNameAt(tables, *index);
      m.setValue(SheetField::Num, std::int64_t{*index});
      m.setValue(SheetField::Name, name);
      m.setValue(SheetField::KW, tables.kerfFor(name));
      return true;
    }
    case 4: {
      const auto q = parseInteger(text);
      if (q) m.setValue(SheetField::Q, std::int64_t{*q});
      return q.has_value();
    }
    case 6: return putLength(SheetField::TL);
    case 7: return putLength(SheetField::TT);
    case 8: return putLength(SheetField::TR);
    case 9: return putLength(SheetField::TB);
    case 10:
    case 11:
    case 12: m.setValue(SheetField::Note, m.asText(SheetField::Note) + text + " "); return true;
    default: return true;  // field 5 and everything after field 12 are not read
  }
}

// Puts field `position` (1-based) of a part line into the new partTable row.
bool putPartField(ProjectTables& tables, int position, const std::string& text) {
  Table& d = tables.partTable;
  const int decimals = tables.options().decimals;
  auto putLength = [&](int field) {
    const auto v = parseLength(text, decimals);
    if (v) d.setValue(field, *v);
    return v.has_value();
  };
  auto putInteger = [&](int field) {
    const auto v = parseInteger(text);
    if (v) d.setValue(field, std::int64_t{*v});
    return v.has_value();
  };
  switch (position) {
    case 1: return putLength(PartField::X);
    case 2: return putLength(PartField::Y);
    case 3: {
      const auto index = parseMaterialNumber(tables, text);
      if (!index) return false;
      d.setValue(PartField::Num, std::int64_t{*index});
      d.setValue(PartField::Name, materialNameAt(tables, *index));
      return true;
    }
    case 4: return putInteger(PartField::Q);
    case 5: return putInteger(PartField::Rotation);  // above 2 is lowered when the row is posted
    case 6: d.setValue(PartField::NameE, text); return true;
    case 7: d.setValue(PartField::Zakaz, text); return true;
    case 8: {
      // A blank date means "no date", as in project files; any other text must be a date.
      if (trim(text).empty()) {
        d.setValue(PartField::DateO, Value{});
        return true;
      }
      const auto date = Date::fromText(text);
      if (date) d.setValue(PartField::DateO, *date);
      return date.has_value();
    }
    case 9: d.setValue(PartField::Note, text); return true;
    case 10: d.setValue(PartField::NoteG, text); return true;
    default: return true;
  }
}

}  // namespace

std::string shortenSpaceRuns(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out.push_back(c);
  }
  return out;
}

std::optional<double> parseLength(std::string_view text, int decimals) {
  const auto v = parseNumber(text);
  // Project files keep lengths as 32-bit floats; a larger value could not be saved.
  if (!v || std::fabs(*v) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
  return roundTo(*v, decimals);
}

std::int64_t sheetTrimMask(const Table& sheetTable) {
  std::int64_t mask = 0;
  if (sheetTable.asFloat(SheetField::TL) > 0) mask |= 1;
  if (sheetTable.asFloat(SheetField::TT) > 0) mask |= 2;
  if (sheetTable.asFloat(SheetField::TR) > 0) mask |= 4;
  if (sheetTable.asFloat(SheetField::TB) > 0) mask |= 8;
  return mask;
}

std::string materialNameAt(const ProjectTables& tables, int index) {
  if (index < 0) return {};
  const auto i = static_cast<std::size_t>(index);
  if (i < tables.materialSelector.size()) return tables.materialSelector[i];
  if (index < tables.materialCount()) return tables.materials().at(index).name;
  return {};
}

TextImportResult importTextFile(ProjectTables& tables, const std::filesystem::path& path) {
  TextImportResult result;
  auto fail = [&](ImportStatus status, const BiText& head) {
    result.status = status;
    tables.showFileProblem(head, path.string());
    return result;
  };

  const FileContent file = readWholeFile(path);
  if (file.status == FileReadStatus::Missing) return fail(ImportStatus::FileMissing, messages::fileNotFound);
  if (file.status == FileReadStatus::Error) return fail(ImportStatus::FileUnreadable, messages::fileDestroyed);

  Section section = Section::None;
  int lineNumber = 0;
  for (const std::string& raw : splitLines(file.bytes)) {
    ++lineNumber;
    const std::string line = shortenSpaceRuns(raw);
    if (line.empty()) continue;
    if (line == "[Material]") {
      section = Section::Sheets;
      continue;
    }
    if (line == "[Detail]") {
      section = Section::Parts;
      continue;
    }
    if (section == Section::None) continue;

    const bool sheet = section == Section::Sheets;
    Table& table = sheet ? tables.sheetTable : tables.partTable;
    if (!table.append()) continue;
    ++(sheet ? result.sheetsAdded : result.partsAdded);

    const auto fields = splitFields(line, sheet ? kSheetSeparator : kPartSeparator);
    int failedField = 0;
    for (std::size_t i = 0; i < fields.size() && failedField == 0; ++i) {
      const int position = static_cast<int>(i) + 1;
      const std::string text = fromCp1251(fields[i]);
      const bool ok = sheet ? putSheetField(tables, position, text) : putPartField(tables, position, text);
      if (!ok) failedField = position;
    }
    // The mask follows the trims the row ended with, also on a failing line,
    // so the row never shows trims its mask does not have.
    if (sheet) table.setValue(SheetField::PT, sheetTrimMask(table));
    table.post();

    if (failedField != 0) {
      result.failedLine = lineNumber;
      result.failedField = failedField;
      return fail(ImportStatus::BadData, messages::fileDestroyed);
    }
  }
  return result;
}

}  // namespace tesselo
