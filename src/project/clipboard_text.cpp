#include "project/clipboard_text.h"

#include <optional>
#include <vector>

#include "base/codec.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/text_table.h"
#include "project/project_tables.h"
#include "project/text_import.h"

namespace tesselo {
namespace {

constexpr const char* kLineEnd = "\r\n";

// A field as the table shows it, without surrounding blanks. A tab or line
// break inside a text would split the row in the clipboard: it becomes a space.
std::string cell(const Table& table, int position, int field) {
  std::string text = trim(table.displayText(position, field));
  for (char& c : text) {
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  }
  return text;
}

std::string joinLine(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i != 0) line += '\t';
    line += fields[i];
  }
  return line;
}

std::vector<std::string> sheetLine(const Table& m, int p) {
  using namespace SheetField;
  return {cell(m, p, Num), cell(m, p, X), cell(m, p, Y), cell(m, p, TL), cell(m, p, TT),
          cell(m, p, TR), cell(m, p, TB), cell(m, p, Q), cell(m, p, Note)};
}

bool isImportedPart(const Table& d, int p) { return d.displayText(p, PartField::PD) == "A"; }

std::vector<std::string> partLine(const Table& d, int p) {
  using namespace PartField;
  return {cell(d, p, Num),   cell(d, p, X),  cell(d, p, Y),  cell(d, p, Q),    cell(d, p, Rotation), cell(d, p, NameE),
          cell(d, p, EL),    cell(d, p, ET), cell(d, p, ER), cell(d, p, EB),   cell(d, p, SetZ),     cell(d, p, Zakaz),
          cell(d, p, Note),  isImportedPart(d, p) ? "A" : "D", cell(d, p, NoteG), cell(d, p, DateO)};
}

std::vector<std::string> partLiteLine(const Table& d, int p) {
  using namespace PartField;
  return {cell(d, p, Num),   cell(d, p, X),     cell(d, p, Y),     cell(d, p, Q),    cell(d, p, Note),
          cell(d, p, NameE), cell(d, p, Zakaz), cell(d, p, DateO), cell(d, p, NoteG)};
}

std::vector<std::string> storeLine(const Table& s, int p) {
  using namespace StoreField;
  return {cell(s, p, Num), cell(s, p, X), cell(s, p, Y), cell(s, p, Q), cell(s, p, QM), cell(s, p, N)};
}

// Only characters the single-byte clipboard text can carry.
std::string limitToCp1251(std::string_view utf8) { return fromCp1251(toCp1251(utf8)); }

template <typename LineOf>
std::string markedLines(const Table& table, LineOf lineOf) {
  std::string text;
  for (Table::RowId id : table.markedRows()) {
    const int position = table.positionOf(id);
    if (position >= 0) text += joinLine(lineOf(table, position)) + kLineEnd;
  }
  return limitToCp1251(text);
}

// --- paste ---

// Fields of one line, split at every tab.
std::vector<std::string> splitAtTabs(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = line.find('\t', start);
    fields.emplace_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return fields;
}

// Segments that a pasted imported part brings along; added to the outline
// list only once the whole line has been taken.
struct PendingOutline {
  int copyNumber = -1;  // outline number in the private list
  std::int32_t fold = 0;
};

class LinePaster {
 public:
  LinePaster(ProjectTables& tables, ClipboardLayout layout) : tables_(tables), layout_(layout) {}

  Table& table() {
    switch (layout_) {
      case ClipboardLayout::Sheets: return tables_.sheetTable;
      case ClipboardLayout::Parts:
      case ClipboardLayout::PartsLite: return tables_.partTable;
      case ClipboardLayout::Storehouse: return tables_.storehouseTable;
    }
    return tables_.sheetTable;
  }

  int fieldCount() const {
    switch (layout_) {
      case ClipboardLayout::Sheets: return 9;
      case ClipboardLayout::Parts: return 16;
      case ClipboardLayout::PartsLite: return 9;
      case ClipboardLayout::Storehouse: return 6;
    }
    return 0;
  }

  // Puts field `position` (1-based) into the new row; false when it cannot be taken.
  bool put(int position, const std::string& text) {
    switch (layout_) {
      case ClipboardLayout::Sheets: return putSheet(position, text);
      case ClipboardLayout::Parts: return putPart(position, text);
      case ClipboardLayout::PartsLite: return putPartLite(position, text);
      case ClipboardLayout::Storehouse: return putStore(position, text);
    }
    return false;
  }

  // The row was posted: its outline copies join the project's outline list.
  void commit() {
    if (pending_.copyNumber < 0) return;
    for (OutlineSegment segment : tables_.clipboardOutlines) {
      if (segment.outline != pending_.copyNumber) continue;
      segment.outline = pending_.fold;
      tables_.outlineList.push_back(segment);
    }
    pending_ = {};
  }

  void discard() { pending_ = {}; }

 private:
  bool putLength(Table& t, int field, const std::string& text) {
    const auto v = parseLength(text, tables_.options().decimals);
    if (v) t.setValue(field, *v);
    return v.has_value();
  }

  static bool putInteger(Table& t, int field, const std::string& text) {
    const auto v = parseInteger(text);
    if (v) t.setValue(field, std::int64_t{*v});
    return v.has_value();
  }

  // Num of a sheet or part row: an item of the material selector.
  bool putMaterial(Table& t, int numField, int nameField, const std::string& text) {
    const auto v = parseInteger(text);
    if (!v || *v < 0 || static_cast<std::size_t>(*v) >= tables_.materialSelector.size()) return false;
    t.setValue(numField, std::int64_t{*v});
    t.setValue(nameField, tables_.materialSelector[static_cast<std::size_t>(*v)]);
    return true;
  }

  bool putSheet(int position, const std::string& text) {
    Table& m = tables_.sheetTable;
    using namespace SheetField;
    switch (position) {
      case 1:
        if (!putMaterial(m, Num, Name, text)) return false;
        m.setValue(KW, tables_.kerfFor(m.asText(Name)));
        return true;
      case 2: return putLength(m, X, text);
      case 3: return putLength(m, Y, text);
      case 4: return putLength(m, TL, text);
      case 5: return putLength(m, TT, text);
      case 6: return putLength(m, TR, text);
      case 7:
        if (!putLength(m, TB, text)) return false;
        m.setValue(PT, sheetTrimMask(m));
        return true;
      case 8: return putInteger(m, Q, text);
      case 9: m.setValue(Note, text); return true;
      default: return true;
    }
  }

  bool putPart(int position, const std::string& text) {
    Table& d = tables_.partTable;
    using namespace PartField;
    switch (position) {
      case 1: return putMaterial(d, Num, Name, text);
      case 2: return putLength(d, X, text);
      case 3: return putLength(d, Y, text);
      case 4: return putInteger(d, Q, text);
      case 5: return putInteger(d, Rotation, text);
      case 6: d.setValue(NameE, text); return true;
      case 7: return d.setText(EL, text);
      case 8: return d.setText(ET, text);
      case 9: return d.setText(ER, text);
      case 10: return d.setText(EB, text);
      case 11: return d.setText(SetZ, text);
      case 12: d.setValue(Zakaz, text); return true;
      case 13: d.setValue(Note, text); return true;
      case 14: {
        if (text.empty()) return false;
        const std::string kind = utf8Left(text, 1);
        d.setValue(PD, kind);
        if (kind == "A") {
          // A fresh outline number keeps this part's outline apart from every
          // other copy of it; the drawing path does not travel, the note stands in.
          const std::int32_t fold = tables_.freshOutlineNumber();
          pending_ = {importedSeen_, fold};
          ++importedSeen_;
          d.setValue(Fold, std::int64_t{fold});
          d.setValue(NF, d.asText(Note));
        }
        return true;
      }
      case 15: d.setValue(NoteG, text); return true;
      case 16: return d.setText(DateO, text);
      default: return true;
    }
  }

  bool putPartLite(int position, const std::string& text) {
    Table& d = tables_.partTable;
    using namespace PartField;
    switch (position) {
      case 1: return putMaterial(d, Num, Name, text);
      case 2: return putLength(d, X, text);
      case 3: return putLength(d, Y, text);
      case 4: return putInteger(d, Q, text);
      case 5: d.setValue(Note, text); return true;
      case 6: d.setValue(NameE, text); return true;
      case 7: d.setValue(Zakaz, text); return true;
      case 8: return d.setText(DateO, text);
      case 9: d.setValue(NoteG, text); return true;
      default: return true;
    }
  }

  bool putStore(int position, const std::string& text) {
    Table& s = tables_.storehouseTable;
    using namespace StoreField;
    switch (position) {
      case 1: {
        // Any material of the list; a row of another material waits under that material.
        const auto v = parseInteger(text);
        if (!v || *v < 0 || *v >= tables_.materialCount()) return false;
        s.setValue(Num, std::int64_t{*v});
        return true;
      }
      case 2: return putLength(s, X, text);
      case 3: return putLength(s, Y, text);
      case 4: return putInteger(s, Q, text);  // sets QM to the same value
      case 5: return putInteger(s, QM, text);
      case 6: s.setValue(N, text); return true;
      default: return true;
    }
  }

  ProjectTables& tables_;
  ClipboardLayout layout_;
  int importedSeen_ = 0;  // "A" rows met so far in this paste
  PendingOutline pending_;
};

}  // namespace

std::string copySheets(const ProjectTables& tables) { return markedLines(tables.sheetTable, sheetLine); }

std::string copyParts(ProjectTables& tables) {
  const Table& d = tables.partTable;
  tables.clipboardOutlines.clear();
  std::int32_t n = 0;
  for (Table::RowId id : d.markedRows()) {
    const int position = d.positionOf(id);
    if (position < 0 || !isImportedPart(d, position)) continue;
    const auto fold = Table::toInt(d.rowAt(position).values[PartField::Fold]);
    for (const OutlineSegment& segment : tables.outlineList) {
      if (segment.outline != fold) continue;
      OutlineSegment copy = segment;
      copy.outline = n;
      tables.clipboardOutlines.push_back(copy);
    }
    ++n;
  }
  return markedLines(d, partLine);
}

std::string copyPartsLite(const ProjectTables& tables) { return markedLines(tables.partTable, partLiteLine); }

std::string copyStorehouse(const ProjectTables& tables) {
  const Table& s = tables.storehouseTable;
  if (s.markedCount() > 0) return markedLines(s, storeLine);
  if (s.recNo() < 0) return {};
  return limitToCp1251(joinLine(storeLine(s, s.recNo())));
}

std::string copyRows(ProjectTables& tables, ClipboardLayout layout) {
  switch (layout) {
    case ClipboardLayout::Sheets: return copySheets(tables);
    case ClipboardLayout::Parts: return copyParts(tables);
    case ClipboardLayout::PartsLite: return copyPartsLite(tables);
    case ClipboardLayout::Storehouse: return copyStorehouse(tables);
  }
  return {};
}

PasteResult pasteRows(ProjectTables& tables, ClipboardLayout layout, std::string_view text) {
  PasteResult result;
  if (text.empty()) return result;
  // Worked on as UTF-8: line ends and tabs are single bytes either way, and
  // a character Windows-1251 lacks can still be named before it is refused.
  const std::string bytes = shortenSpaceRuns(text);
  LinePaster paster(tables, layout);
  Table& table = paster.table();
  if (table.isEditing()) table.post();

  std::size_t pos = 0;
  int lineNumber = 0;
  while (pos < bytes.size()) {
    ++lineNumber;
    // A line ends at CR LF, LF or CR: Windows, Linux and old Mac text all paste alike.
    const std::size_t end = bytes.find_first_of("\r\n", pos);
    const std::string_view line = std::string_view(bytes).substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    if (end == std::string::npos) {
      pos = bytes.size();
    } else {
      pos = end + ((bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ? 2 : 1);
    }

    if (!table.append()) {
      result.appendRefused = true;  // e.g. no storehouse material selected: nothing can be added
      return result;
    }
    const auto fields = splitAtTabs(line);
    int failedField = 0;
    std::optional<std::string> unstorable;  // the field that holds a character the files cannot keep
    for (int position = 1; position <= paster.fieldCount() && failedField == 0; ++position) {
      // A field the line does not have reads as an empty text.
      const auto i = static_cast<std::size_t>(position - 1);
      const std::string field = i < fields.size() ? std::string(fields[i]) : std::string();
      if (!fitsCp1251(field)) {
        failedField = position;
        unstorable = field;
      } else if (!paster.put(position, field)) {
        failedField = position;
      }
    }
    if (failedField != 0) {
      table.deleteCurrent();  // the new row of a line that cannot be taken is dropped
      paster.discard();
      result.failed = true;
      result.failedLine = lineNumber;
      result.failedField = failedField;
      tables.status().showStatus(unstorable ? messages::notStorableAt(*unstorable, lineNumber, failedField, tables.language)
                                            : tesselo::text(TextId::ClipboardFormatCorrupted, tables.language),
                                 StatusKind::Error, 20);
      return result;
    }
    table.post();
    paster.commit();
    ++result.rowsAdded;
  }
  return result;
}

PasteResult pasteSheets(ProjectTables& tables, std::string_view text) { return pasteRows(tables, ClipboardLayout::Sheets, text); }
PasteResult pasteParts(ProjectTables& tables, std::string_view text) { return pasteRows(tables, ClipboardLayout::Parts, text); }
PasteResult pastePartsLite(ProjectTables& tables, std::string_view text) {
  return pasteRows(tables, ClipboardLayout::PartsLite, text);
}
PasteResult pasteStorehouse(ProjectTables& tables, std::string_view text) {
  return pasteRows(tables, ClipboardLayout::Storehouse, text);
}

std::string clipboardTextToCp1251(std::string_view utf8) { return toCp1251(utf8); }
std::string clipboardTextFromCp1251(std::string_view cp1251) { return fromCp1251(cp1251); }

}  // namespace tesselo
