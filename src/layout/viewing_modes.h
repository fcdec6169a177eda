#pragma once
// How the diagrams page looks at the layout history: which entry is shown
// (the history list), at what scale, whether identical sheet layouts are
// drawn once with a copy count or once per physical sheet, and how many
// pieces of every part row were placed. The viewing modes change the
// records of the shown entry itself; the page is rebuilt afterwards.

#include <string>
#include <vector>

#include "base/bitext.h"
#include "base/text_table.h"
#include "engine/layout_history.h"
#include "project/app_options.h"
#include "project/project_tables.h"

namespace tesselo {

namespace viewing_texts {
inline constexpr const BiText& kPreviousLayout = text(TextId::PreviousLayouts);
inline constexpr const BiText& kScale = text(TextId::Scale);
inline constexpr const BiText& kViewingModeHint = text(TextId::DiagramsViewingMode);
inline constexpr const BiText& kUniqueDiagrams = text(TextId::ViewUniqueDiagrams);
inline constexpr const BiText& kAllDiagrams = text(TextId::ViewAllDiagrams);
inline constexpr const BiText& kAllocation = text(TextId::AllocationOfParts);
inline constexpr const BiText& kColumnMaterial = text(TextId::MenuMaterial);
inline constexpr const BiText& kColumnNumber = text(TextId::NoInTable);
inline constexpr const BiText& kColumnSize = text(TextId::Size);
inline constexpr const BiText& kColumnQuantity = text(TextId::Quantity);
inline constexpr const BiText& kColumnPlaced = text(TextId::Placed);
inline constexpr const BiText& kColumnNotes = text(TextId::Notes);
}  // namespace viewing_texts

// --- sheets that stand for several identical ones ---

// Sheets b and c of one material carry, row by row, the same number of placed parts.
bool sameParts(const HistoryEntry& entry, int material, int b, int c);

// Every other sheet of the material with c's layout (same sheet row, in the
// layout, same parts) becomes a copy of c: hidden, counted in c's Copies;
// c's offcut marks count it and its own marks go.
void mergeCopies(HistoryEntry& entry, int material, int c);

// One diagram per distinct sheet layout: mergeCopies for every sheet with
// parts of its own that is no copy, material by material.
void showUniqueSheets(HistoryEntry& entry);

// One diagram per physical sheet: every copy that carries its source's parts
// takes the source's arrangement, sheet values and marks (fresh names and
// identifiers for the copied marks); every sheet and mark ends with Copies 1.
void showAllSheets(HistoryEntry& entry, ProjectTables& tables);

// The page's viewing mode, shown as the enabled states of its two menu commands.
enum class ViewingMode { UniqueSheets, AllSheets };

struct ViewMenu {
  ViewingMode mode = ViewingMode::UniqueSheets;                              // every run sets this
  bool uniqueItemEnabled() const { return mode == ViewingMode::AllSheets; }  // MenuItem4
  bool allItemEnabled() const { return mode == ViewingMode::UniqueSheets; }  // MenuItem5
};

// The two menu commands; the caller rebuilds the page afterwards.
void viewUniqueDiagrams(HistoryEntry& entry, ViewMenu& menu);
void viewAllDiagrams(HistoryEntry& entry, ProjectTables& tables, ViewMenu& menu);

// --- scale ---

struct ScaleSetting {
  int percent = 100;  // the value the edit shows afterwards
  float zoom = 1.0f;
};

inline constexpr int kMinScalePercent = 25;
inline constexpr int kMaxScalePercent = 1000;

// Enter in the scale edit or its button: 25 at least, 1000 at most.
ScaleSetting applyScale(int percent);

// --- the history list ---

// The drop-down list of layouts made since start-up: item i stands for history entry i.
class HistoryList {
 public:
  const std::vector<std::string>& items() const { return items_; }
  int selected() const { return selected_; }  // -1: none
  const std::string& displayedText() const { return displayed_; }

  // Entry `writtenEntry` has just been written and shown. Its item gets
  // `label` and is selected. Entry 100, rewritten by every layout from the
  // 101st on, has one item of its own that takes each new label, so the
  // newest layout stays reachable.
  void add(int writtenEntry, std::string label);

 private:
  std::vector<std::string> items_;
  int selected_ = -1;
  std::string displayed_;
};

// After a restored layout (shown already): its item, then nextMark advances
// (up to 100). A run's hand-back advances nextMark itself; it calls
// list.add(history.shownMark, label) instead.
void addHistoryItem(HistoryList& list, LayoutHistory& history, std::string label);

// The drop-down closed on item `index` (-1: nothing selected): that entry is
// shown. True when the page is to be rebuilt.
bool selectHistoryItem(const HistoryList& list, LayoutHistory& history, int index);

// --- part allocation ---

struct AllocationRow {
  int material = 0;  // the image
  std::string materialName;
  std::string partNumber;
  std::string size;
  int quantity = 0;
  int placed = 0;
  std::string note;
};

// One row per part-table row of every material with parts, in ascending
// part-number order (the entry's part arrays are left sorted by NC).
// `materialNames` is the material name list.
std::vector<AllocationRow> partAllocation(HistoryEntry& entry, const std::vector<std::string>& materialNames,
                                          const AppOptions& options);

}  // namespace tesselo
