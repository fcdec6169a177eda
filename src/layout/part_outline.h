#pragma once
// The drawn outline of a part imported from a drawing, as lines and arcs in
// the pixels of its part control: the outline as drawn for an unturned part
// (up to the "R" record), or the turned outline that follows it (up to "E").

#include <vector>

#include "layout/diagram_controls.h"
#include "project/outline_preview.h"
#include "project/outline_segment.h"

namespace tesselo {

// Nothing unless the part is marked "A" and has an outline id. `indent` is
// the indent option; it shifts the outline when the part uses the indent.
std::vector<PreviewShape> partOutlineShapes(const OutlineList& outlines, const PartControlData& part, int controlHeight,
                                            float indent);

}  // namespace tesselo
