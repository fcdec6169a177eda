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

#ifdef TESSELO_HAVE_RENDER
#include <QGuiApplication>

#include "output/render/qt_text_measure.h"
#include "output/render/report_pdf.h"
#include "output/render/report_xlsx.h"
#endif

namespace tesselo::cli {

const char* const reportUsage =
    "tesselo3-cli report LAYOUT.sl3 --kind diagrams|summary [--style 1|2|3] [--lang en|ru] [--cut-lines] "
    "(--pdf OUT.pdf | --html OUT.html | --rtf OUT.rtf | --xlsx OUT.xlsx | --json OUT|-)";

namespace {

enum class Format { Pdf, Html, Rtf, Xlsx, Json };

struct Request {
  std::string layout;
  ReportKind kind = ReportKind::Diagrams;
  std::optional<int> style;
  std::optional<Language> language;
  bool cutLines = false;
  Format format = Format::Json;
  std::string target;
};

Request parse(const std::vector<std::string>& words) {
  const Arguments args(words, {"--kind", "--style", "--lang", "--pdf", "--html", "--rtf", "--xlsx", "--json"},
                       {"--cut-lines"});
  Request r;
  if (args.positional().size() != 1 || args.positional()[0].empty()) throw UsageError{std::string("usage: ") + reportUsage};
  r.layout = args.positional()[0];
  const std::optional<int> kind = args.choice("--kind", {"summary", "diagrams"});
  if (!kind) throw UsageError{"--kind diagrams|summary is required"};
  r.kind = *kind == 0 ? ReportKind::Summary : ReportKind::Diagrams;
  if (const auto style = args.choice("--style", {"1", "2", "3"})) r.style = *style + 1;
  if (const auto lang = args.choice("--lang", {"en", "ru"})) r.language = *lang == 0 ? Language::English : Language::Russian;
  r.cutLines = args.has("--cut-lines");
  int outputs = 0;
  const std::pair<const char*, Format> formats[] = {
      {"--pdf", Format::Pdf}, {"--html", Format::Html}, {"--rtf", Format::Rtf}, {"--xlsx", Format::Xlsx}, {"--json", Format::Json}};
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
  const auto loaded = loadLayoutForCli(request.layout, message, true);
  if (!loaded) {
    std::cerr << message << "\n";
    return 2;
  }
  AppOptions& options = loaded->options;
  if (request.style) options.printStyle = *request.style;
  const Language language = request.language.value_or(languageFromNumber(resolveLanguage(options.language)));
  // The print commands refresh the cut lines before they build.
  deriveCutLines(loaded->history, options);

#ifdef TESSELO_HAVE_RENDER
  // Fonts need a GUI application; the batch tool draws without a screen.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "tesselo3-cli";
  static char* argv[] = {name, nullptr};
  QGuiApplication application(argc, argv);
  const QtTextMeasure measure;
#else
  const FixedTextMeasure measure;
#endif

  const std::vector<std::string>& names = loaded->tables.materialSelector;
  const ReportInput input{loaded->entry(), options, names, loaded->history.kerfOf, request.cutLines};
  ReportSetup setup = ReportSetup::fromOptions(options, request.kind, language);
  setup.headline = loaded->reportHeader;
  const ReportDocument document = buildReport(input, setup, measure);

  if (document.pages.empty() && request.format != Format::Json) {
    std::cerr << "the report has no pages: the layout holds no laid-out sheet\n";
    return 2;
  }
  std::string failure;
  switch (request.format) {
    case Format::Json: {
      const std::string text = reportJson(document).dump(1) + "\n";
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
  std::cout << document.title << ": " << document.pageCount() << " pages -> " << request.target << "\n";
  return 0;
}

}  // namespace tesselo::cli
