#pragma once
// What the report builders read: the shown layout, the options and the names
// of the materials, as the program holds them when a print is asked for.

#include <string>
#include <vector>

#include "engine/layout_history.h"
#include "output/report_tables.h"
#include "project/app_options.h"

namespace tesselo {

struct ReportInput {
  const HistoryEntry& entry;
  const AppOptions& options;
  const std::vector<std::string>& materialNames;  // by material index
  const std::vector<float>& kerfOf;               // the layout's per-material value (price per sq.m. for glass)
  bool cutLinesShown = false;                     // the diagrams page shows cut lines
  const ReportTables* tables = nullptr;           // none: no glass-unit list, no labels per unit

  // A missing name prints empty.
  std::string materialName(int index) const {
    return index >= 0 && index < static_cast<int>(materialNames.size()) ? materialNames[static_cast<std::size_t>(index)]
                                                                        : std::string();
  }
  float kerf(int index) const {
    return index >= 0 && index < static_cast<int>(kerfOf.size()) ? kerfOf[static_cast<std::size_t>(index)] : 0.0f;
  }
};

// A percentage as the reports write it: one decimal.
std::string formatPercent(double value);

}  // namespace tesselo
