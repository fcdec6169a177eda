/*
 * Computes a glass unit's spacer figures from the number of '-' in its formula. Two dashes mean
 * one spacer frame, four mean two frames, and anything else only gets the frame deduction. Spacer
 * prices come from the spacer table by name.
 */
#include "output/glass_unit_figures.h"

#include "base/numbers.h"
#include "project/table_fields.h"

namespace tesselo {

namespace {

struct SpacerPrice {
  double perMetre = 0;
  double perCorner = 0;
};

// Returns the first row whose NDist equals the name. A null table or no match prices both at 0.
SpacerPrice priceOf(const Table* spacers, const std::string& name) {
  if (spacers == nullptr) return {};
  for (int i = 0; i < spacers->rowCount(); ++i) {
    const auto& values = spacers->rowAt(i).values;
    if (Table::toText(values[SpacerField::NDist]) == name)
      return {Table::toFloat(values[SpacerField::PD]), Table::toFloat(values[SpacerField::PU])};
  }
  return {};
}

}  // namespace

GlassUnitFigures glassUnitFigures(const std::string& formula, double x, double y, double quantity,
                                  const std::string& spacer1, const std::string& spacer2, const AppOptions& options,
                                  const Table* spacers) {
  GlassUnitFigures f;
  const int dashes = countChar(formula, '-');
  // The deduction is set before the pane check, so a single-pane row still carries twice frame2.
  f.frameDeduction = 2.0 * (dashes == 4 ? options.frame3 : options.frame2);
  if (dashes != 2 && dashes != 4) return f;  // a single pane: no spacer

  const double d = f.frameDeduction;
  const SpacerPrice first = priceOf(spacers, spacer1);
  if (dashes == 2) {
    // For example, with frame2 = 10, d = 20, and X 1000, Y 500, Q 2: L = 2 × (2 × 980 + 2 × 480) /
    // 1000 = 5.84 m.
    f.spacerLength = quantity * (2 * (x - d) + 2 * (y - d)) / 1000.0;
    f.pricePerMetre = first.perMetre;
    f.cornerPrice = first.perCorner;
    f.corners = 4;
    f.panes = 2;
    f.edgeFactor = 4;
  } else {
    const SpacerPrice second = priceOf(spacers, spacer2);
    // Three panes need two frames, so the perimeter is counted twice and both spacers' prices are
    // added.
    f.spacerLength = quantity * (4 * (x - d) + 4 * (y - d)) / 1000.0;
    f.pricePerMetre = first.perMetre + second.perMetre;
    f.cornerPrice = first.perCorner + second.perCorner;
    f.corners = 8;
    f.panes = 3;
    f.edgeFactor = 6;
  }
  f.spacerCost = f.spacerLength * f.pricePerMetre + f.corners * f.cornerPrice;
  return f;
}

}  // namespace tesselo
