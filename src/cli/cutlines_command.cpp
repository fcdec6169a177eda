/*
 * Runs the cutlines command: it restores a saved layout, applies the bottom-up option and derives
 * the cut lines of every sheet piece. It then prints one summary line per piece of each active
 * material and can also write the cuts as JSON to a file or to the standard output. The JSON
 * target is checked before the layout is loaded, so a bad name fails before any work. When the
 * JSON goes to the standard output, the summary moves to standard error, so the standard output
 * holds only the JSON.
 */
#include "cli/cutlines_command.h"

#include <iostream>
#include <nlohmann/json.hpp>

#include "base/binary_io.h"
#include "base/numbers.h"
#include "cli/cli_arguments.h"
#include "cli/output_target.h"
#include "cli/layout_commands.h"
#include "layout/cut_lines.h"

namespace tesselo::cli {

const char* const cutlinesUsage = "tesselo3-cli cutlines LAYOUT.sl3 [--bottom-up] [--json OUT|-]";

namespace {

using nlohmann::ordered_json;

ordered_json cutsJson(const HistoryEntry& entry) {
  ordered_json sheets = ordered_json::array();
  // Both bounds are checked because active and sheets may differ in length; pieces of inactive
  // materials are left out, as in the text summary.
  for (std::size_t m = 0; m < entry.active.size() && m < entry.sheets.size(); ++m) {
    if (!entry.active[m]) continue;
    for (std::size_t i = 0; i < entry.sheets[m].size(); ++i) {
      const SheetPiece& s = entry.sheets[m][i];
      ordered_json cuts = ordered_json::array();
      for (const CutLine& c : s.CutLines) {
        cuts.push_back({{"x", c.X},
                        {"y", c.Y},
                        {"w", c.W},
                        {"h", c.H},
                        {"left", c.LeftCut},
                        {"top", c.TopCut},
                        {"right", c.RightCut},
                        {"bottom", c.BottomCut}});
      }
      // num is the material index and index is the piece's position within that material, matching
      // the "Material m sheet i" summary lines.
      sheets.push_back({{"num", m}, {"index", i}, {"cutLength", s.CutLength}, {"cuts", cuts}});
    }
  }
  return ordered_json{{"sheets", sheets}};
}

}  // namespace

int cutlinesCommand(const std::vector<std::string>& words) {
  std::string layout;
  std::optional<std::string> jsonTarget;
  bool bottomUp = false;
  try {
    const Arguments args(words, {"--json"}, {"--bottom-up"});
    if (args.positional().size() != 1 || args.positional()[0].empty()) {
      throw usageOf(cutlinesUsage);
    }
    layout = args.positional()[0];
    jsonTarget = args.value("--json");
    if (jsonTarget && *jsonTarget != "-") {
      if (jsonTarget->empty()) throw UsageError{"--json needs a file name, or - for the standard output"};
      if (const auto problem = outputProblem("--json", *jsonTarget)) throw UsageError{*problem};
    }
    bottomUp = args.has("--bottom-up");
  } catch (const UsageError& e) {
    std::cerr << e.message << "\n";
    return 2;
  }

  std::string message;
  const auto loaded = loadLayoutForCli(layout, message);
  if (!loaded) {
    std::cerr << message << "\n";
    return 2;
  }
  // Set before deriveCutLines, which is given these options.
  loaded->options.partsBottomUp = bottomUp;
  deriveCutLines(loaded->history, loaded->options);

  const HistoryEntry& entry = loaded->entry();
  std::ostream& report = jsonTarget && *jsonTarget == "-" ? std::cerr : std::cout;
  for (std::size_t m = 0; m < entry.active.size() && m < entry.sheets.size(); ++m) {
    if (!entry.active[m]) continue;
    for (std::size_t i = 0; i < entry.sheets[m].size(); ++i) {
      const SheetPiece& s = entry.sheets[m][i];
      report << "Material " << m << " sheet " << i << ": " << s.CutLines.size() << " cuts, cut length "
             << formatShortest(s.CutLength) << "\n";
    }
  }

  if (jsonTarget) {
    // dump(1) indents by one space per level; the trailing newline ends the text.
    const std::string text = cutsJson(entry).dump(1) + "\n";
    if (*jsonTarget == "-") {
      std::cout << text;
    } else {
      std::error_code ec;
      if (!writeFileAtomically(*jsonTarget, text, &ec)) {
        std::cerr << cannotWrite(*jsonTarget, ec) << "\n";
        return 2;
      }
    }
  }
  return 0;
}

}  // namespace tesselo::cli
