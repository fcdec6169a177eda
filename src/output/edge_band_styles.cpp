/*
 * Collects the band names of placed parts in order of first appearance, going over materials,
 * parts and the left, top, right and bottom sides. Each name's position in the list picks its line
 * style. The non-const scan clears every part's Printed flag, then runs the same scan.
 */
#include "output/edge_band_styles.h"

#include <algorithm>

#include "base/numbers.h"

namespace tesselo {

EdgeBandStyles EdgeBandStyles::scan(HistoryEntry& entry) {
  for (auto& parts : entry.parts) {
    for (PartPiece& p : parts) p.Printed = false;
  }
  return scan(static_cast<const HistoryEntry&>(entry));
}

EdgeBandStyles EdgeBandStyles::scan(const HistoryEntry& entry) {
  EdgeBandStyles styles;
  for (const auto& parts : entry.parts) {
    for (const PartPiece& p : parts) {
      if (!p.Placed) continue;
      for (const std::string* name : {&p.NameEL, &p.NameET, &p.NameER, &p.NameEB}) styles.add(*name);
    }
  }
  return styles;
}

void EdgeBandStyles::add(const std::string& name) {
  const std::string trimmed = trim(name);
  // Blank and "-" names are skipped after trimming, but the untrimmed name is stored and compared;
  // once six names are held, the rest are ignored.
  if (trimmed == "-" || trimmed.empty() || names_.size() >= capacity) return;
  if (std::find(names_.begin(), names_.end(), name) == names_.end()) names_.push_back(name);
}

LineStyle EdgeBandStyles::styleOf(const std::string& name) const {
  const auto it = std::find(names_.begin(), names_.end(), name);
  // Position 0 to 5 becomes the LineStyle of that value; unlisted names draw solid.
  return it == names_.end() ? LineStyle::Solid : static_cast<LineStyle>(it - names_.begin());
}

}  // namespace tesselo
