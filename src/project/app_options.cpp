/*
 * Implements the small AppOptions helpers: storing a units name shortened to unitsNameMax, two
 * tests that decide whether a common kerf applies and whether the indent column shows, and four
 * formatters that apply each measure's own factor and decimal count.
 */
#include "project/app_options.h"

#include "base/codec.h"
#include "base/numbers.h"

namespace tesselo {

void AppOptions::setUnitsName(std::string_view name) { unitsName = utf8Left(name, unitsNameMax); }

bool AppOptions::hasCommonKerf() const { return roundTo(kerfWidth, 3) != 0.0; }

// The indent is rounded to two places before the test, so an indent of 0.01 or less hides the
// column.
bool AppOptions::showIndentColumn() const { return roundTo(indent, 2) > 0.01; }

std::string AppOptions::formatPartLength(double millimetres) const {
  return formatScaled(millimetres, partLenFactor, partLenDecimals);
}

std::string AppOptions::formatPartArea(double squareMillimetres) const {
  return formatScaled(squareMillimetres, partAreaFactor, partAreaDecimals);
}

std::string AppOptions::formatSheetLength(double millimetres) const {
  return formatScaled(millimetres, sheetLenFactor, sheetLenDecimals);
}

std::string AppOptions::formatSheetArea(double squareMillimetres) const {
  return formatScaled(squareMillimetres, sheetAreaFactor, sheetAreaDecimals);
}

}  // namespace tesselo
