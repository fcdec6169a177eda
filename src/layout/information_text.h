#pragma once
// The information panel of the diagrams page: what lies under the mouse, a
// sheet diagram, a part or a marked offcut, as a caption and lines of text.

#include <string>
#include <vector>

#include "base/bitext.h"
#include "layout/diagram_controls.h"
#include "project/app_options.h"

namespace tesselo {

struct InformationText {
  std::string caption;
  std::vector<std::string> lines;

  std::string joined() const;  // the lines, one per line of the label

  // Over a sheet diagram.
  static InformationText forSheet(const SheetDiagramData& sheet, const AppOptions& options, Language language);
  // Over a part control; `sheet` is the diagram it lies on (null in the unplaced panel).
  static InformationText forPart(const PartControlData& part, const SheetDiagramData* sheet, const AppOptions& options,
                                 Language language);
  // Over an offcut control on `sheet`.
  static InformationText forOffcut(const OffcutControlData& offcut, const SheetDiagramData& sheet,
                                   const AppOptions& options, Language language);

  // The panel's caption while nothing has been pointed at.
  static std::string restingCaption(Language language);

  // The sheet lines 2 to 10 (number, size, material, parts, copies, waste,
  // marked offcuts, cut length, notes).
  static std::vector<std::string> sheetLines(const SheetDiagramData& sheet, const AppOptions& options,
                                             Language language);
};

}  // namespace tesselo
