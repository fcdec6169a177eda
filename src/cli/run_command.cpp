/*
 * Runs a layout calculation from the command line. It fills fresh tables from the program folder's
 * materials, adds one project, prepares the run, and starts a RunWorker and waits for it. The
 * result is handed back to the tables. It then prints one line per active material, and can write
 * the shown entry as JSON and save it as a layout file. One std::mt19937_64, seeded from --seed or
 * the clock, supplies both the preparation flag and the engine seed, so a fixed seed repeats those
 * choices. Argument and output-name checks come before the project is read; each refusal returns
 * 2.
 */
#include "cli/run_command.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>

#include "base/numbers.h"
#include "base/binary_io.h"
#include "base/program_folder.h"
#include "base/status_model.h"
#include "cli/cli_arguments.h"
#include "cli/output_target.h"
#include "engine/job_preparation.h"
#include "engine/run_control.h"
#include "layout/layout_file.h"
#include "project/project_file.h"

namespace tesselo::cli {

const char* const runUsage =
    "tesselo3-cli run PROJECT.spc [--level fast|normal|perfect|optimal] [--first-cut any|x|y] [--min-offcut N]\n"
    "                 [--kerf N] [--indent N] [--bottom-up] [--seed N] [--json OUT|-] [--layout OUT.sl3]\n"
    "                 [--time-limit S] [--iterations N] [--threads N]\n"
    "  optimal: searches for S seconds (default 10) for fewer sheets than perfect; with --iterations N\n"
    "  it builds exactly N layouts instead, the same for the same --seed and --threads\n"
    "  --threads N: threads that share the work (default: one per core); fast, normal and perfect\n"
    "  give the same layouts for any N";

namespace {

using nlohmann::ordered_json;

// Totals for one material: sheets with at least one placed part, placed and total parts, and the
// areas of those sheets and parts.
struct MaterialSummary {
  int sheetsCut = 0;
  int partsPlaced = 0;
  int partsTotal = 0;
  double sheetArea = 0;
  double partArea = 0;
};

// A part counts as placed only if its sheet index falls inside the sheet list, and a sheet counts
// as cut only if it carries such a part. Example: sheets of area 6 and 4, two placed parts of 2
// and 1 on sheet 0 and one unplaced part give 1 sheet, 2/3 parts, sheetArea 6 and partArea 3.
MaterialSummary summarise(const std::vector<SheetPiece>& sheets, const std::vector<PartPiece>& parts) {
  MaterialSummary s;
  std::vector<double> carried(sheets.size(), 0.0);
  std::vector<bool> used(sheets.size(), false);
  for (const PartPiece& d : parts) {
    ++s.partsTotal;
    if (!d.Placed || d.Sheet < 0 || d.Sheet >= static_cast<int>(sheets.size())) continue;
    ++s.partsPlaced;
    carried[static_cast<std::size_t>(d.Sheet)] += d.Area;
    used[static_cast<std::size_t>(d.Sheet)] = true;
  }
  for (std::size_t j = 0; j < sheets.size(); ++j) {
    if (!used[j]) continue;
    ++s.sheetsCut;
    s.sheetArea += sheets[j].Area;
    s.partArea += carried[j];
  }
  return s;
}

// ordered_json keeps keys in insertion order. Inactive materials are left out, and a material
// beyond the selector list gets an empty name.
ordered_json resultJson(const HistoryEntry& entry, const ProjectTables& tables, double elapsed, bool stopped) {
  ordered_json materials = ordered_json::array();
  for (int m = 0; m < entry.materialCount(); ++m) {
    const auto ms = static_cast<std::size_t>(m);
    if (!entry.active[ms]) continue;
    ordered_json sheets = ordered_json::array();
    for (std::size_t j = 0; j < entry.sheets[ms].size(); ++j) {
      const SheetPiece& s = entry.sheets[ms][j];
      sheets.push_back({{"index", j},          {"nc", s.NC},         {"x", s.X},
                        {"y", s.Y},            {"tl", s.TL},         {"tt", s.TT},
                        {"tr", s.TR},          {"tb", s.TB},         {"inLayout", s.InLayout},
                        {"partCount", s.PartCount}, {"copies", s.Copies}, {"copyOf", s.CopyOf},
                        {"area", s.Area},      {"wasteArea", s.WasteArea}});
    }
    ordered_json parts = ordered_json::array();
    for (const PartPiece& d : entry.parts[ms]) {
      parts.push_back({{"id", d.Id},         {"nc", d.NC},       {"x", d.X},         {"y", d.Y},
                       {"rotation", d.Rotation}, {"rotated", d.Rotated}, {"placed", d.Placed}, {"sheet", d.Sheet},
                       {"posX", d.PosX},     {"posY", d.PosY},   {"labelNo", d.LabelNo}});
    }
    const std::string name = ms < tables.materialSelector.size() ? tables.materialSelector[ms] : std::string();
    materials.push_back({{"num", m}, {"name", name}, {"sheets", sheets}, {"parts", parts}});
  }
  return ordered_json{{"materials", materials}, {"elapsedSeconds", elapsed}, {"stopped", stopped}};
}

}  // namespace

int runCommand(const std::vector<std::string>& words) {
  MaterialList materials = MaterialList::loadFolders(programFolders().pictureFolders());
  AppOptions options;
  StatusModel status;
  ProjectTables tables(materials, options, status, programFolders().data);
  LayoutHistory history;
  int level = options.calcLevel;
  int firstCut = options.firstCut;
  // Without --seed the clock seeds the generator, so repeated runs differ.
  std::uint64_t seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  std::optional<double> kerf;
  double timeLimit = EngineSettings{}.timeLimitSeconds;
  long long iterations = 0;
  int threads = 0;
  std::optional<std::string> jsonTarget;
  std::optional<std::string> layoutTarget;
  std::string project;
  try {
    const Arguments args(words,
                         {"--level", "--first-cut", "--min-offcut", "--kerf", "--indent", "--seed", "--json", "--layout",
                          "--time-limit", "--iterations", "--threads"},
                         {"--bottom-up"});
    if (args.positional().size() != 1) throw usageOf(runUsage);
    project = args.positional()[0];
    // choice gives the word's index; when --level is absent, the options' level is kept.
    level = args.choice("--level", {"fast", "normal", "perfect", "optimal"}).value_or(level);
    timeLimit = args.number("--time-limit", 0.1, 86400).value_or(timeLimit);
    // 0 stands for "not given" for both --iterations and --threads; the engine receives that 0
    // unchanged.
    iterations = args.whole("--iterations", 1, 1'000'000'000).value_or(0);
    threads = static_cast<int>(args.whole("--threads", 1, 256).value_or(0));
    firstCut = args.choice("--first-cut", {"any", "x", "y"}).value_or(firstCut);
    options.minOffcut = static_cast<float>(args.number("--min-offcut", 0, 1e6).value_or(options.minOffcut));
    options.indent = static_cast<float>(args.number("--indent", 0, 1e4).value_or(options.indent));
    kerf = args.number("--kerf", 0, 1000);
    // Seeds from 0 to the largest long long are accepted and widened to 64 unsigned bits.
    if (const auto s = args.whole("--seed", 0, std::numeric_limits<long long>::max())) seed = static_cast<std::uint64_t>(*s);
    options.partsBottomUp = args.has("--bottom-up");
    jsonTarget = args.value("--json");
    layoutTarget = args.value("--layout");
    // "-" means standard output and skips the name checks.
    if (jsonTarget && *jsonTarget != "-") {
      if (jsonTarget->empty()) throw UsageError{"--json needs a file name, or - for the standard output"};
      if (const auto problem = outputProblem("--json", *jsonTarget)) throw UsageError{*problem};
    }
    if (layoutTarget) {
      if (layoutTarget->empty()) throw UsageError{"--layout needs a file name"};
      // The check applies to the path layoutFilePath derives, not to the raw name.
      if (const auto problem = outputProblem("--layout", layoutFilePath(*layoutTarget))) throw UsageError{*problem};
    }
  } catch (const UsageError& e) {
    std::cerr << e.message << "\n";
    return 2;
  }
  options.calcLevel = static_cast<std::uint8_t>(level);
  options.firstCut = static_cast<std::uint8_t>(firstCut);

  // The material table and selectors are filled before the project is added to the tables.
  tables.fillFreshMaterialTable();
  tables.fillMaterialSelectors();
  const AddProjectReport added = addProject(tables, project);
  if (added.result != AddProjectResult::Added) {
    std::cerr << added.message << "\n";
    return 2;
  }

  std::mt19937_64 random(seed);
  // The first draw chooses the flag passed to runCalculation, and the next draw becomes the engine
  // seed. Reordering the draws changes what a given --seed reproduces.
  const PreparedRun prepared = runCalculation(tables, history, (random() & 1u) != 0);
  if (prepared.outcome != RunPreparation::Ready) {
    // On failure the reason is read from status, the model the tables were built with.
    std::cerr << status.text() << "\n";
    return 2;
  }
  // Studies only: one kerf width for every material instead of the run's 0.
  if (kerf) std::fill(history.kerfOf.begin(), history.kerfOf.end(), static_cast<float>(*kerf));

  const auto started = std::chrono::steady_clock::now();
  RunWorker worker;
  EngineSettings settings{level, firstCut, options.minOffcut, random()};
  settings.timeLimitSeconds = timeLimit;
  settings.iterations = iterations;
  settings.threads = threads;
  worker.start(history, settings);
  // wait blocks until the worker ends, so elapsed covers the whole search and stopRequested is
  // read after it.
  worker.wait();
  const auto elapsed = std::chrono::steady_clock::now() - started;
  const bool stopped = worker.stopRequested();
  // handBack gets the stop flag inverted, along with the formatted elapsed time.
  handBack(tables, history, !stopped, formatElapsed(elapsed));
  const double seconds = std::chrono::duration<double>(elapsed).count();

  const HistoryEntry& entry = history.shown();
  // When JSON goes to standard output, the text summary goes to standard error so the JSON stays
  // unmixed.
  std::ostream& report = jsonTarget && *jsonTarget == "-" ? std::cerr : std::cout;
  for (int m = 0; m < entry.materialCount(); ++m) {
    const auto ms = static_cast<std::size_t>(m);
    if (!entry.active[ms]) continue;
    const MaterialSummary s = summarise(entry.sheets[ms], entry.parts[ms]);
    // partArea 3 over sheetArea 6 prints 50.0%. A material with no cut sheet prints 0 instead of
    // dividing by zero.
    const double utilisation = s.sheetArea > 0 ? 100.0 * s.partArea / s.sheetArea : 0.0;
    report << "Material " << m << " \"" << tables.materialSelector[ms] << "\": " << s.sheetsCut << " sheets cut, "
           << s.partsPlaced << "/" << s.partsTotal << " parts placed, utilisation " << formatFixed(utilisation, 1)
           << "%, waste " << options.formatSheetArea(s.sheetArea - s.partArea) << " " << options.sheetAreaName << "\n";
  }
  report << "Elapsed " << formatElapsed(elapsed) << " (" << formatFixed(seconds, 3) << " s)\n";

  if (jsonTarget) {
    const std::string text = resultJson(entry, tables, seconds, stopped).dump(1) + "\n";
    if (*jsonTarget == "-") {
      std::cout << text;
    } else if (std::error_code ec; !writeFileAtomically(*jsonTarget, text, &ec)) {
      std::cerr << cannotWrite(*jsonTarget, ec) << "\n";
      return 2;
    }
  }
  if (layoutTarget) {
    // The kerf file keeps the material table's widths: with --kerf the table
    // takes the width the run used, so a restored layout has it too.
    if (kerf) {
      // Every row's KW column takes the --kerf value.
      for (int i = 0; i < tables.materialKerfTable.rowCount(); ++i) tables.materialKerfTable.setValueAt(i, MaterialField::KW, *kerf);
    }
    const SaveLayoutReport saved = saveLayout(tables, history, *layoutTarget, "", [](const std::string&) { return true; });
    if (saved.result != SaveLayoutResult::Saved) {
      std::cerr << saved.message << "\n";
      return 2;
    }
    // The save message goes to the same stream as the summary.
    report << saved.message << "\n";
  }
  return 0;
}

}  // namespace tesselo::cli
