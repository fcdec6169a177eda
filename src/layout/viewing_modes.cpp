/*
 * Rewrites the shown history entry's sheet, part and offcut-mark records in place, switching
 * between one diagram per distinct sheet layout and one per physical sheet. It also clamps the
 * scale, keeps the history drop-down items and builds the part allocation rows. Sheets are
 * compared by partCountsBySheet, a per-sheet map from part row NC to placed pieces. Merging hides
 * matching sheets behind a source with a Copies count; expanding copies the source's parts, values
 * and marks back onto each copy, material by active material.
 */
#include "layout/viewing_modes.h"

#include <algorithm>
#include <map>

#include "base/numbers.h"
#include "engine/sort_parts.h"
#include "layout/offcuts.h"

namespace tesselo {
namespace {

// Placed parts per part-table row, for every sheet of a material.
using PartCounts = std::map<std::uint16_t, int>;

// Pieces that are not placed, or whose Sheet lies outside the material's sheets, are left out;
// e.g. NC 4 placed twice on sheet 0 and NC 9 once gives counts[0] = {4:2, 9:1}.
std::vector<PartCounts> partCountsBySheet(const HistoryEntry& entry, int material) {
  const auto& sheets = entry.sheets[static_cast<std::size_t>(material)];
  std::vector<PartCounts> counts(sheets.size());
  for (const PartPiece& d : entry.parts[static_cast<std::size_t>(material)]) {
    if (d.Placed && d.Sheet >= 0 && d.Sheet < static_cast<int>(sheets.size()))
      ++counts[static_cast<std::size_t>(d.Sheet)][d.NC];
  }
  return counts;
}

bool validMaterial(const HistoryEntry& entry, int material) {
  return material >= 0 && material < static_cast<int>(entry.sheets.size()) &&
         material < static_cast<int>(entry.parts.size());
}

void mergeInto(HistoryEntry& entry, int m, int c, const std::vector<PartCounts>& counts) {
  auto& sheets = entry.sheets[static_cast<std::size_t>(m)];
  SheetPiece& source = sheets[static_cast<std::size_t>(c)];
  for (int b = 0; b < static_cast<int>(sheets.size()); ++b) {
    SheetPiece& copy = sheets[static_cast<std::size_t>(b)];
    if (b == c || copy.NC != source.NC || !copy.InLayout ||
        counts[static_cast<std::size_t>(b)] != counts[static_cast<std::size_t>(c)])
      continue;
    // Already a copy of c and counted in its Copies; counting it again would
    // make c stand for more sheets than there are.
    if (copy.CopyOf == c) continue;
    copy.InLayout = true;
    copy.CopyOf = c;
    // The hidden copy has no parts of its own, so showUniqueSheets never takes it as a source; c's
    // Copies now counts it.
    copy.PartCount = 0;
    copy.Copies = 0;
    ++source.Copies;
    auto& offcuts = entry.offcuts;
    // Walking backwards lets erase remove a mark without skipping the next one. Marks on c count
    // one more sheet, and marks on b are dropped.
    for (int i = static_cast<int>(offcuts.size()) - 1; i >= 0; --i) {
      OffcutMark& r = offcuts[static_cast<std::size_t>(i)];
      if (r.Num != m) continue;
      if (r.Sheet == c) {
        ++r.Copies;
      } else if (r.Sheet == b) {
        offcuts.erase(offcuts.begin() + i);
      }
    }
  }
}

}  // namespace

bool sameParts(const HistoryEntry& entry, int material, int b, int c) {
  if (!validMaterial(entry, material)) return false;
  const int n = static_cast<int>(entry.sheets[static_cast<std::size_t>(material)].size());
  if (b < 0 || c < 0 || b >= n || c >= n) return false;
  const auto counts = partCountsBySheet(entry, material);
  return counts[static_cast<std::size_t>(b)] == counts[static_cast<std::size_t>(c)];
}

void mergeCopies(HistoryEntry& entry, int material, int c) {
  if (!validMaterial(entry, material)) return;
  if (c < 0 || c >= static_cast<int>(entry.sheets[static_cast<std::size_t>(material)].size())) return;
  mergeInto(entry, material, c, partCountsBySheet(entry, material));
}

void showUniqueSheets(HistoryEntry& entry) {
  for (int m = 0; m < entry.materialCount(); ++m) {
    if (!entry.active[static_cast<std::size_t>(m)] || !validMaterial(entry, m)) continue;
    auto& sheets = entry.sheets[static_cast<std::size_t>(m)];
    if (sheets.empty()) continue;
    // Merging moves no part, so the counts hold for the whole material.
    const auto counts = partCountsBySheet(entry, m);
    for (int c = 0; c < static_cast<int>(sheets.size()); ++c) {
      const SheetPiece& s = sheets[static_cast<std::size_t>(c)];
      // A sheet merged earlier has PartCount 0 and CopyOf set, so it is skipped; a sheet with no
      // parts is never a source.
      if (s.PartCount != 0 && s.CopyOf == -1) mergeInto(entry, m, c, counts);
    }
  }
}

void showAllSheets(HistoryEntry& entry, ProjectTables& tables) {
  for (int m = 0; m < entry.materialCount(); ++m) {
    if (!entry.active[static_cast<std::size_t>(m)] || !validMaterial(entry, m)) continue;
    auto& sheets = entry.sheets[static_cast<std::size_t>(m)];
    auto& parts = entry.parts[static_cast<std::size_t>(m)];
    if (sheets.empty()) continue;
    // Expanding copies moves parts within their sheets only, so the counts hold throughout.
    const auto counts = partCountsBySheet(entry, m);
    for (int c = 0; c < static_cast<int>(sheets.size()); ++c) {
      if (sheets[static_cast<std::size_t>(c)].Copies > 1) {
        std::vector<PartPiece> sources;
        for (const PartPiece& d : parts) {
          if (d.Placed && d.Sheet == c) sources.push_back(d);
        }
        // taken marks source pieces already handed to this copy, so two pieces of one NC get two
        // different source pieces; it is cleared after each copy.
        std::vector<bool> taken(sources.size(), false);
        for (int b = 0; b < static_cast<int>(sheets.size()); ++b) {
          SheetPiece& copy = sheets[static_cast<std::size_t>(b)];
          if (b == c || copy.CopyOf != c || !copy.InLayout) continue;
          // Equal counts mean each placed piece on b finds an untaken source piece with its NC; a
          // copy with other counts is left as it is here.
          if (counts[static_cast<std::size_t>(b)] == counts[static_cast<std::size_t>(c)]) {
            for (PartPiece& d : parts) {
              if (!d.Placed || d.Sheet != b) continue;
              for (std::size_t s = 0; s < sources.size(); ++s) {
                if (taken[s] || sources[s].NC != d.NC) continue;
                // The copy's piece takes the source's position and values but keeps its own Id and
                // stays on sheet b.
                const std::int32_t id = d.Id;
                d = sources[s];
                d.Id = id;
                d.Sheet = b;
                taken[s] = true;
                break;
              }
            }
            // Only marks present before this copy are read, so marks just pushed for b are not
            // copied again. r is taken by value because push_back may reallocate.
            const std::size_t present = entry.offcuts.size();
            for (std::size_t i = 0; i < present; ++i) {
              const OffcutMark r = entry.offcuts[i];
              // Each mark on c that stands for several sheets yields one single-sheet mark on b:
              // with Copies 3 and two copies, two new marks appear.
              if (r.Num != m || r.Sheet != c || r.Copies <= 1) continue;
              OffcutMark mark;
              mark.PosX = r.PosX;
              mark.PosY = r.PosY;
              mark.Length = r.Length;
              mark.Height = r.Height;
              mark.Area = r.Area;
              mark.Num = r.Num;
              mark.Copies = 1;
              mark.Sheet = b;
              mark.Id = freshOffcutId(tables);
              // A name no storehouse note or other mark holds, so saving and
              // taking out this mark can never touch another offcut's row.
              mark.Name = freshOffcutName(tables, entry);
              entry.offcuts.push_back(mark);
            }
            // The copy keeps its own Id: sheet Ids stay unique, and each
            // diagram finds its own cut length by it.
            const std::int32_t id = copy.Id;
            copy = sheets[static_cast<std::size_t>(c)];
            copy.Id = id;
            copy.Copies = 1;
            copy.CopyOf = -1;
          }
          std::fill(taken.begin(), taken.end(), false);
        }
      }
      // This runs for every sheet, so the sheet and its marks end with Copies 1 whether or not it
      // had copies.
      for (OffcutMark& r : entry.offcuts) {
        if (r.Num == m && r.Sheet == c) r.Copies = 1;
      }
      SheetPiece& source = sheets[static_cast<std::size_t>(c)];
      source.Copies = 1;
      source.CopyOf = -1;
    }
  }
}

void viewUniqueDiagrams(HistoryEntry& entry, ViewMenu& menu) {
  showUniqueSheets(entry);
  menu.mode = ViewingMode::UniqueSheets;
}

void viewAllDiagrams(HistoryEntry& entry, ProjectTables& tables, ViewMenu& menu) {
  showAllSheets(entry, tables);
  menu.mode = ViewingMode::AllSheets;
}

ScaleSetting applyScale(int percent) {
  ScaleSetting setting;
  // Out-of-range input is pulled in, not refused: 20 gives 25 and zoom 0.25; 1500 gives 1000 and
  // zoom 10.
  setting.percent = std::clamp(percent, kMinScalePercent, kMaxScalePercent);
  setting.zoom = static_cast<float>(setting.percent) / 100.0f;
  return setting;
}

void HistoryList::add(int writtenEntry, std::string label) {
  if (writtenEntry < 0 || writtenEntry > LayoutHistory::lastEntry) return;
  const auto index = static_cast<std::size_t>(writtenEntry);
  if (index >= items_.size()) items_.resize(index + 1);
  // label is copied here before it is moved into displayed_; the other order would leave the item
  // empty.
  items_[index] = label;
  selected_ = writtenEntry;
  displayed_ = std::move(label);
}

void addHistoryItem(HistoryList& list, LayoutHistory& history, std::string label) {
  list.add(history.nextMark, std::move(label));
  // nextMark stops at lastEntry, so every later restore rewrites and relabels that last entry and
  // item.
  if (history.nextMark < LayoutHistory::lastEntry) ++history.nextMark;
}

bool selectHistoryItem(const HistoryList& list, LayoutHistory& history, int index) {
  // -1 or an index with no item returns false, so shownMark stays and nothing is rebuilt.
  if (index < 0 || index >= static_cast<int>(list.items().size()) || index > LayoutHistory::lastEntry) return false;
  history.shownMark = index;
  return true;
}

std::vector<AllocationRow> partAllocation(HistoryEntry& entry, const std::vector<std::string>& materialNames,
                                          const AppOptions& options) {
  std::vector<AllocationRow> rows;
  const int decimals = options.decimals;
  for (int m = 0; m < static_cast<int>(entry.parts.size()); ++m) {
    auto& parts = entry.parts[static_cast<std::size_t>(m)];
    if (parts.empty()) continue;
    // Sorting makes equal NCs adjacent, so each run of one NC becomes one row; the entry's part
    // arrays keep this order.
    sortParts(parts, PartKey::NC);
    std::size_t i = 0;
    while (i < parts.size()) {
      std::size_t j = i;
      int placed = 0;
      while (j < parts.size() && parts[j].NC == parts[i].NC) {
        if (parts[j].Placed) ++placed;
        ++j;
      }
      // Name, size and note come from the run's last piece; e.g. three pieces of NC 7 with two
      // placed give quantity 3, placed 2.
      const PartPiece& g = parts[j - 1];
      AllocationRow row;
      row.material = m;
      row.materialName = g.Num < materialNames.size() ? materialNames[g.Num] : std::string();
      row.partNumber = std::to_string(g.NC);
      // Every row as stored, the material's last one too, so the column reads alike.
      row.size = formatFixed(g.X, decimals) + " x " + formatFixed(g.Y, decimals);
      row.quantity = static_cast<int>(j - i);
      row.placed = placed;
      row.note = g.Note;
      rows.push_back(std::move(row));
      i = j;
    }
  }
  return rows;
}

}  // namespace tesselo
