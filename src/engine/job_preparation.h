#pragma once
// The run command up to the start of the worker: the checks of the sheet and
// part tables, the sort and renumbering of the tables, and the cutting job of
// history entry nextMark built from them.

#include <cstdint>

#include "engine/layout_history.h"
#include "project/project_tables.h"

namespace tesselo {

enum class TableCheck { Passed, Empty, BadRow };

// Both clear the status panel first; on failure they leave the offending row
// current (for BadRow) and show the message. Blank rows are deleted.
TableCheck validateSheets(ProjectTables& tables);
TableCheck validateParts(ProjectTables& tables);

enum class RunPreparation {
  Ready,          // entry nextMark holds the job; start the worker
  SheetsRefused,  // the sheet table check failed
  PartsRefused,   // the part table check failed
  TooLarge,       // more pieces than can be held
  NoCommonMaterial,
};

struct PreparedRun {
  RunPreparation outcome = RunPreparation::Ready;
  int sheetPieces = 0;  // the progress gauge's maximum
  int partPieces = 0;
  bool jointStart = false;  // the start orientation of the joint-turning parts
};

// Pieces one table may give at most; quantities beyond this are refused
// before anything is allocated.
inline constexpr std::int64_t maxPiecesPerTable = 1'000'000;

// Piece count of a part row: two panes for a formula with two dashes, three
// for four, otherwise the quantity itself.
std::int64_t pieceCount(const std::string& note, std::int64_t quantity);

// Everything of the run command before the worker starts. `randomBit` draws
// the joint-turning start value (true with probability one half).
PreparedRun runCalculation(ProjectTables& tables, LayoutHistory& history, bool randomBit);

}  // namespace tesselo
