#pragma once
// What the controls of the diagrams page show: a sheet diagram, a part and a
// marked offcut. Each control keeps its own copy of the figures it shows, as
// the page built it; the commands that change a layout update the record and
// the copy together, so both always say the same.

#include <cstdint>
#include <string>

#include "engine/job_model.h"

namespace tesselo {

// Left, top, width and height in pixels, relative to the control's parent.
struct PixelRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PixelRect&) const = default;
};

// A sheet diagram (SheetDiagram). Its tag is the sheet's index in its material's sheet list.
struct SheetDiagramData {
  int tag = 0;
  int material = 0;
  int partCount = 0;
  int copies = 0;
  int sheetNumber = 0;   // NC
  int sheetOrdinal = 0;  // Id
  float area = 0;
  float x = 0;
  float y = 0;
  float waste = 0;
  float wastePercent = 0;
  float marked = 0;
  float markedPercent = 0;
  float cutLength = 0;
  float trimLeft = 0;
  float trimTop = 0;
  float trimRight = 0;
  float trimBottom = 0;
  std::string materialName;
  std::string note;

  // Part count, waste and marked offcuts with their percents, from the record.
  void takeFiguresFrom(const SheetPiece& sheet);
};

// A part control (PartTile). Its tag is the part's Id.
struct PartControlData {
  int tag = 0;
  int material = 0;
  int pileCount = 0;    // in the unplaced panel: pieces of this part number there
  int partNumber = 0;   // NC
  int sheetIndex = -1;  // -1 in the unplaced panel
  int outlineId = 0;    // Fold
  int rotationRule = 0;
  int sequenceNumber = 0;  // LabelNo; 0 or less: none
  bool onSheet = false;
  bool rotated = false;
  bool useIndent = false;
  char kindMark = '\0';  // PD; 'A' for a part with a drawn outline
  std::string note;
  std::string materialName;
  float x = 0;  // as stored, with the indent
  float y = 0;
  float scale = 0;
};

// A marked offcut control (OffcutTile). Its tag is the index of the sheet it lies on.
struct OffcutControlData {
  int tag = 0;
  int material = 0;
  int copies = 0;
  std::int32_t id = 0;
  float length = 0;
  float height = 0;
  float posX = 0;
  float posY = 0;
  std::string name;
};

}  // namespace tesselo
