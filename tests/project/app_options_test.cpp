/*
 * Checks AppOptions defaults and formatting: reset() must put every edited field back to its
 * fresh-installation value, the format helpers scale raw values by the option factors and round
 * them to the chosen decimals, and the threshold and naming helpers switch at the boundaries tried
 * here.
 */
#include <gtest/gtest.h>

#include "project/app_options.h"

namespace tesselo {
namespace {

TEST(AppOptions, ResetGivesTheFreshInstallation) {
  AppOptions o;
  o.unitsName = "in.";
  o.calcLevel = 2;
  o.partLenFactor = 10;
  o.printFont = "Courier";
  o.reset();
  EXPECT_EQ(o.unitsName, "mm.");
  EXPECT_EQ(o.calcLevel, static_cast<std::uint8_t>(CalcLevel::Normal));
  EXPECT_EQ(o.firstCut, static_cast<std::uint8_t>(FirstCut::Any));
  EXPECT_TRUE(o.showEdgeColumn);
  EXPECT_EQ(o.partLenFactor, 1);
  EXPECT_EQ(o.sheetLenFactor, 1000);
  EXPECT_EQ(o.sheetAreaFactor, 1000000);
  EXPECT_EQ(o.sheetLenName, "m.");
  EXPECT_EQ(o.language, 2);
  EXPECT_EQ(o.storehouseListWidth, 250);
  // Page of 210 x 297 mm with 10 mm margins, in hundredths of a millimetre.
  EXPECT_FLOAT_EQ(o.pageWidth, 21000.0f);
  EXPECT_FLOAT_EQ(o.pageHeight, 29700.0f);
  EXPECT_FLOAT_EQ(o.marginLeft + o.marginTop + o.marginRight + o.marginBottom, 4000.0f);
  EXPECT_EQ(o.orientation, PageOrientation::Portrait);
  EXPECT_EQ(o.printFont, "Arial");
}

// With sheetLenFactor 1000, 2020 becomes 2.020 at the default three decimals and 2.02 once
// sheetLenDecimals is 2. An area of 7534000 over 1000000 gives 7.534, and 75050 gives 0.07505,
// which is shown as 0.075.
TEST(AppOptions, ScaledResults) {
  AppOptions o;
  EXPECT_EQ(o.formatSheetLength(2020), "2.020");
  o.sheetLenDecimals = 2;
  EXPECT_EQ(o.formatSheetLength(2020) + " " + o.sheetLenName, "2.02 m.");
  EXPECT_EQ(o.formatSheetArea(7534000), "7.534");
  EXPECT_EQ(o.formatPartArea(75050), "0.075");
  EXPECT_EQ(o.formatPartLength(1234.5), "1234");  // factor 1, no decimals, half to even
}

TEST(AppOptions, ThresholdsAndUnitsName) {
  AppOptions o;
  struct Case { float indent; bool shown; } cases[] = {{0.0f, false}, {0.004f, false}, {0.01f, false}, {0.016f, true}, {3.0f, true}};
  for (const auto& c : cases) {
    o.indent = c.indent;
    EXPECT_EQ(o.showIndentColumn(), c.shown) << c.indent;
  }
  o.kerfWidth = 0.0004f;
  EXPECT_FALSE(o.hasCommonKerf());
  o.kerfWidth = 0.0005f;
  EXPECT_TRUE(o.hasCommonKerf());
  // Both names are cut to their first ten characters. The Cyrillic one also keeps ten letters, so
  // the cut counts characters, not bytes.
  o.setUnitsName("millimetres!");
  EXPECT_EQ(o.unitsName, "millimetre");
  o.setUnitsName("миллиметры, мм");
  EXPECT_EQ(o.unitsName, "миллиметры");
}

}  // namespace
}  // namespace tesselo
