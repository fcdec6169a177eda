#pragma once
// The commands behind the small boxes over the data page and the storehouse
// toolbar: the parts multiplier, the sheet trim editor, the spacer choice of
// a glass unit, the edge bands per side, the lettering of the parts and the
// move of stock from the storehouse into the sheet table. The boxes are
// widgets; what they show when opened and what "Ok" does to the rows is here.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/bitext.h"
#include "base/text_table.h"
#include "project/project_tables.h"
#include "project/questions.h"

namespace tesselo {

namespace box_texts {
inline constexpr const BiText& kMultiplierTitle = text(TextId::MultiplierFactor);
inline constexpr const BiText& kTrimTitle = text(TextId::EdgeTrim);
inline constexpr BiText kSpacerTitle{"Выбор дистанции", "Выбор дистанции"};
inline constexpr const BiText& kTrimLeft = text(TextId::TrimLeft);
inline constexpr const BiText& kTrimTop = text(TextId::TrimTop);
inline constexpr const BiText& kTrimRight = text(TextId::TrimRight);
inline constexpr const BiText& kTrimBottom = text(TextId::TrimBottom);
inline constexpr const BiText& kTrimAllSides1 = text(TextId::TrimSelected);
inline constexpr const BiText& kTrimAllSides2 = text(TextId::TrimSelectedSheets);
inline constexpr const BiText& kTrimAllSides3 = text(TextId::TrimAllSides);
inline constexpr const BiText& kEdgeBandTitle = text(TextId::BandType);
inline constexpr const BiText& kBandLeft = text(TextId::BandLeft);
inline constexpr const BiText& kBandTop = text(TextId::BandTop);
inline constexpr const BiText& kBandRight = text(TextId::BandRight);
inline constexpr const BiText& kBandBottom = text(TextId::BandBottom);
inline constexpr const BiText& kCancel = text(TextId::Cancel);
inline constexpr const BiText& kMoveStoreToSheets = text(TextId::MoveMarkedMaterialToSheets);
inline constexpr BiText kFactorRange{"Введите целое число от 1 до 1000", "Enter a whole number from 1 to 1000"};
inline constexpr BiText kQuantityTooLarge{"Количество деталей стало бы больше 2147483647. Строка",
                                          "The quantity of parts would exceed 2147483647. Row"};
}  // namespace box_texts

// Where a box opened at the mouse pointer goes, in the coordinates of the grid
// the pointer is over: `leftOffset` pixels left of the pointer; its top at the
// pointer when the grid has more than the box height + 20 pixels below the
// pointer, otherwise it ends at the pointer.
struct BoxPosition {
  int left = 0;
  int top = 0;
};
inline constexpr int kTrimBoxLeftOffset = 80;
inline constexpr int kSpacerBoxLeftOffset = 250;
BoxPosition boxAtPointer(int pointerX, int pointerY, int roomBelow, int boxHeight, int leftOffset);

// --- parts multiplier ---

enum class MultiplyResult { Done, NoRows, BadFactor, TooLarge };

// "Ok" of the multiplier box with the field's text: Q := Q × factor for the
// marked parts, or the current one, each posted; the cursor returns to its
// row. A factor that is not a whole number from 1 to 1000, and a product
// beyond the 32-bit range the files keep, change nothing and say why in the
// status panel.
MultiplyResult multiplyQuantities(ProjectTables& tables, std::string_view factorText);

// --- sheet trims ---

struct Trims {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
};
inline constexpr double kMaxTrim = 1000;

// PT: bit 0 left, bit 1 top, bit 2 right, bit 3 bottom, set for a trim above 0.
int trimMask(const Trims& trims);
// What the side fields show when the toolbar button opens the box: the trims
// of the first sheet row (zeros for an empty table).
Trims firstSheetTrims(const ProjectTables& tables);
// What they show when the button of a PT cell opens it: the current row's trims.
Trims currentSheetTrims(const ProjectTables& tables);

struct TrimBoxValues {
  Trims sides;
  bool allSides = false;  // the four sides take `common`
  double common = 0;
};
// "Ok": TL, TT, TR, TB and PT of the marked sheets, or of the current one
// (an empty table gets a row), each posted. Values are kept within 0..1000.
void applyTrims(ProjectTables& tables, const TrimBoxValues& values);

// --- spacer choice ---

struct SpacerItem {
  std::string name;
  bool ticked = false;
};
using SpacerChoice = std::vector<SpacerItem>;

// The check list of the box: the spacer names in row order, each ticked when
// it is the current part's Dist1 or Dist2. Nothing (the box does not open)
// unless the part's Note has 2 or 4 "-", a glass unit of two or three panes.
std::optional<SpacerChoice> openSpacerChoice(const ProjectTables& tables);
// "Ok": Dist1 := the first ticked item, Dist2 := the second (both empty when
// none is ticked); a three-pane unit with one ticked item gets it for both
// gaps. Posts the current part; false when there was none.
bool applySpacerChoice(ProjectTables& tables, const SpacerChoice& choice);

// --- edge bands ---

// The four selectors of the box; opening it shows "-" on every side.
struct EdgeBands {
  std::string left = "-";
  std::string top = "-";
  std::string right = "-";
  std::string bottom = "-";
};
// "Ok": for the marked parts, or the current one, that are not imported
// (PD "D"): NameEL … NameEB := the selector texts ("-" for an empty one),
// EL … EB := whether the side has a band; each row posted.
void applyEdgeBands(ProjectTables& tables, const EdgeBands& bands);

// --- lettering the parts ---

inline constexpr int kPartMarkCount = 650;
// The mark of the part at `index` (0-based): the 25 letters alone, then the
// two-letter marks, first letter changing slowest; empty from 650 on.
std::string partMark(int index);
// NoteG of every part row, from the first: its mark. Returns the rows lettered.
int markParts(ProjectTables& tables);

// --- storehouse to sheets ---

struct StoreTransferResult {
  bool done = false;            // the question was answered Yes
  int moved = 0;                // sheet rows added
  int skipped = 0;              // rows that could not be moved
  bool storeRowsRemain = false;  // visible storehouse rows left: the command and the storehouse print stay enabled
};

// Moves the marked visible storehouse rows, or the current one, into the
// sheet table after asking. Each becomes a sheet row inserted at the top
// (so they end in reverse order) with the row's quantity to load, origin "R";
// the storehouse keeps what is left, and rows left with nothing go.
StoreTransferResult moveStoreToSheets(ProjectTables& tables, const AskYesNo& ask);

}  // namespace tesselo
