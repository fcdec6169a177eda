#pragma once
// One saw cut of a sheet piece: a rectangle whose flagged sides are cuts.
// The cuts of a sheet are derived from its layout after a run.

namespace tesselo {

struct CutLine {
  float X = 0;
  float Y = 0;
  float W = 0;
  float H = 0;
  bool LeftCut = false;
  bool TopCut = false;
  bool RightCut = false;
  bool BottomCut = false;

  bool operator==(const CutLine&) const = default;
};

}  // namespace tesselo
