#pragma once
// The saw cuts that free the parts and the marked offcuts of each sheet of the
// shown layout: the trim cuts, a first cut around the used area and a cut
// along every piece edge, then a clean-up of covered and duplicate cuts and
// the total cut length. The engine does not make them; they are derived from
// the positions whenever a command needs them.

#include <vector>

#include "engine/job_model.h"
#include "engine/layout_history.h"
#include "project/app_options.h"

namespace tesselo {

// Rebuilds `CutLines` and `CutLength` of the sheet piece `sheetIndex` of one
// material from the placed `parts` and the marked `offcuts` lying on it.
// `kerf` is the material's kerf width; `partsBottomUp` says that the stored y
// positions are mirrored inside the usable height. A sheet without placed
// parts gets no cuts and cut length 0.
void deriveSheetCutLines(SheetPiece& sheet, int sheetIndex, const std::vector<PartPiece>& parts,
                         const std::vector<OffcutMark>& offcuts, float kerf, bool partsBottomUp);

// Rebuilds the cut lines and cut lengths of every sheet piece of the shown
// entry (materials that are active and have sheets and parts). A sheet piece
// that repeats another piece's layout takes the lines and the length of that
// piece: its parts carry no positions of their own.
// The diagrams then show the new cut lengths and repaint themselves.
void deriveCutLines(LayoutHistory& history, const AppOptions& options);

}  // namespace tesselo
