/*
 * Runs the batch tool as a subprocess and checks the appdata, totals, dxf and import commands by
 * their standard output, error output and exit status. The inputs are projects built in memory,
 * sample files and hand-made inputs. Project wraps ProjectTables with the default materials so a
 * test can add sheet and part rows, and saved writes it with saveProject into the fixture's
 * temporary folder for the tool to read. Successes exit 0 and refusals exit 2 with one line.
 * Imports are checked by loading the written project with addProject and comparing it field by
 * field with an import done in process.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "base/binary_io.h"
#include "base/codec.h"
#include "project/app_data_files.h"
#include "project/previous_import.h"
#include "project/project_tables.h"
#include "project/project_file.h"
#include "project/text_import.h"

namespace tesselo {
namespace {

namespace fs = std::filesystem;

// Both streams are kept here: the report from standard output and the messages from the error
// output.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Double quotes let the shell pass paths with spaces and non-ASCII names as one word.
std::string inQuotes(const fs::path& p) { return "\"" + p.string() + "\""; }
std::string example(const char* name) { return inQuotes(fs::path(TESSELO_EXAMPLES) / name); }

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeText(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Splits on '\n' only; a final newline adds no empty last line.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A project in memory with the material list the batch tool has.
struct Project {
  MaterialList materials;
  AppOptions options;
  StatusModel status;
  // tables is declared after the objects it is given, so they are built before it; its folder
  // argument is ".".
  ProjectTables tables{materials, options, status, "."};

  Project() {
    // Fills the default material table and its selectors before any row is added.
    tables.fillFreshMaterialTable();
    tables.fillMaterialSelectors();
  }

  // Sets currentMaterial before append, so the row is made while that material is chosen; the same
  // trim value goes to TL, TT, TR and TB.
  void sheet(int material, double x, double y, std::int64_t q, double trim) {
    tables.currentMaterial = static_cast<std::uint8_t>(material);
    tables.sheetTable.append();
    tables.sheetTable.setValue(SheetField::X, x);
    tables.sheetTable.setValue(SheetField::Y, y);
    tables.sheetTable.setValue(SheetField::Q, q);
    for (int f : {SheetField::TL, SheetField::TT, SheetField::TR, SheetField::TB}) tables.sheetTable.setValue(f, trim);
    tables.sheetTable.post();
  }

  void part(int material, double x, double y, std::int64_t q, const std::string& note) {
    tables.currentMaterial = static_cast<std::uint8_t>(material);
    tables.partTable.append();
    tables.partTable.setValue(PartField::X, x);
    tables.partTable.setValue(PartField::Y, y);
    tables.partTable.setValue(PartField::Q, q);
    tables.partTable.setValue(PartField::Note, note);
    tables.partTable.post();
  }
};

class CliProjectCommands : public ::testing::Test {
 protected:
  CliProjectCommands() {
    folder = fs::temp_directory_path() / ("tesselo_cli_commands_" + std::to_string(::getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  ~CliProjectCommands() override { fs::remove_all(folder); }

  // Runs the batch tool with `arguments` (already quoted for the shell).
  Outcome cli(const std::string& arguments) const {
    Outcome outcome;
    // The error output goes to a file while standard output is read through the pipe, so a long
    // message cannot block the tool while the test waits on the pipe.
    const fs::path errors = folder / "stderr.txt";
    const std::string command = std::string("\"") + TESSELO_CLI + "\" " + arguments + " 2>" + inQuotes(errors);
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return outcome;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) outcome.out.append(buffer.data(), n);
    const int raw = pclose(pipe);
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    outcome.err = readText(errors);
    return outcome;
  }

  fs::path saved(Project& project, const std::string& name) const {
    const fs::path path = folder / name;
    // The lambda answers true to any string saveProject passes it, so no question stops the save.
    EXPECT_EQ(saveProject(project.tables, path, [](const std::string&) { return true; }), SaveProjectResult::Saved);
    return path;
  }

  fs::path folder;
};

// ---------------------------------------------------------------- appdata

TEST_F(CliProjectCommands, AppdataReportsWhatLoadsAndWhatWasDropped) {
  fs::create_directories(folder / "program" / "Materials");
  writeText(folder / "program" / "Materials" / "Oak.jpg", "not really a picture");
  const fs::path ini = folder / "Options.ini";
  {
    // These in-memory objects live only inside this block and are gone before the tool reads what
    // was saved.
    const MaterialList materials = MaterialList::load(folder / "program");
    AppOptions options;
    StatusModel status;
    ProjectTables tables(materials, options, status, folder / "program");
    tables.fillFreshMaterialTable();
    tables.fillMaterialSelectors();
    // Gives one sheet to material 2 and one to material 25; after Oak.jpg is removed, the tool
    // reports exactly one sheet row of an unknown material.
    for (int material : {2, 25}) {
      tables.chooseMaterial(material);
      tables.sheetTable.append();
      tables.sheetTable.setValue(SheetField::X, 3210.0);
      tables.sheetTable.post();
    }
    // A non-ASCII work folder checks that the settings round-trip keeps UTF-8 text.
    options.workFolder = "/home/user/Заказы";
    IniSettingsStore settings(ini);
    ASSERT_TRUE(saveApplicationData(tables, options, settings, folder / "program").ok());
  }
  // The output is one name, a tab and a value per line; the test looks for single lines, not the
  // whole listing.
  const Outcome loaded = cli("appdata " + inQuotes(folder / "program") + " --settings " + inQuotes(ini));
  EXPECT_EQ(loaded.status, 0) << loaded.err;
  const auto lines = linesOf(loaded.out);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Tesselo3.dat\tloaded"), lines.end()) << loaded.out;
  EXPECT_NE(std::find(lines.begin(), lines.end(), "sheets\t2"), lines.end()) << loaded.out;
  EXPECT_NE(std::find(lines.begin(), lines.end(), "work folder\t/home/user/Заказы"), lines.end()) << loaded.out;

  fs::remove(folder / "program" / "Materials" / "Oak.jpg");
  const Outcome dropped = cli("appdata " + inQuotes(folder / "program") + " --settings " + inQuotes(ini));
  // Dropping rows counts as an error: exit 2, one line with counts per table, and the original
  // kept as Tesselo3.dat.damaged.
  EXPECT_EQ(dropped.status, 2);
  EXPECT_EQ(dropped.err, "Rows of unknown materials were not loaded: sheets 1, parts 0, storehouse 0. "
                         "Copy kept: \"Tesselo3.dat.damaged\"\n");
  EXPECT_TRUE(fs::exists(folder / "program" / "Tesselo3.dat.damaged"));
  const Outcome usage = cli("appdata");
  EXPECT_EQ(usage.status, 2);
  EXPECT_EQ(std::count(usage.err.begin(), usage.err.end(), '\n'), 1) << usage.err;  // one line, as scripts expect
}

// ---------------------------------------------------------------- totals

TEST_F(CliProjectCommands, TotalsPrintsTheAreasPerMaterialAndTheWarning) {
  // For material 3, two 2800 x 2070 sheets trimmed 10 on each edge give 2 x 2780 x 2050 mm =
  // 11.398 m², and four 1000 x 500 parts give 2 m². Material 1 has a part but no sheet: 0 sheet
  // area, 0.5 of parts, and the warning line.
  Project enough;
  enough.sheet(3, 2800, 2070, 2, 10);
  enough.part(3, 1000, 500, 4, "");
  enough.part(1, 1000, 500, 1, "");  // parts without sheets: that material warns
  Outcome o = cli("totals " + inQuotes(saved(enough, "short.spc")));
  ASSERT_EQ(o.status, 0) << o.err;
  const std::string material1 = enough.materials.at(1).name;
  const std::string material3 = enough.materials.at(3).name;
  // Material 1's row comes before material 3's, and the warning follows the table.
  EXPECT_EQ(o.out, "Material\tTotal Area of Sheets\tTotal Area of Parts\n" + material1 + "\t0\t0.5\n" + material3 +
                       "\t11.398\t2\nAttention! Initial material can not suffice\n");

  Project glassUnits;
  glassUnits.sheet(0, 2800, 2070, 2, 10);
  glassUnits.part(0, 1000, 500, 4, "4-10-4-10-4");  // three panes each
  o = cli("totals " + inQuotes(saved(glassUnits, "units.spc")));
  ASSERT_EQ(o.status, 0) << o.err;
  // 4 units x 3 panes x 0.5 m² = 6 m² of parts against 11.398 of sheets; only the header and one
  // row are printed.
  EXPECT_EQ(linesOf(o.out), (std::vector<std::string>{"Material\tTotal Area of Sheets\tTotal Area of Parts",
                                                      glassUnits.materials.at(0).name + "\t11.398\t6"}));

  // The project is saved with 1 decimal, yet totals uses 0 unless --decimals is given. So 100.4
  // becomes 100 and the part is 100 x 10000 = 1 m²; with --decimals 1 it is 1.004 m². The sheet is
  // 6 m² either way.
  Project fractions;
  fractions.options.decimals = 1;
  fractions.sheet(0, 3000, 2000, 1, 0);
  fractions.part(0, 100.4, 10000, 1, "");
  const fs::path fractional = saved(fractions, "fractions.spc");
  o = cli("totals " + inQuotes(fractional));
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(linesOf(o.out).at(1), fractions.materials.at(0).name + "\t6\t1");  // 100 x 10000 at 0 decimals
  o = cli("totals " + inQuotes(fractional) + " --decimals 1");
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(linesOf(o.out).at(1), fractions.materials.at(0).name + "\t6\t1.004");

  o = cli("totals " + example("demo.spc"));
  ASSERT_EQ(o.status, 0) << o.err;
  const auto lines = linesOf(o.out);
  ASSERT_GE(lines.size(), 2u);
  // A data row has exactly two tabs; a warning line has none, so a warning would fail this check.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    EXPECT_EQ(std::count(lines[i].begin(), lines[i].end(), '\t'), 2) << lines[i];  // the demo has stock enough
  }
}

TEST_F(CliProjectCommands, TotalsRefusals) {
  Project sheetsOnly;
  sheetsOnly.sheet(0, 1000, 1000, 1, 0);
  // With sheets but no parts, nothing is printed on standard output and the tool exits 2.
  const Outcome o = cli("totals " + inQuotes(saved(sheetsOnly, "sheets.spc")));
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.err, "No Parts are Assigned\n");
  EXPECT_EQ(o.out, "");

  const Outcome missing = cli("totals " + inQuotes(folder / "none.spc"));
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("File not Found"), std::string::npos) << missing.err;
  // No path, an extra argument, --json - and --decimals 9 are each refused with one line.
  for (const std::string& args : {std::string("totals"), "totals " + example("demo.spc") + " extra",
                                  "totals " + example("demo.spc") + " --json -",
                                  "totals " + example("demo.spc") + " --decimals 9"}) {
    const Outcome bad = cli(args);
    EXPECT_EQ(bad.status, 2) << args;
    EXPECT_EQ(std::count(bad.err.begin(), bad.err.end(), '\n'), 1) << bad.err;  // one line
  }
}

// ---------------------------------------------------------------- dxf

TEST_F(CliProjectCommands, DxfGivesTheOutlineAndItsTurnedCopy) {
  // With --json - the report goes to standard output and the loading message goes to the error
  // output.
  const Outcome o = cli("dxf " + example("demo.dxf") + " --json -");
  ASSERT_EQ(o.status, 0) << o.err;
  const auto j = nlohmann::json::parse(o.out);
  // w and h are the outline's size, while x and y are the part row's size after rounding; for this
  // sample they are equal.
  EXPECT_EQ(j["w"].get<double>(), 600.0);
  EXPECT_EQ(j["h"].get<double>(), 400.0);
  EXPECT_EQ(j["x"].get<double>(), 600.0);
  EXPECT_EQ(j["y"].get<double>(), 400.0);
  const auto& records = j["records"];
  ASSERT_GE(records.size(), 5u);
  // The records are a start b, n segments, an R, the n turned segments and an end E, so 2n + 3 in
  // all; 11 records mean 4 segments per frame.
  const std::size_t n = (records.size() - 3) / 2;  // segments in each frame
  ASSERT_EQ(records.size(), 2 * n + 3);
  EXPECT_EQ(records.front()["kind"], "b");
  EXPECT_EQ(records[n + 1]["kind"], "R");
  EXPECT_EQ(records.back()["kind"], "E");
  int arcs = 0;
  // Segment i is paired with its turned copy at i + n + 1, and both must have the same kind.
  for (std::size_t i = 1; i <= n; ++i) {
    const auto& s = records[i]["values"];
    const auto& t = records[i + n + 1]["values"];
    ASSERT_EQ(s.size(), 9u);
    EXPECT_EQ(records[i]["kind"], records[i + n + 1]["kind"]);
    // Turned a quarter turn: (x, y) -> (y, W - x), radius unchanged.
    EXPECT_DOUBLE_EQ(t[2].get<double>(), s[3].get<double>());
    EXPECT_DOUBLE_EQ(t[3].get<double>(), 600.0 - s[2].get<double>());
    EXPECT_DOUBLE_EQ(t[8].get<double>(), s[8].get<double>());
    // Every kind other than "1" is counted; the sample has exactly one such segment.
    if (records[i]["kind"] != "1") ++arcs;
  }
  EXPECT_EQ(arcs, 1);
  EXPECT_NE(o.err.find("Part from AutoCAD is Loaded. File: "), std::string::npos) << o.err;
}

TEST_F(CliProjectCommands, DxfRoundsThePartRowToTheDecimalsAndWritesItsFile) {
  const fs::path drawing = folder / "pane.dxf";
  // Builds a minimal drawing by hand: one closed polyline of four vertices forming a 300.25 x 200
  // rectangle.
  std::string polyline = "  0\nSECTION\n  2\nENTITIES\n  0\nLWPOLYLINE\n100\nAcDbPolyline\n 90\n4\n 70\n1\n 43\n0.0\n";
  // Each string ends a group-10 x value and carries the group-20 y value that follows it.
  for (const char* v : {"0\n 20\n0", "300.25\n 20\n0", "300.25\n 20\n200", "0\n 20\n200"}) polyline += " 10\n" + std::string(v) + "\n";
  writeText(drawing, polyline + "  0\nENDSEC\n  0\nEOF\n");

  Outcome o = cli("dxf " + inQuotes(drawing) + " --json -");
  ASSERT_EQ(o.status, 0) << o.err;
  auto j = nlohmann::json::parse(o.out);
  EXPECT_DOUBLE_EQ(j["w"].get<double>(), 300.25);  // the outline keeps its size
  // Without --decimals the part row is rounded to whole units: 300.25 becomes 300.
  EXPECT_EQ(j["x"].get<double>(), 300.0);
  EXPECT_EQ(j["y"].get<double>(), 200.0);

  const fs::path json = folder / "pane.json";
  o = cli("dxf " + inQuotes(drawing) + " --decimals 1 --json " + inQuotes(json));
  ASSERT_EQ(o.status, 0) << o.err;
  // At 1 decimal, 300.25 is halfway and goes to the even 300.2. With a file named after --json, a
  // summary line appears on standard output.
  EXPECT_NE(o.out.find("part X 300.2, Y 200"), std::string::npos) << o.out;  // halves to even
  j = nlohmann::json::parse(readText(json));
  EXPECT_DOUBLE_EQ(j["x"].get<double>(), 300.2);
  // 4 segments per frame give 2 x 4 + 3 = 11 records.
  EXPECT_EQ(j["records"].size(), 11u);
}

TEST_F(CliProjectCommands, DxfRefusals) {
  const fs::path lines = folder / "lines.dxf";
  // A drawing with only a LINE and no closed outline gets the same refusal as a missing file.
  writeText(lines, "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\n0\n 20\n0\n 11\n5\n 21\n5\n  0\nENDSEC\n  0\nEOF\n");
  for (const fs::path& file : {folder / "none.dxf", lines}) {
    const Outcome o = cli("dxf " + inQuotes(file) + " --json -");
    EXPECT_EQ(o.status, 2) << file;
    EXPECT_EQ(o.out, "");
    // The message starts with the text and the quoted path, and it is the only line.
    EXPECT_EQ(o.err.rfind("File is Destroyed " + inQuotes(file), 0), 0u) << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
  }
  // No path, --decimals 4, a non-numeric --decimals, and --json with no name are all refused.
  for (const std::string& args : {std::string("dxf"), "dxf " + example("demo.dxf") + " --decimals 4",
                                  "dxf " + example("demo.dxf") + " --decimals x", "dxf " + example("demo.dxf") + " --json"}) {
    EXPECT_EQ(cli(args).status, 2) << args;
  }
}

// ---------------------------------------------------------------- import

TEST_F(CliProjectCommands, ImportedTextFileIsSavedWholeAndRuns) {
  // The import writes both the project and its outline file, and the written project can be run at
  // once.
  const fs::path out = folder / "imported.spc";
  Outcome o = cli("import " + example("demo.tc3") + " " + inQuotes(out));
  ASSERT_EQ(o.status, 0) << o.err;
  ASSERT_TRUE(fs::exists(out));
  EXPECT_TRUE(fs::exists(outlineFilePath(out)));
  EXPECT_EQ(cli("run " + inQuotes(out) + " --level fast").status, 0);

  // The saved project holds what the import gives, row for row.
  Project direct;
  // The same sample imported in process is the reference the saved project must match.
  ASSERT_EQ(importTextFile(direct.tables, fs::path(TESSELO_EXAMPLES) / "demo.tc3").status, ImportStatus::Ok);
  Project loaded;
  ASSERT_EQ(addProject(loaded.tables, out).result, AddProjectResult::Added);
  ASSERT_EQ(loaded.tables.sheetTable.rowCount(), direct.tables.sheetTable.rowCount());
  ASSERT_EQ(loaded.tables.partTable.rowCount(), direct.tables.partTable.rowCount());
  ASSERT_GT(loaded.tables.partTable.rowCount(), 0);
  // Display texts are compared, so values are checked after the project's rounding, as a user sees
  // them.
  for (int i = 0; i < direct.tables.partTable.rowCount(); ++i) {
    for (int f : {PartField::X, PartField::Y, PartField::Q, PartField::Num, PartField::Note, PartField::NameE,
                  PartField::Zakaz, PartField::NoteG, PartField::DateO}) {
      EXPECT_EQ(loaded.tables.partTable.displayText(i, f), direct.tables.partTable.displayText(i, f)) << "row " << i << " field " << f;
    }
  }
  for (int i = 0; i < direct.tables.sheetTable.rowCount(); ++i) {
    for (int f : {SheetField::X, SheetField::Y, SheetField::Q, SheetField::Num, SheetField::TL, SheetField::TB, SheetField::Note}) {
      EXPECT_EQ(loaded.tables.sheetTable.displayText(i, f), direct.tables.sheetTable.displayText(i, f)) << "row " << i << " field " << f;
    }
  }
}

TEST_F(CliProjectCommands, ImportKeepsAnExistingProjectUnlessForced) {
  const fs::path out = folder / "plan.spc";
  // A plain file stands in for an existing project; without --force it must stay byte for byte.
  writeText(out, "keep me");
  Outcome o = cli("import " + example("demo.tc3") + " " + inQuotes(out));
  EXPECT_EQ(o.status, 2);
  EXPECT_NE(o.err.find("--force"), std::string::npos) << o.err;
  EXPECT_EQ(readText(out), "keep me");

  // The name gets its extension, and the existing file is found under it.
  o = cli("import " + example("demo.tc3") + " " + inQuotes(folder / "plan") + " --force");
  ASSERT_EQ(o.status, 0) << o.err;
  // No file named plain plan is created; the output went to plan.spc.
  EXPECT_FALSE(fs::exists(folder / "plan"));
  Project loaded;
  EXPECT_EQ(addProject(loaded.tables, out).result, AddProjectResult::Added);
  EXPECT_GT(loaded.tables.partTable.rowCount(), 0);
}

TEST_F(CliProjectCommands, ImportsAPreviousGenerationProject) {
  std::string bytes;
  // Each record is built with RecordWriter at the PreviousRecord offsets; text and note are
  // written with a length of 50.
  auto record = [&bytes](const std::string& text, float x, float y, std::int16_t q, std::uint8_t rotation, const std::string& note) {
    RecordWriter r(PreviousRecord::size);
    r.str(PreviousRecord::text, 50, text);
    r.f32(PreviousRecord::x, x);
    r.f32(PreviousRecord::y, y);
    r.i16(PreviousRecord::quantity, q);
    r.u8(PreviousRecord::rotation, rotation);
    r.str(PreviousRecord::note, 50, note);
    bytes += r.bytes();
  };
  // A TesseloMaterial record comes before the sheet row and a TesseloDetail record before the part
  // row; the loaded project ends up with one sheet and one part.
  record("TesseloMaterial", 0, 0, 1, 0, "");  // sizes with one decimal place
  record("", 3210.04f, 2250, 3, 0, "float");
  record("TesseloDetail", 0, 0, 0, 0, "");
  record("", 1200.26f, 800, 2, 1, "4-16-4");
  const fs::path source = folder / "old.tes2";
  writeText(source, bytes);
  const fs::path out = folder / "old.spc";
  const Outcome o = cli("import " + inQuotes(source) + " " + inQuotes(out));
  ASSERT_EQ(o.status, 0) << o.err;
  Project loaded;
  // Viewed at 1 decimal, the sheet 3210.04 shows as 3210 and the part 1200.26 as 1200.3.
  loaded.options.decimals = 1;
  ASSERT_EQ(addProject(loaded.tables, out).result, AddProjectResult::Added);
  ASSERT_EQ(loaded.tables.sheetTable.rowCount(), 1);
  ASSERT_EQ(loaded.tables.partTable.rowCount(), 1);
  EXPECT_EQ(loaded.tables.sheetTable.displayText(0, SheetField::X), "3210");
  EXPECT_EQ(loaded.tables.sheetTable.displayText(0, SheetField::Q), "3");
  EXPECT_EQ(loaded.tables.partTable.displayText(0, PartField::X), "1200.3");
  EXPECT_EQ(loaded.tables.partTable.displayText(0, PartField::Note), "4-16-4");

  // Whole numbers when asked for.
  ASSERT_EQ(cli("import " + inQuotes(source) + " " + inQuotes(out) + " --decimals 0 --force").status, 0);
  Project whole;
  whole.options.decimals = 1;
  ASSERT_EQ(addProject(whole.tables, out).result, AddProjectResult::Added);
  EXPECT_EQ(whole.tables.partTable.displayText(0, PartField::X), "1200");

  // Cutting the last 10 bytes leaves the fourth record short; the import names that record and
  // writes no project.
  writeText(source, bytes.substr(0, bytes.size() - 10));  // the last record cut short
  const Outcome cut = cli("import " + inQuotes(source) + " " + inQuotes(folder / "cut.spc"));
  EXPECT_EQ(cut.status, 2);
  EXPECT_NE(cut.err.find("record 4"), std::string::npos) << cut.err;
  EXPECT_FALSE(fs::exists(folder / "cut.spc"));
}

TEST_F(CliProjectCommands, ImportsSpreadsheetRowsInTheClipboardLayouts) {
  // Sheets as a spreadsheet on Windows saves them: Windows-1251, CR LF, a blank line at the end.
  const fs::path sheets = folder / "sheets.txt";
  // toCp1251 gives the single-byte Cyrillic encoding, and the final empty CR LF line must be
  // skipped.
  writeText(sheets, toCp1251("3\t3210\t2250\t10\t10\t10\t10\t5\tfloat\r\n4\t2000.5\t1000\t0\t0\t0\t0\t2\tостаток\r\n\r\n"));
  Outcome o = cli("import " + inQuotes(sheets) + " " + inQuotes(folder / "sheets.spc") + " --as sheets");
  ASSERT_EQ(o.status, 0) << o.err;
  Project s;
  ASSERT_EQ(addProject(s.tables, folder / "sheets.spc").result, AddProjectResult::Added);
  ASSERT_EQ(s.tables.sheetTable.rowCount(), 2);
  EXPECT_EQ(s.tables.sheetTable.displayText(1, SheetField::Num), "4");
  EXPECT_EQ(s.tables.sheetTable.displayText(1, SheetField::X), "2000");  // rounded to the project's 0 decimals
  EXPECT_EQ(s.tables.sheetTable.displayText(1, SheetField::Note), "остаток");
  EXPECT_EQ(s.tables.sheetTable.displayText(0, SheetField::TR), "10");

  // Parts in the Lite layout as UTF-8 with its byte-order mark and LF alone.
  const fs::path parts = folder / "parts.txt";
  // Each Lite row has nine fields; the second row leaves its last five empty.
  writeText(parts, "\xEF\xBB\xBF" "2\t1000\t500\t4\t4-16-4\tИванов\tZ-1\t10.03.2026\tкухня\n2\t700\t500\t1\t\t\t\t\t\n");
  o = cli("import " + inQuotes(parts) + " " + inQuotes(folder / "parts.spc") + " --as parts-lite");
  ASSERT_EQ(o.status, 0) << o.err;
  Project p;
  ASSERT_EQ(addProject(p.tables, folder / "parts.spc").result, AddProjectResult::Added);
  ASSERT_EQ(p.tables.partTable.rowCount(), 2);
  EXPECT_EQ(p.tables.partTable.displayText(0, PartField::NameE), "Иванов");
  EXPECT_EQ(p.tables.partTable.displayText(0, PartField::NoteG), "кухня");
  EXPECT_EQ(p.tables.partTable.displayText(1, PartField::X), "700");  // the second line kept its first character

  // The same rows read in the full layout fail on field 5, and nothing is written.
  o = cli("import " + inQuotes(parts) + " " + inQuotes(folder / "full.spc") + " --as parts");
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.err.rfind("Clipboard format is corrupted", 0), 0u) << o.err;
  EXPECT_NE(o.err.find("line 1, field 5"), std::string::npos) << o.err;
  EXPECT_FALSE(fs::exists(folder / "full.spc"));
}

TEST_F(CliProjectCommands, ImportRefusals) {
  const fs::path out = folder / "x.spc";
  const fs::path empty = folder / "empty.tc3";
  // A file with only a comment line has no rows to import.
  writeText(empty, "; nothing here\r\n");
  // Each case must exit 2 with one line holding its text, and none may create x.spc.
  struct Case { std::string args; std::string message; } cases[] = {
      {"import " + example("demo.tc3") + " " + inQuotes(out) + " --as storehouse", "storehouse"},
      {"import " + example("demo.dxf") + " " + inQuotes(out), "--as"},
      {"import " + inQuotes(folder / "none.tc3") + " " + inQuotes(out), "File not Found"},
      {"import " + inQuotes(folder / "none.txt") + " " + inQuotes(out) + " --as sheets", "File not Found"},
      {"import " + inQuotes(empty) + " " + inQuotes(out), "no sheet or part rows"},
      {"import " + example("demo.tc3"), "usage: tesselo3-cli import"},
      {"import " + example("demo.tc3") + " " + inQuotes(out) + " --as rows", "--as"},
      {"import " + example("demo.tc3") + " " + inQuotes(out) + " --overwrite", "--overwrite"},
  };
  for (const auto& c : cases) {
    const Outcome o = cli(c.args);
    EXPECT_EQ(o.status, 2) << c.args;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    EXPECT_FALSE(fs::exists(out)) << c.args;
  }
}

}  // namespace
}  // namespace tesselo
