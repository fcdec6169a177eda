#pragma once
// The project tables the glass-unit list, the labels per unit and the
// storehouse list read as they are at print time (the other reports read the
// shown layout only).

#include <string>

#include "project/table.h"

namespace tesselo {

struct ReportTables {
  const Table* parts = nullptr;       // the part table in its current order
  const Table* spacers = nullptr;     // spacer names with their prices per metre and per corner
  const Table* materials = nullptr;   // material names with their price of a square metre (KW)
  const Table* storehouse = nullptr;  // the storehouse rows of the chosen material (filtered)
  std::string storehouseCaption;      // the caption of the material chosen on the storehouse page
};

}  // namespace tesselo
