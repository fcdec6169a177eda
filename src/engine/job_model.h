#pragma once
// The records of a cutting job and its result. A run fills the result fields
// of the very records that describe the job: sheet pieces (`List`), part
// pieces (`Detail`) and, later, the offcuts marked on the diagrams (`RestM`).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/cut_line.h"

namespace tesselo {

// One physical stock sheet: a sheet row with quantity Q gives Q of them.
struct List {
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
struct Detail {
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

// An offcut marked on a diagram.
struct RestM {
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
