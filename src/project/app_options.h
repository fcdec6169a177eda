#pragma once
// The application options: one record that the engine, the tables, the
// diagrams, the saw program and the reports read. A default-constructed
// record holds the values of a fresh installation.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tesselo {

enum class CalcLevel : std::uint8_t { Fast = 0, Normal = 1, Perfect = 2, Optimal = 3 };
enum class FirstCut : std::uint8_t { Any = 0, AlongX = 1, AlongY = 2 };
enum class PageOrientation : std::uint8_t { Portrait = 0, Landscape = 1 };

struct AppOptions {
  static constexpr int unitsNameMax = 10;

  std::string unitsName = "mm.";
  float kerfWidth = 0.0f;
  float indent = 0.0f;
  float minOffcut = 0.0f;
  float frame2 = 0.0f;
  float frame3 = 0.0f;
  bool nameOffcuts = false;
  std::uint8_t calcLevel = 1;  // CalcLevel
  std::uint8_t firstCut = 0;   // FirstCut
  // How long the optimal level searches, in seconds.
  static constexpr std::int32_t optimalSecondsMin = 1;
  static constexpr std::int32_t optimalSecondsMax = 3600;
  std::int32_t optimalSeconds = 10;
  bool showEdgeColumn = true;
  std::uint8_t decimals = 0;   // 0..3
  bool orderNumbers = false;
  bool partsBottomUp = false;

  // Result scaling: a shown value is the value divided by its factor.
  std::int32_t partLenFactor = 1;
  std::int32_t partAreaFactor = 1000000;
  std::int32_t sheetLenFactor = 1000;
  std::int32_t sheetAreaFactor = 1000000;
  std::int32_t partLenDecimals = 0;
  std::int32_t partAreaDecimals = 3;
  std::int32_t sheetLenDecimals = 3;
  std::int32_t sheetAreaDecimals = 3;
  std::string partLenName = "mm.";
  std::string partAreaName = "sq.m.";
  std::string sheetLenName = "m.";
  std::string sheetAreaName = "sq.m.";

  bool genG09 = false;
  bool genM02 = false;

  std::int32_t settingsListWidth = 250;
  std::int32_t sheetTableWidth = 400;
  std::int32_t storehouseListWidth = 250;
  std::int32_t language = 2;  // 1 Russian, 2 English, 0 not chosen yet

  // Print setup: page size and margins in hundredths of a millimetre.
  std::int32_t printStyle = 1;  // 1, 2 or 3 diagrams styles
  float pageWidth = 21000.0f;
  float pageHeight = 29700.0f;
  float marginLeft = 1000.0f;
  float marginTop = 1000.0f;
  float marginRight = 1000.0f;
  float marginBottom = 1000.0f;
  PageOrientation orientation = PageOrientation::Portrait;
  std::string printFont = "Arial";
  // The size of report text in points, chosen with the print font.
  static constexpr std::int32_t printFontSizeMin = 4;
  static constexpr std::int32_t printFontSizeMax = 72;
  std::int32_t printFontSize = 10;

  // Edited on the settings page and kept with the options.
  std::string organisationName;
  std::string workFolder;
  std::string normativeText;
  bool partSortByCustomer = false;  // otherwise the parts are sorted by order number
  // Kept in the settings store (the options record has no room for it).
  bool labelBarcodes = false;  // every label carries a barcode of its numbers

  // Kept in the options file and written back unchanged.
  std::string skinName = "vista";
  std::array<std::uint8_t, 2> keptFlagsA = {0, 0};
  std::array<std::uint8_t, 3> keptFlagsB = {1, 1, 1};
  std::array<std::uint8_t, 4> keptFlagsC = {0, 0, 0, 0};  // bytes 3, 5, 8 and 9 of the option flags

  // Back to a fresh installation.
  void reset() { *this = AppOptions{}; }

  // The units name as the options keep it: at most 10 characters.
  void setUnitsName(std::string_view name);

  // A common kerf width is set when kerfWidth is not 0 at 3 decimals.
  bool hasCommonKerf() const;
  // The indent column of the part grid is shown when the indent is more than 0.01.
  bool showIndentColumn() const;

  // Results as they are shown and printed (number only, no unit name).
  std::string formatPartLength(double millimetres) const;
  std::string formatPartArea(double squareMillimetres) const;
  std::string formatSheetLength(double millimetres) const;
  std::string formatSheetArea(double squareMillimetres) const;
};

}  // namespace tesselo
