/*
 * Converts between rows of sheetTable and partTable and fixed 840-byte records. encode and decode
 * place each field at a fixed offset through RecordWriter and RecordReader, and the kind byte
 * selects which set of fields is used. sheetRecordFromRow and partRecordFromRow read the current
 * table row into a record, and encodeProjectRows joins the records of every row of both tables.
 * putSheetRecord and putPartRecord do the reverse, filling a freshly appended row that the caller
 * then posts. Lengths are rounded to the options' decimals before they are narrowed to float and
 * again after they are widened back.
 */
#include "project/project_record.h"

#include <algorithm>
#include <limits>

#include "base/binary_io.h"
#include "base/codec.h"
#include "base/numbers.h"

namespace tesselo {
namespace {

// Text slots start 51 bytes apart (kName 32, kNote 83), and each holds up to this many characters.
constexpr std::size_t kText = 50;  // capacity of every text slot

// Field offsets.
enum : std::size_t {
  // These offsets are the file layout, and files already written depend on them. Sheet-only fields
  // (PT through TB) lie in bytes that part records leave unused. The last slot, kNameEB, ends at
  // 830, inside the 840-byte record.
  kKind = 0, kPD = 1, kX = 4, kY = 8, kQ = 12, kNum = 16, kRotation = 20, kFold = 24,
  kEL = 28, kET = 29, kER = 30, kEB = 31, kName = 32, kNote = 83, kNameE = 134, kNF = 185, kSetZ = 236,
  kPT = 240, kPRT = 244, kTL = 280, kTT = 284, kTR = 288, kTB = 292,
  kZakaz = 320, kDateO = 371, kNoteG = 422, kDist1 = 473, kDist2 = 524,
  kNameEL = 626, kNameET = 677, kNameER = 728, kNameEB = 779,
};

// Clamps to the int32 range instead of wrapping, so a table value of 3,000,000,000 is stored as
// 2,147,483,647.
std::int32_t toInt32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// Rounding is applied before the float narrowing here and after the widening in loadedLength. A
// length therefore comes back with `decimals` places and not with the float's binary error.
float storedLength(double value, int decimals) { return static_cast<float>(roundTo(value, decimals)); }

double loadedLength(float value, int decimals) { return roundTo(static_cast<double>(value), decimals); }

// The one-character PD as it is stored: its Windows-1251 byte, 0 for none.
std::uint8_t pdByte(const std::string& pd) {
  const std::string cp = toCp1251(pd);
  return cp.empty() ? 0 : static_cast<std::uint8_t>(cp[0]);
}

// A 0 byte reads back as an empty PD, so "no PD" round-trips.
std::string pdText(std::uint8_t byte) {
  return byte == 0 ? std::string() : fromCp1251(std::string(1, static_cast<char>(byte)));
}

// A blank or whitespace-only name becomes "-". Any other name is returned untrimmed.
std::string bandName(const std::string& stored) { return trim(stored).empty() ? std::string("-") : stored; }

}  // namespace

// Fields of the other kind are never written. PD, like every part field, is stored only in part
// records.
std::string ProjectRecord::encode(bool withDist2) const {
  RecordWriter w(size);
  w.u8(kKind, static_cast<std::uint8_t>(kind));
  w.f32(kX, x);
  w.f32(kY, y);
  w.i32(kQ, q);
  w.i32(kNum, num);
  w.str(kName, kText, name);
  w.str(kNote, kText, note);
  if (kind == sheetKind) {
    w.i32(kPT, pt);
    w.i32(kPRT, prt);
    w.f32(kTL, tl);
    w.f32(kTT, tt);
    w.f32(kTR, tr);
    w.f32(kTB, tb);
  } else {
    w.u8(kPD, pdByte(pd));
    w.i32(kRotation, rotation);
    w.i32(kFold, fold);
    w.u8(kEL, el);
    w.u8(kET, et);
    w.u8(kER, er);
    w.u8(kEB, eb);
    w.str(kNameE, kText, nameE);
    w.str(kNF, kText, nf);
    w.u8(kSetZ, setZ);
    w.str(kZakaz, kText, zakaz);
    w.str(kDateO, kText, dateO);
    w.str(kNoteG, kText, noteG);
    w.str(kDist1, kText, dist1);
    // Without withDist2 the Dist2 slot stays zero. This is how project files leave out the second
    // spacer.
    if (withDist2) w.str(kDist2, kText, dist2);
    w.str(kNameEL, kText, nameEL);
    w.str(kNameET, kText, nameET);
    w.str(kNameER, kText, nameER);
    w.str(kNameEB, kText, nameEB);
  }
  return std::move(w.bytes());
}

// Any kind byte other than 'M' is read as a part record.
ProjectRecord ProjectRecord::decode(std::string_view bytes, bool withDist2) {
  const RecordReader r(bytes);
  ProjectRecord rec;
  rec.kind = static_cast<char>(r.u8(kKind));
  rec.x = r.f32(kX);
  rec.y = r.f32(kY);
  rec.q = r.i32(kQ);
  rec.num = r.i32(kNum);
  rec.name = r.str(kName, kText);
  rec.note = r.str(kNote, kText);
  if (rec.kind == sheetKind) {
    rec.pt = r.i32(kPT);
    rec.prt = r.i32(kPRT);
    rec.tl = r.f32(kTL);
    rec.tt = r.f32(kTT);
    rec.tr = r.f32(kTR);
    rec.tb = r.f32(kTB);
  } else {
    rec.pd = pdText(r.u8(kPD));
    rec.rotation = r.i32(kRotation);
    rec.fold = r.i32(kFold);
    // Any nonzero byte reads as true.
    rec.el = r.u8(kEL) != 0;
    rec.et = r.u8(kET) != 0;
    rec.er = r.u8(kER) != 0;
    rec.eb = r.u8(kEB) != 0;
    rec.nameE = r.str(kNameE, kText);
    rec.nf = r.str(kNF, kText);
    rec.setZ = r.u8(kSetZ) != 0;
    rec.zakaz = r.str(kZakaz, kText);
    rec.dateO = r.str(kDateO, kText);
    rec.noteG = r.str(kNoteG, kText);
    rec.dist1 = r.str(kDist1, kText);
    if (withDist2) rec.dist2 = r.str(kDist2, kText);
    rec.nameEL = r.str(kNameEL, kText);
    rec.nameET = r.str(kNameET, kText);
    rec.nameER = r.str(kNameER, kText);
    rec.nameEB = r.str(kNameEB, kText);
  }
  return rec;
}

// Reads only the current row. Part-only fields keep their defaults, and encode skips them for
// sheet records anyway.
ProjectRecord sheetRecordFromRow(const Table& m, int decimals) {
  ProjectRecord rec;
  rec.kind = ProjectRecord::sheetKind;
  rec.x = storedLength(m.asFloat(SheetField::X), decimals);
  rec.y = storedLength(m.asFloat(SheetField::Y), decimals);
  rec.q = toInt32(m.asInt(SheetField::Q));
  rec.num = toInt32(m.asInt(SheetField::Num));
  rec.name = m.asText(SheetField::Name);
  rec.note = m.asText(SheetField::Note);
  rec.pt = toInt32(m.asInt(SheetField::PT));
  rec.prt = toInt32(m.asInt(SheetField::PRT));
  rec.tl = storedLength(m.asFloat(SheetField::TL), decimals);
  rec.tt = storedLength(m.asFloat(SheetField::TT), decimals);
  rec.tr = storedLength(m.asFloat(SheetField::TR), decimals);
  rec.tb = storedLength(m.asFloat(SheetField::TB), decimals);
  return rec;
}

ProjectRecord partRecordFromRow(const Table& d, int decimals) {
  ProjectRecord rec;
  rec.kind = ProjectRecord::partKind;
  rec.pd = d.asText(PartField::PD);
  rec.x = storedLength(d.asFloat(PartField::X), decimals);
  rec.y = storedLength(d.asFloat(PartField::Y), decimals);
  rec.q = toInt32(d.asInt(PartField::Q));
  rec.num = toInt32(d.asInt(PartField::Num));
  rec.rotation = toInt32(d.asInt(PartField::Rotation));
  rec.fold = toInt32(d.asInt(PartField::Fold));
  rec.el = d.asBool(PartField::EL);
  rec.et = d.asBool(PartField::ET);
  rec.er = d.asBool(PartField::ER);
  rec.eb = d.asBool(PartField::EB);
  rec.name = d.asText(PartField::Name);
  rec.note = d.asText(PartField::Note);
  rec.nameE = d.asText(PartField::NameE);
  rec.nf = d.asText(PartField::NF);
  rec.setZ = d.asBool(PartField::SetZ);
  rec.zakaz = d.asText(PartField::Zakaz);
  // A DateO that is not a date is stored as empty text rather than failing the row.
  const auto date = Table::toDate(d.value(PartField::DateO));
  rec.dateO = date ? date->toText() : std::string();
  rec.noteG = d.asText(PartField::NoteG);
  rec.dist1 = d.asText(PartField::Dist1);
  rec.dist2 = d.asText(PartField::Dist2);
  rec.nameEL = d.asText(PartField::NameEL);
  rec.nameET = d.asText(PartField::NameET);
  rec.nameER = d.asText(PartField::NameER);
  rec.nameEB = d.asText(PartField::NameEB);
  return rec;
}

// Sheet records come first, then part records. decode's kind byte tells them apart.
std::string encodeProjectRows(ProjectTables& tables, bool withDist2) {
  const int decimals = tables.options().decimals;
  std::string bytes;
  // Each table's cursor is bookmarked and restored around the walk over its rows. An empty table
  // is skipped, so no bookmark is taken on it.
  const auto encodeAll = [&bytes](Table& table, const auto& encodeRow) {
    if (table.isEmpty()) return;
    const Table::RowId back = table.bookmark();
    for (int i = 0; i < table.rowCount(); ++i) {
      table.moveTo(i);
      bytes += encodeRow(table);
    }
    table.gotoBookmark(back);
  };
  encodeAll(tables.sheetTable, [&](const Table& t) { return sheetRecordFromRow(t, decimals).encode(withDist2); });
  encodeAll(tables.partTable, [&](const Table& t) { return partRecordFromRow(t, decimals).encode(withDist2); });
  return bytes;
}

// KW is not stored in the record. It is recomputed from the Name as the table holds it after
// setting, so the kerf follows the current material list and options.
void putSheetRecord(ProjectTables& tables, const ProjectRecord& rec) {
  Table& m = tables.sheetTable;
  const int decimals = tables.options().decimals;
  m.setValue(SheetField::X, loadedLength(rec.x, decimals));
  m.setValue(SheetField::Y, loadedLength(rec.y, decimals));
  m.setValue(SheetField::TL, loadedLength(rec.tl, decimals));
  m.setValue(SheetField::TT, loadedLength(rec.tt, decimals));
  m.setValue(SheetField::TR, loadedLength(rec.tr, decimals));
  m.setValue(SheetField::TB, loadedLength(rec.tb, decimals));
  m.setValue(SheetField::Q, std::int64_t{rec.q});
  m.setValue(SheetField::PT, std::int64_t{rec.pt});
  m.setValue(SheetField::PRT, std::int64_t{rec.prt});
  m.setValue(SheetField::Num, std::int64_t{rec.num});
  m.setValue(SheetField::Name, rec.name);
  m.setValue(SheetField::Note, rec.note);
  m.setValue(SheetField::KW, tables.kerfFor(m.asText(SheetField::Name)));
}

// Q1 is not stored in the record, so it keeps whatever the new-row rules gave it.
bool putPartRecord(ProjectTables& tables, const ProjectRecord& rec, bool withDist2) {
  Table& d = tables.partTable;
  const int decimals = tables.options().decimals;
  d.setValue(PartField::X, loadedLength(rec.x, decimals));
  d.setValue(PartField::Y, loadedLength(rec.y, decimals));
  d.setValue(PartField::Q, std::int64_t{rec.q});
  d.setValue(PartField::Num, std::int64_t{rec.num});
  d.setValue(PartField::Name, rec.name);
  d.setValue(PartField::Note, rec.note);
  d.setValue(PartField::Rotation, std::int64_t{rec.rotation});
  d.setValue(PartField::NameE, rec.nameE);
  d.setValue(PartField::NF, rec.nf);
  d.setValue(PartField::Fold, std::int64_t{rec.fold});
  d.setValue(PartField::EL, rec.el);
  d.setValue(PartField::ET, rec.et);
  d.setValue(PartField::ER, rec.er);
  d.setValue(PartField::EB, rec.eb);
  d.setValue(PartField::NameEL, bandName(rec.nameEL));
  d.setValue(PartField::NameET, bandName(rec.nameET));
  d.setValue(PartField::NameER, bandName(rec.nameER));
  d.setValue(PartField::NameEB, bandName(rec.nameEB));
  d.setValue(PartField::PD, rec.pd);
  d.setValue(PartField::SetZ, rec.setZ);
  d.setValue(PartField::Zakaz, rec.zakaz);
  d.setValue(PartField::NoteG, rec.noteG);
  d.setValue(PartField::Dist1, rec.dist1);
  if (withDist2) d.setValue(PartField::Dist2, rec.dist2);
  // A stored date that is no date (written under another date format) costs
  // the row its date only, never the row or the rest of the file.
  if (trim(rec.dateO).empty()) {
    d.setValue(PartField::DateO, Value{});
    return true;
  }
  const auto date = Date::fromText(rec.dateO);
  d.setValue(PartField::DateO, date ? Value{*date} : Value{});
  return date.has_value();
}

}  // namespace tesselo
