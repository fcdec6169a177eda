#pragma once
// What a glass unit (one part row) costs in spacer frame and glass, from its
// formula: a two-pane unit ("4-16-4", two "-") has one spacer frame, a
// three-pane unit ("4-12-4-12-4", four "-") two; any other row is one pane
// without a spacer. Lengths are the table's millimetres.

#include <string>

#include "project/app_options.h"
#include "project/table.h"

namespace tesselo {

struct GlassUnitFigures {
  double frameDeduction = 0;  // d: taken off each side of the unit for the frame
  double spacerLength = 0;    // L: metres of spacer for all Q units
  double pricePerMetre = 0;   // P: of the spacer(s)
  double cornerPrice = 0;     // C: of one corner key (both frames' for three panes)
  int corners = 0;            // k: per row, not multiplied by Q
  double spacerCost = 0;      // L × P + k × C
  int panes = 1;              // p
  int edgeFactor = 2;         // e
};

// The figures of a unit X × Y with quantity Q. `spacers` holds the spacer
// names (NDist) with their prices (PD per metre, PU per corner); a name
// without a row prices 0.
GlassUnitFigures glassUnitFigures(const std::string& formula, double x, double y, double quantity,
                                  const std::string& spacer1, const std::string& spacer2, const AppOptions& options,
                                  const Table* spacers);

}  // namespace tesselo
