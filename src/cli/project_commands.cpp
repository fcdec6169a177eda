/*
 * Runs the totals, dxf and import commands, each on a FreshProject, that is, empty project tables
 * with the fresh material list. Each command adjusts the options of its FreshProject before
 * loading anything. totals adds a project file and prints sheet and part areas per material. dxf
 * reads a drawing, adds its part row and reports the outline size and segment counts, optionally
 * as JSON. import reads rows from a text import, a previous-generation project or tab-separated
 * spreadsheet text and saves them as a new project. Reasons come from the status model, so a
 * command reads fresh.status after the call that failed.
 */
#include "cli/project_commands.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>

#include "base/binary_io.h"
#include "base/codec.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_folder.h"
#include "base/status_model.h"
#include "cli/cli_arguments.h"
#include "cli/output_target.h"
#include "output/total_areas.h"
#include "project/clipboard_text.h"
#include "project/dxf_import.h"
#include "project/previous_import.h"
#include "project/project_tables.h"
#include "project/project_file.h"
#include "project/text_import.h"

namespace tesselo::cli {

const char* const totalsUsage =
    "tesselo3-cli totals PROJECT.spc [--decimals 0..3]\n"
    "      total sheet and part areas per material; lengths are read at --decimals places (default 0)";

const char* const dxfUsage =
    "tesselo3-cli dxf DRAWING.dxf [--decimals 0..3] [--json OUT|-]\n"
    "      the part a drawing gives: outline size, the part row's X and Y rounded to --decimals (default 0)\n"
    "      and the outline records";

const char* const importUsage =
    "tesselo3-cli import FILE OUT.spc [--as sheets|parts|parts-lite] [--decimals 0..3] [--force]\n"
    "      FILE: a *.tc3 text import or a *.tes2 previous-generation project; with --as, tab-separated\n"
    "      rows in that clipboard layout (text saved from a spreadsheet). The rows are saved as a new\n"
    "      project OUT.spc; an existing OUT.spc is overwritten only with --force. Lengths are kept at\n"
    "      --decimals places (default 0; for a *.tes2 file its own decimal places). Storehouse rows\n"
    "      belong to the storehouse, not to a project: --as storehouse is refused.";

namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// Empty project tables with the fresh material list, as the program has them
// before anything is loaded.
struct FreshProject {
  // Declared before tables, like options and status, because tables is built from all three in its
  // default member initialiser.
  MaterialList materials = MaterialList::loadFolders(programFolders().pictureFolders());
  AppOptions options;
  StatusModel status;
  ProjectTables tables{materials, options, status, programFolders().data};

  FreshProject() {
    tables.fillFreshMaterialTable();
    tables.fillMaterialSelectors();
  }
};

// Prints the message as one line on standard error and gives exit status 2, the status every
// refusal uses.
int refuse(const std::string& message) {
  std::cerr << message << "\n";
  return 2;
}

std::string inQuotes(const std::string& text) { return "\"" + text + "\""; }

// A stored 32-bit value as JSON shows it: the shortest decimal that reads
// back as the same float (300.4, not 300.399993896484375).
double storedFloat(float v) {
  // to_chars with no format or precision writes the shortest text that reads back as the same
  // float, and strtod then gives the double nearest that decimal; 32 bytes holds any float written
  // this way.
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
  return std::strtod(std::string(buffer, end).c_str(), nullptr);
}

// --- dxf ---

std::string readFailure(const DxfImport& import, const std::string& message) {
  // Adds the reason for the import's last read to the status message; Ok, or a value outside the
  // listed ones, leaves the message unchanged.
  switch (import.lastReadStatus()) {
    case DxfReadStatus::Ok: return message;
    case DxfReadStatus::Unreadable: return message + " (the file cannot be opened or read)";
    case DxfReadStatus::Damaged: return message + " (a group or value that cannot be read)";
    case DxfReadStatus::NoOutline: return message + " (no lightweight polyline outline in its ENTITIES section)";
    case DxfReadStatus::Flat: return message + " (the outline has no width or no height)";
    case DxfReadStatus::TooLarge: return message + " (too many vertices, or sizes beyond what a project file holds)";
  }
  return message;
}

// --- import ---

std::string lowerExtension(const fs::path& path) {
  std::string ext = path.extension().string();
  // Lower-cases byte by byte through unsigned char, so ".TC3" and ".Tes2" match the lower-case
  // extensions below.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

bool isUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t more = 0;
    // The lead byte's range gives how many continuation bytes follow, from 0 to 3; any other lead
    // byte is refused.
    if (c < 0x80) more = 0;
    else if (c >= 0xC2 && c <= 0xDF) more = 1;
    else if (c >= 0xE0 && c <= 0xEF) more = 2;
    else if (c >= 0xF0 && c <= 0xF4) more = 3;
    else return false;
    if (more > text.size() - i - 1) return false;  // a character cut off at the end
    for (std::size_t k = 1; k <= more; ++k) {
      // Each continuation byte must have 10 as its two top bits.
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += more + 1;
  }
  return true;
}

// Rows saved from a spreadsheet: UTF-8 (with or without its byte-order mark)
// or, as Windows programs write them, Windows-1251. Whatever the line ends,
// the rows are handed on as the clipboard carries them (CR LF); empty lines at
// the end of the file are no rows.
std::string spreadsheetRows(std::string_view bytes) {
  // Removed before the UTF-8 test, so the mark never reaches the first field.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  // A single invalid sequence anywhere sends the whole file through fromCp1251; valid UTF-8, plain
  // ASCII included, is kept as it is.
  const std::string text = isUtf8(bytes) ? std::string(bytes) : fromCp1251(bytes);
  // Only trailing empty lines are dropped; empty lines between rows stay and reach pasteRows.
  std::vector<std::string> lines = splitLines(text);
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  std::string rows;
  // Every row, the last one included, ends in CR LF.
  for (const std::string& line : lines) rows += line + "\r\n";
  return rows;
}

// Appends the rows of `file` to the tables; an empty text on success, else the line to show.
// Without `decimalsGiven`, a previous-generation project keeps its own decimal places.
std::string appendRows(FreshProject& fresh, const fs::path& file, std::optional<ClipboardLayout> layout,
                       bool decimalsGiven) {
  ProjectTables& tables = fresh.tables;
  const std::string where = inQuotes(file.string());
  // With --as the file's extension is ignored and the bytes are read as spreadsheet rows in the
  // given layout.
  if (layout) {
    const FileContent content = readWholeFile(file);
    if (content.status != FileReadStatus::Ok) {
      // The line returned is what showFileProblem gives; a missing file gets one message, and any
      // other read failure gets the other.
      return tables.showFileProblem(content.status == FileReadStatus::Missing ? messages::fileNotFound : messages::fileDestroyed,
                                    file.string());
    }
    const PasteResult pasted = pasteRows(tables, *layout, spreadsheetRows(content.bytes));
    // Rows pasted before the failure stay in the tables, but the caller saves nothing once a
    // problem text comes back.
    if (pasted.failed) {
      return fresh.status.text() + ": " + where + " line " + std::to_string(pasted.failedLine) + ", field " +
             std::to_string(pasted.failedField);
    }
    return {};
  }
  const std::string ext = lowerExtension(file);
  if (ext == ".tc3") {
    const TextImportResult r = importTextFile(tables, file);
    if (r.status == ImportStatus::Ok) return {};
    // A failedLine of 0 means the failure is not tied to a line, so only the status text is shown.
    if (r.failedLine == 0) return fresh.status.text();
    return fresh.status.text() + " (line " + std::to_string(r.failedLine) + ", field " + std::to_string(r.failedField) + ")";
  }
  if (ext == ".tes2") {
    const PreviousImportResult r = importPreviousProject(tables, file);
    // Taken from the file even when the import fails, and clamped to the 0..3 range that
    // --decimals allows; a file's 5 becomes 3.
    if (!decimalsGiven) fresh.options.decimals = static_cast<std::uint8_t>(std::clamp(r.decimals, 0, 3));
    if (r.status == ImportStatus::Ok) return {};
    if (r.failedRecord == 0) return fresh.status.text();
    return fresh.status.text() + " (record " + std::to_string(r.failedRecord) + ")";
  }
  // Any other extension without --as is refused before the file is read.
  return "cannot tell what " + where +
         " holds: give a .tc3 text import, a .tes2 project, or --as sheets|parts|parts-lite for tab-separated rows";
}

}  // namespace

int totalsCommand(const std::vector<std::string>& words) {
  std::string project;
  int decimals = 0;
  try {
    const Arguments args(words, {"--decimals"}, {});
    if (args.positional().size() != 1) throw usageOf(totalsUsage);
    project = args.positional()[0];
    // A missing --decimals means 0; values outside 0..3 have already thrown, so the cast to int
    // cannot narrow.
    decimals = static_cast<int>(args.whole("--decimals", 0, 3).value_or(0));
  } catch (const UsageError& e) {
    return refuse(e.message);
  }
  FreshProject fresh;
  // Set before addProject, so lengths are read at these decimal places, as the usage text says.
  fresh.options.decimals = static_cast<std::uint8_t>(decimals);
  const AddProjectReport added = addProject(fresh.tables, project);
  if (added.result != AddProjectResult::Added) return refuse(added.message);

  const TotalAreas totals = totalAreas(fresh.tables);
  // Any outcome other than Computed is refused with whatever the status model last said.
  if (totals.outcome != TotalAreasOutcome::Computed) return refuse(fresh.status.text());
  const Language language = fresh.tables.language;
  // Column headings are in the tables' language; every line, heading included, is tab-separated.
  std::cout << total_area_texts::materialColumn.in(language) << "\t" << total_area_texts::sheetColumn.in(language) << "\t"
            << total_area_texts::partColumn.in(language) << "\n";
  for (const TotalAreaRow& row : totals.rows) std::cout << row.name << "\t" << row.sheetText << "\t" << row.partText << "\n";
  // When the totals may run short, the status text is printed as a last line rather than a
  // refusal, and the exit status stays 0.
  if (totals.mayRunShort) std::cout << fresh.status.text() << "\n";
  return 0;
}

int dxfCommand(const std::vector<std::string>& words) {
  std::string drawing;
  std::optional<std::string> jsonTarget;
  int decimals = 0;
  try {
    const Arguments args(words, {"--decimals", "--json"}, {});
    if (args.positional().size() != 1) throw usageOf(dxfUsage);
    drawing = args.positional()[0];
    decimals = static_cast<int>(args.whole("--decimals", 0, 3).value_or(0));
    jsonTarget = args.value("--json");
    if (jsonTarget && *jsonTarget != "-") {
      // An empty --json value is refused here; "-" sends the JSON to the standard output and skips
      // the file check.
      if (jsonTarget->empty()) throw UsageError{"--json needs a file name, or - for the standard output"};
      if (const auto problem = outputProblem("--json", *jsonTarget)) throw UsageError{*problem};
    }
  } catch (const UsageError& e) {
    return refuse(e.message);
  }
  FreshProject fresh;
  fresh.options.decimals = static_cast<std::uint8_t>(decimals);
  DxfImport import(fresh.tables);
  if (!import.importDrawing(drawing)) return refuse(readFailure(import, fresh.status.text()));
  // Captured before previewSegments and addPart run, so the report's first line is the load
  // message.
  const std::string loaded = fresh.status.text();
  const OutlineList records = import.previewSegments();
  if (!import.addPart()) return refuse("the part row of " + inQuotes(drawing) + " could not be added");

  const Table& parts = fresh.tables.partTable;
  // X and Y are read from the part table after addPart has added the drawing's row.
  const double x = parts.asFloat(PartField::X);
  const double y = parts.asFloat(PartField::Y);
  // The first record carries the outline's width and height in values[0] and values[1], which the
  // report and the JSON print as w and h.
  const OutlineSegment& head = records.front();
  int lines = 0;
  int arcs = 0;
  for (const OutlineSegment& s : records) {
    if (s.kind == 'R') break;  // the turned copy repeats the segments
    // Kind '1' counts as a line and kinds '2' and '3' as arcs; other kinds count as neither,
    // though records.size() below still counts every record.
    if (s.kind == '1') ++lines;
    if (s.kind == '2' || s.kind == '3') ++arcs;
  }

  // With --json - the text report goes to standard error, so the standard output holds only the
  // JSON.
  std::ostream& report = jsonTarget && *jsonTarget == "-" ? std::cerr : std::cout;
  report << loaded << "\n"
         << "Outline " << formatShortest(storedFloat(head.values[0])) << " x " << formatShortest(storedFloat(head.values[1]))
         << ": part X " << formatShortest(x) << ", Y " << formatShortest(y) << "\n"
         << "Segments " << lines + arcs << ": lines " << lines << ", arcs " << arcs << "; records " << records.size()
         << "\n";

  if (jsonTarget) {
    ordered_json list = ordered_json::array();
    for (const OutlineSegment& s : records) {
      ordered_json values = ordered_json::array();
      // Every value goes through storedFloat, so the JSON shows the short decimal rather than the
      // float's full binary value.
      for (float v : s.values) values.push_back(storedFloat(v));
      list.push_back({{"kind", std::string(1, s.kind)}, {"values", values}});
    }
    const ordered_json result{{"w", storedFloat(head.values[0])}, {"h", storedFloat(head.values[1])},
                              {"x", x}, {"y", y}, {"records", list}};
    const std::string text = result.dump(1) + "\n";
    // "-" writes to the standard output; otherwise the file is written atomically, with the error
    // code scoped to the else-if so cannotWrite can name the reason.
    if (*jsonTarget == "-") {
      std::cout << text;
    } else if (std::error_code ec; !writeFileAtomically(*jsonTarget, text, &ec)) {
      return refuse(cannotWrite(*jsonTarget, ec));
    }
  }
  return 0;
}

int importCommand(const std::vector<std::string>& words) {
  fs::path source;
  fs::path chosen;
  std::optional<ClipboardLayout> layout;
  bool force = false;
  std::optional<long long> decimals;
  try {
    const Arguments args(words, {"--as", "--decimals"}, {"--force"});
    if (args.positional().size() != 2) throw usageOf(importUsage);
    source = args.positional()[0];
    chosen = args.positional()[1];
    force = args.has("--force");
    decimals = args.whole("--decimals", 0, 3);
    // Checked before choice, whose message would only list the three layouts; storehouse gets a
    // message of its own.
    if (args.value("--as") == std::optional<std::string>("storehouse")) {
      throw UsageError{"--as storehouse: storehouse rows belong to the storehouse, not to a project file; nothing imported"};
    }
    if (const auto as = args.choice("--as", {"sheets", "parts", "parts-lite"})) {
      // Follows the order of the choices list, so the index that choice returns picks the matching
      // layout.
      const ClipboardLayout layouts[] = {ClipboardLayout::Sheets, ClipboardLayout::Parts, ClipboardLayout::PartsLite};
      layout = layouts[*as];
    }
    if (chosen.empty()) throw UsageError{"the project file name is empty"};
    // Checks projectFilePath(chosen), the same name that is saved to below, not the word as typed.
    if (const auto problem = outputProblem("OUT.spc", projectFilePath(chosen))) throw UsageError{*problem};
  } catch (const UsageError& e) {
    return refuse(e.message);
  }

  const fs::path target = projectFilePath(chosen);
  std::error_code ec;
  // Refused before any rows are read; saveProject's overwrite callback below answers with the same
  // force flag.
  if (fs::exists(target, ec) && !force) {
    return refuse(inQuotes(target.string()) + " exists; add --force to overwrite it");
  }

  FreshProject fresh;
  // Without --decimals this sets 0, and appendRows may replace it with a .tes2 file's own decimal
  // places.
  fresh.options.decimals = static_cast<std::uint8_t>(decimals.value_or(0));
  const std::string problem = appendRows(fresh, source, layout, decimals.has_value());
  // Any problem, including one after some rows were already appended, ends without saving.
  if (!problem.empty()) return refuse(problem + "; nothing saved");
  if (!hasProjectRows(fresh.tables)) return refuse(inQuotes(source.string()) + " holds no sheet or part rows; nothing saved");

  // Counted before saving, so the summary reports the rows that were imported.
  const int sheets = fresh.tables.sheetTable.rowCount();
  const int parts = fresh.tables.partTable.rowCount();
  const SaveProjectResult saved = saveProject(fresh.tables, target, [force](const std::string&) { return force; });
  if (saved != SaveProjectResult::Saved) {
    // Failed means the status model holds the reason; any other result is reported as the file not
    // being written.
    return refuse(saved == SaveProjectResult::Failed ? fresh.status.text() : inQuotes(target.string()) + " was not written");
  }
  // The second line is the status text left by saveProject.
  std::cout << sheets << " sheet rows and " << parts << " part rows from " << inQuotes(source.string()) << "\n"
            << fresh.status.text() << "\n";
  return 0;
}

}  // namespace tesselo::cli
