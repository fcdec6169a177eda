/*
 * Parses the report command's words into a Request, loads a saved layout or, without one, the
 * program folder's application data, and can swap in another project's parts or select a
 * storehouse material. It then builds one report document and writes it as JSON, HTML, RTF, PDF or
 * Excel. parse runs first and checks the output name, so a bad target is refused before anything
 * is loaded. The Kind chosen by --kind decides whether a layout is required, which ReportKind the
 * builder gets and which setup flags are set. Every refusal prints one line on standard error and
 * returns 2.
 */
#include "cli/report_command.h"

#include <cstdlib>
#include <iostream>
#include <memory>

#include "base/binary_io.h"
#include "base/text_table.h"
#include "cli/cli_arguments.h"
#include "cli/layout_commands.h"
#include "cli/output_target.h"
#include "cli/report_json.h"
#include "layout/cut_lines.h"
#include "output/report_builder.h"
#include "output/report_html.h"
#include "output/report_rtf.h"
#include "project/project_file.h"

#ifdef TESSELO_HAVE_RENDER
#include <QGuiApplication>

#include "output/render/qt_text_measure.h"
#include "output/render/report_pdf.h"
#include "output/render/report_xlsx.h"
#endif

namespace tesselo::cli {

const char* const reportUsage =
    "tesselo3-cli report [LAYOUT.sl3] --kind diagrams|summary|labels-pane|labels-unit|glass-units|spacers|storehouse "
    "[--style 1|2|3] [--lang en|ru] [--cut-lines] [--project PROJECT.spc] [--barcodes] [--material N] "
    "(--pdf OUT.pdf | --html OUT.html | --rtf OUT.rtf | --xlsx OUT.xlsx | --json OUT|-)\n"
    "      diagrams, summary and labels-pane read the layout; labels-unit, glass-units and spacers read the part\n"
    "      table (of PROJECT.spc, else the program folder's open project), storehouse the storehouse of material N";

namespace {

// The order matters: parse indexes its option array by this value, so Pdf to Json must match
// "--pdf" to "--json".
enum class Format { Pdf, Html, Rtf, Xlsx, Json };

// What --kind asks for, in the order of its words.
enum class Kind { Summary, Diagrams, LabelsPerPane, LabelsPerUnit, GlassUnits, Spacers, Storehouse };

// These three kinds read laid-out sheets, so only they require a layout argument. The other kinds
// run on application data when no layout is given. The result also picks the message printed for
// an empty report.
bool needsLayout(Kind kind) { return kind == Kind::Summary || kind == Kind::Diagrams || kind == Kind::LabelsPerPane; }

// Optional fields stay empty when their option is absent, so the loaded options keep their own
// values for them.
struct Request {
  std::string layout;
  Kind kind = Kind::Diagrams;
  std::optional<int> style;
  std::optional<Language> language;
  bool cutLines = false;
  bool barcodes = false;
  std::string project;
  std::optional<int> material;
  Format format = Format::Json;
  std::string target;
};

// Throws UsageError for any refused word. Arguments is given the options that take a value and the
// bare flags.
Request parse(const std::vector<std::string>& words) {
  const Arguments args(words,
                       {"--kind", "--style", "--lang", "--pdf", "--html", "--rtf", "--xlsx", "--json", "--project",
                        "--material"},
                       {"--cut-lines", "--barcodes"});
  Request r;
  const std::optional<int> kind = args.choice(
      "--kind", {"summary", "diagrams", "labels-pane", "labels-unit", "glass-units", "spacers", "storehouse"});
  if (!kind) throw UsageError{"--kind diagrams|summary|labels-pane|labels-unit|glass-units|spacers|storehouse is required"};
  // The cast relies on choice returning the word's index, whose order matches Kind: "labels-unit"
  // is index 3, which gives LabelsPerUnit.
  r.kind = static_cast<Kind>(*kind);
  const std::size_t layouts = args.positional().size();
  // Refuses two or more positionals, one empty positional, or none when the kind reads a layout.
  // For example, "--kind spacers --json -" passes without a layout, while "--kind summary --json
  // -" is refused.
  if (layouts > 1 || (layouts == 1 && args.positional()[0].empty()) || (layouts == 0 && needsLayout(r.kind)))
    throw UsageError{std::string("usage: ") + reportUsage};
  if (layouts == 1) r.layout = args.positional()[0];
  if (const auto project = args.value("--project")) {
    if (project->empty()) throw UsageError{"--project needs a project file"};
    r.project = *project;
  }
  // Only the range 0 to 255 is checked here; reportCommand later checks the value against the
  // loaded material count.
  if (const auto material = args.whole("--material", 0, 255)) r.material = static_cast<int>(*material);
  r.barcodes = args.has("--barcodes");
  // The choice index 0 to 2 becomes style 1 to 3: "2" is index 1, which gives style 2.
  if (const auto style = args.choice("--style", {"1", "2", "3"})) r.style = *style + 1;
  if (const auto lang = args.choice("--lang", {"en", "ru"})) r.language = *lang == 0 ? Language::English : Language::Russian;
  r.cutLines = args.has("--cut-lines");
  int outputs = 0;
  const std::pair<const char*, Format> formats[] = {
      {"--pdf", Format::Pdf}, {"--html", Format::Html}, {"--rtf", Format::Rtf}, {"--xlsx", Format::Xlsx}, {"--json", Format::Json}};
  // Every output option given is counted. With two outputs the last one overwrites format and
  // target, but the count check below refuses the request anyway.
  for (const auto& [option, format] : formats) {
    if (const auto value = args.value(option)) {
      ++outputs;
      r.format = format;
      r.target = *value;
    }
  }
  if (outputs != 1) throw UsageError{"give exactly one output: --pdf, --html, --rtf, --xlsx or --json"};
  // The output name is checked before the layout is read and the report built.
  if (r.format != Format::Json || r.target != "-") {
    static const char* const options[] = {"--pdf", "--html", "--rtf", "--xlsx", "--json"};
    // The array is indexed by Format, so it must keep the enum's order. JSON to standard output
    // ("-") skips this check.
    if (auto problem = outputProblem(options[static_cast<int>(r.format)], r.target)) throw UsageError{*problem};
  }
  return r;
}

}  // namespace

int reportCommand(const std::vector<std::string>& words) {
  Request request;
  try {
    request = parse(words);
  } catch (const UsageError& e) {
    std::cerr << e.message << "\n";
    return 2;
  }

  std::string message;
  // An empty layout means none was given, so the program folder's data is used. message is filled
  // only when loading a layout fails.
  const auto loaded = request.layout.empty() ? applicationDataForCli() : loadLayoutForCli(request.layout, message, true);
  if (!loaded) {
    std::cerr << message << "\n";
    return 2;
  }
  // This is a reference into loaded, so the project swap and material selection below change the
  // data the report reads.
  ProjectTables& tables = loaded->tables;
  if (!request.project.empty()) {
    // The project's parts take the place of the open project's.
    tables.partTable.clear();
    // The sheet table is cleared along with the parts, so only the added project's rows remain.
    tables.sheetTable.clear();
    const AddProjectReport added = addProject(tables, request.project);
    if (added.result != AddProjectResult::Added) {
      std::cerr << added.message << "\n";
      return 2;
    }
  }
  if (request.material) {
    // With 3 materials, --material 3 is refused with the message "0 to 2".
    if (*request.material >= tables.materialCount()) {
      std::cerr << "--material: the material list holds " << tables.materialCount() << " materials (0 to "
                << tables.materialCount() - 1 << ")\n";
      return 2;
    }
    tables.selectStoreMaterial(*request.material);
  }
  AppOptions& options = loaded->options;
  // --style and --barcodes change the options only when given; --barcodes can only switch labels
  // on.
  if (request.style) options.printStyle = *request.style;
  if (request.barcodes) options.labelBarcodes = true;
  // --lang wins; otherwise the options' stored language is resolved and converted.
  const Language language = request.language.value_or(languageFromNumber(resolveLanguage(options.language)));
  // The print commands refresh the cut lines before they build.
  deriveCutLines(loaded->history, options);

#ifdef TESSELO_HAVE_RENDER
  // Fonts need a GUI application; the batch tool draws without a screen.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // These are static because QGuiApplication keeps argc and argv, so they must outlive it.
  static int argc = 1;
  static char name[] = "tesselo3-cli";
  static char* argv[] = {name, nullptr};
  // The application must exist before QtTextMeasure is made. It lives until return, so it also
  // covers PDF and Excel writing.
  QGuiApplication application(argc, argv);
  const QtTextMeasure measure;
#else
  const FixedTextMeasure measure;
#endif

  // ReportTables holds pointers into tables, which stay alive through buildReport. The caption
  // stays empty unless a store material is selected.
  ReportTables reportTables{&tables.partTable, &tables.spacerTable, &tables.materialKerfTable, &tables.storehouseTable,
                            std::string()};
  const int storeMaterial = tables.selectedStoreMaterial;
  // A negative selection, or one beyond the caption list, leaves the storehouse caption empty.
  if (storeMaterial >= 0 && storeMaterial < static_cast<int>(tables.materialCaptions.size()))
    reportTables.storehouseCaption = tables.materialCaptions[static_cast<std::size_t>(storeMaterial)];
  // The glass-unit list alone is what the diagram report of a layout without
  // sheets prints: the list without spacer columns.
  HistoryEntry noSheets;
  noSheets.reset(tables.materialCount());
  // Only glass-units takes the sheetless entry; every other kind, including labels-unit and
  // spacers, reads the loaded entry.
  const HistoryEntry& entry = request.kind == Kind::GlassUnits ? noSheets : loaded->entry();
  const std::vector<std::string>& names = tables.materialSelector;
  const ReportInput input{entry, options, names, loaded->history.kerfOf, request.cutLines, &reportTables};
  // Indexed by Kind. Both label kinds map to Labels and are told apart by labelsPerUnit.
  // glass-units and spacers map to Diagrams: spacers sets glassUnitListAlone, and glass-units uses
  // the sheetless entry.
  static const ReportKind kinds[] = {ReportKind::Summary, ReportKind::Diagrams, ReportKind::Labels, ReportKind::Labels,
                                     ReportKind::Diagrams, ReportKind::Diagrams, ReportKind::Storehouse};
  ReportSetup setup = ReportSetup::fromOptions(options, kinds[static_cast<int>(request.kind)], language);
  setup.headline = loaded->reportHeader;
  setup.labelsPerUnit = request.kind == Kind::LabelsPerUnit;
  setup.glassUnitListAlone = request.kind == Kind::Spacers;
  const ReportDocument document = buildReport(input, setup, measure);

  // JSON is still written for an empty document, with an empty "pages" array.
  if (document.pages.empty() && request.format != Format::Json) {
    std::cerr << (needsLayout(request.kind) ? "the report has no pages: the layout holds no laid-out sheet\n"
                                            : "the report has no pages: the part table is empty\n");
    return 2;
  }
  std::string failure;
  switch (request.format) {
    case Format::Json: {
      // dump(1) indents nested values by one space per level.
      const std::string text = reportJson(document).dump(1) + "\n";
      // Returning here keeps the summary line below off standard output, so it holds only the
      // JSON.
      if (request.target == "-") {
        std::cout << text;
        return 0;
      }
      if (!writeFileAtomically(request.target, text)) failure = "cannot write " + request.target;
      break;
    }
    case Format::Html:
      if (!writeFileAtomically(request.target, reportHtml(document))) failure = "cannot write " + request.target;
      break;
    case Format::Rtf:
      if (!writeFileAtomically(request.target, reportRtf(document))) failure = "cannot write " + request.target;
      break;
    case Format::Pdf:
    case Format::Xlsx: {
#ifdef TESSELO_HAVE_RENDER
      // Only builds with rendering support write PDF or Excel; other builds refuse both formats.
      const ReportWriteResult result = request.format == Format::Pdf ? writeReportPdf(document, request.target)
                                                                     : writeReportXlsx(document, request.target);
      if (!result.ok) failure = result.message;
#else
      failure = "this build of tesselo3-cli cannot write PDF or Excel files";
#endif
      break;
    }
  }
  if (!failure.empty()) {
    std::cerr << failure << "\n";
    return 2;
  }
  // The success line goes to standard output. It shows the document title, the page count and the
  // target.
  std::cout << document.title << ": " << document.pageCount() << " pages -> " << request.target << "\n";
  return 0;
}

}  // namespace tesselo::cli
