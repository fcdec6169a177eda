#pragma once
// The edge band names of a printed layout and their line styles: the first
// six distinct names of the placed parts take the styles solid, dash, dot,
// dash-dot, dash-dot-dot and double in that order; any further name is
// drawn solid and left out of the legend.

#include <string>
#include <vector>

#include "engine/layout_history.h"
#include "output/report_document.h"

namespace tesselo {

class EdgeBandStyles {
 public:
  static constexpr std::size_t capacity = 6;

  // Scans every placed part of `entry` (all four side names, "-" and blank
  // names left out) and clears every part's Printed flag.
  static EdgeBandStyles scan(HistoryEntry& entry);
  // The same scan without touching the parts.
  static EdgeBandStyles scan(const HistoryEntry& entry);

  const std::vector<std::string>& names() const { return names_; }
  LineStyle styleOf(const std::string& name) const;

 private:
  void add(const std::string& name);
  std::vector<std::string> names_;
};

}  // namespace tesselo
