#pragma once
// The 840-byte row record of project files: one "M" record per sheet row and
// one "D" record per part row. Project files (*.spc) and the application's
// own copy of the open project (Tesselo3.dat) are both made of it; only the
// latter keeps the second spacer of a part.

#include <cstdint>
#include <string>
#include <string_view>

#include "project/project_tables.h"

namespace tesselo {

struct ProjectRecord {
  static constexpr std::size_t size = 840;
  static constexpr char sheetKind = 'M';
  static constexpr char partKind = 'D';

  char kind = sheetKind;
  std::string pd;  // part origin, one character ("D" ordinary, "A" from a drawing)
  float x = 0.0f;
  float y = 0.0f;
  std::int32_t q = 0;
  std::int32_t num = 0;
  std::int32_t rotation = 0;
  std::int32_t fold = 0;
  bool el = false;
  bool et = false;
  bool er = false;
  bool eb = false;
  std::string name;
  std::string note;
  std::string nameE;
  std::string nf;
  bool setZ = false;
  std::int32_t pt = 0;
  std::int32_t prt = 0;
  float tl = 0.0f;
  float tt = 0.0f;
  float tr = 0.0f;
  float tb = 0.0f;
  std::string zakaz;
  std::string dateO;  // "dd.MM.yyyy", empty for no date
  std::string noteG;
  std::string dist1;
  std::string dist2;  // kept only in the application's copy of the open project
  std::string nameEL;
  std::string nameET;
  std::string nameER;
  std::string nameEB;

  // The record's bytes. Only the fields of its kind are stored; every other
  // byte is 0. Texts are cut to 50 characters. Dist2 is written only with
  // `withDist2`.
  std::string encode(bool withDist2) const;

  // A record of `size` bytes (shorter input reads as zeros past its end).
  // Dist2 is read only with `withDist2`.
  static ProjectRecord decode(std::string_view bytes, bool withDist2);
};

// A record of the current row of sheetTable / partTable, lengths rounded to `decimals`.
ProjectRecord sheetRecordFromRow(const Table& sheetTable, int decimals);
ProjectRecord partRecordFromRow(const Table& partTable, int decimals);

// The records of every sheetTable row, then of every partTable row, in row order; lengths
// rounded to the options' decimals. The cursors come back where they were.
std::string encodeProjectRows(ProjectTables& tables, bool withDist2);

// Puts a sheet record into the current row of sheetTable (a row just appended, so
// the new-row rules have run): lengths rounded to the options' decimals, Q,
// PT, PRT, Num, Name, Note, and KW by the kerf rule. The caller posts.
void putSheetRecord(ProjectTables& tables, const ProjectRecord& record);

// Puts a part record into the current row of partTable in the same way; edge-band
// names that are blank become "-", Dist2 only with `withDist2`. Returns false
// when the stored date is a text that is no date: the row then keeps an empty
// date and everything else.
bool putPartRecord(ProjectTables& tables, const ProjectRecord& record, bool withDist2);

}  // namespace tesselo
