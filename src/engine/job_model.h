#pragma once
// The records of a cutting job and its result. A run fills the result fields
// of the very records that describe the job: sheet pieces, part pieces and,
// later, the offcuts marked on the diagrams. The short field names are those
// of the stored layout file, which writes these records field by field.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/cut_line.h"

namespace tesselo {

// One physical stock sheet: a sheet row with quantity Q gives Q of them.
// X, Y: sheet length and height. UX, UY: the usable size inside the trims.
// Id: running number over all materials. NC: number of the sheet's row in the
// sheet table. Num: material index. PRT: priority from the row (kept, not used
// for placement). TL, TT, TR, TB: trims at the left, top, right, bottom edge.
// Area, OffcutArea, WasteArea: whole area, marked offcuts, what is left over.
// Copies: sheets cut with this layout (1 + its repeats); CopyOf: the piece
// whose layout this one repeats, or -1. Pr: first character of the row's
// origin mark ('L' typed by hand). FirstCut: 'X' or 'Y' when the run forced
// the first cut direction. Turned: engine scratch, worked on turned by 90°.
struct SheetPiece {
  float X = 0;
  float Y = 0;
  float UX = 0;  // usable length X - TL - TR; exchanged with UY while the sheet is worked on turned
  float UY = 0;  // usable height Y - TT - TB
  std::int32_t Id = 0;
  std::uint16_t NC = 0;
  std::uint8_t Num = 0;
  std::uint8_t PRT = 0;
  float TL = 0;
  float TT = 0;
  float TR = 0;
  float TB = 0;
  std::uint16_t PartCount = 0;
  bool InLayout = false;
  std::string Note;
  float Area = 0;
  float OffcutArea = 0;
  float WasteArea = 0;
  float CutLength = 0;
  std::int32_t Copies = 0;
  std::int32_t CopyOf = -1;
  char Pr = '\0';
  char FirstCut = '\0';
  bool Turned = false;
  std::vector<CutLine> CutLines;

  // A piece with a layout of its own (not a repeat, not left out).
  bool hasOwnLayout() const { return InLayout && PartCount > 0 && Copies >= 1; }
  bool isRepeat() const { return InLayout && CopyOf >= 0; }
};

// One physical part: a part row with piece count Q1 gives Q1 of them.
// X, Y: size with the indent added. Id: running number over all materials,
// the part's key in the engine. Num: material index. PosX, PosY: corner
// nearest the sheet origin, trims included (-1 while unplaced). NC: number of
// the part's row in the part table. Sheet: index of the carrying sheet piece
// in its material's array. Area: the table's X x Y without the indent.
// NameE: the customer. EL, ET, ER, EB: edge band on the left, top, right,
// bottom side, named by NameEL … NameEB. PD: first character of the row's
// origin mark ('A' imported from a drawing). Note: the formula / note (a
// glass unit such as 4-16-4); NoteG: a second note from the notes list. Fold: outline number of a drawn part.
// SetZ: the indent applies. Zakaz: order number. DateO: shipping date text.
// LabelNo: 1-based sequence number after a run. Printed: scratch flag of the
// label and report builders. Dist1, Dist2: the spacers of a glass unit.
struct PartPiece {
  float X = 0;  // table X plus twice the indent when SetZ is set
  float Y = 0;
  std::int32_t Id = 0;
  std::uint8_t Num = 0;
  float PosX = -1;
  float PosY = -1;
  std::uint16_t NC = 0;
  std::int32_t Sheet = -1;
  std::uint8_t Rotation = 0;  // 0 keep, 1 may turn, 2 joint turning
  bool Rotated = false;
  bool Placed = false;
  float Area = 0;  // table X x table Y, without the indent
  std::string NameE;
  bool EL = false;
  bool ET = false;
  bool ER = false;
  bool EB = false;
  std::string NameEL;
  std::string NameET;
  std::string NameER;
  std::string NameEB;
  char PD = '\0';
  std::string Note;
  std::string NoteG;
  std::int32_t Fold = 0;
  bool SetZ = false;
  std::string Zakaz;
  std::string DateO;
  std::int32_t LabelNo = -1;
  bool Printed = false;
  std::string Dist1;
  std::string Dist2;
};

// An offcut marked on a diagram. PosX, PosY, Length, Height: its rectangle
// on the sheet; Copies: sheets cut with that layout; Id: its identifier;
// Sheet: index of its sheet piece; Num: material index; Name: "R" + number.
struct OffcutMark {
  float Area = 0;
  float PosX = 0;
  float PosY = 0;
  float Length = 0;
  float Height = 0;
  std::int32_t Copies = 0;
  std::int32_t Id = 0;
  std::int32_t Sheet = 0;
  std::int32_t Num = 0;
  std::string Name;
};

}  // namespace tesselo
