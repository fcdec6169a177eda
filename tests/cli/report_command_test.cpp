/*
 * Runs the tool's report command end to end and checks what it produces. Before any test runs, the
 * suite runs the demo project once at the fast level and writes a layout file into a temporary
 * folder named after the process. Every test shares that folder and layout path through static
 * members, and the folder is deleted once the suite ends. Most checks go through report(), which
 * asks for JSON on standard output and parses it to inspect pages, titles and object texts. Other
 * tests write real files and look at their leading bytes, expect exit status 2 for refused
 * argument sets, or read back barcodes with external tools.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "cli_runner.h"

namespace {

using cli_test::Outcome;
using cli_test::runCli;

// Opens in binary mode so that PDF and xlsx bytes come back unchanged; if nothing can be read the
// string stays empty.
std::string readAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class CliReport : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id in the name keeps test processes that run at the same time from sharing, or
    // deleting, each other's folder.
    folder_ = std::filesystem::temp_directory_path() / ("tesselo-report-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    layout_ = (folder_ / "demo.sl3").string();
    // Every test reads this layout, so a nonzero status here fails the suite setup.
    const Outcome o = runCli(std::string("run \"") + TESSELO_EXAMPLES + "/demo.spc\" --level fast --layout \"" +
                             layout_ + "\"");
    ASSERT_EQ(o.status, 0);
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(folder_); }

  static nlohmann::json report(const std::string& options) {
    // "--json -" sends the report to standard output. On a nonzero status an empty JSON value is
    // returned, so callers fail on their own checks rather than on a parse exception.
    const Outcome o = runCli("report \"" + layout_ + "\" " + options + " --json -");
    EXPECT_EQ(o.status, 0);
    return o.status == 0 ? nlohmann::json::parse(o.out) : nlohmann::json();
  }

  // Inline static members keep the folder and layout path alive from SetUpTestSuite through every
  // test and into TearDownTestSuite.
  static inline std::filesystem::path folder_;
  static inline std::string layout_;
};

}  // namespace

TEST_F(CliReport, DiagramsInEveryStyleCarryTheSheetCaptions) {
  for (const char* style : {"1", "2", "3"}) {
    const nlohmann::json doc = report(std::string("--kind diagrams --style ") + style);
    ASSERT_TRUE(doc.contains("pages")) << style;
    int captions = 0;
    for (const auto& page : doc["pages"]) {
      for (const auto& o : page["objects"]) {
        const std::string text = o.value("text", "");
        // rfind with position 0 only looks at the start, so it returns 0 exactly when text begins
        // with "Sheet No: ". Any other object is skipped.
        if (text.rfind("Sheet No: ", 0) != 0) continue;
        ++captions;
        EXPECT_NE(text.find("  Cut Length: "), std::string::npos);
      }
      // The first object of every page must be the heading, checked with the same prefix test.
      EXPECT_EQ(page["objects"][0]["text"].get<std::string>().rfind("Layout ••• Tesselo 3 Glass Unit", 0), 0u);
    }
    EXPECT_GT(captions, 0) << style;
    // Orientation is only checked for style 3.
    if (std::string(style) == "3") {
      EXPECT_TRUE(doc["pages"][0]["landscape"].get<bool>());
    }
  }
}

TEST_F(CliReport, SummaryInRussianIsLandscape) {
  const nlohmann::json doc = report("--kind summary --lang ru");
  ASSERT_FALSE(doc["pages"].empty());
  EXPECT_EQ(doc["title"], "Сводный отчет");
  EXPECT_TRUE(doc["pages"][0]["landscape"].get<bool>());
  // On the first page, object index 1 must be the page-number text.
  EXPECT_EQ(doc["pages"][0]["objects"][1]["text"], "Стр.  1");
}

TEST_F(CliReport, WritesEveryFormat) {
  // Each format is paired with the bytes its file must start with; an xlsx is a zip archive, hence
  // "PK".
  const std::pair<const char*, const char*> formats[] = {
      {"pdf", "%PDF"}, {"html", "<!DOCTYPE html>"}, {"rtf", "{\\rtf1"}, {"xlsx", "PK"}};
  for (const auto& [format, head] : formats) {
    const std::filesystem::path file = folder_ / (std::string("summary.") + format);
    const Outcome o = runCli("report \"" + layout_ + "\" --kind summary --" + format + " \"" + file.string() + "\"");
    ASSERT_EQ(o.status, 0) << format;
    const std::string bytes = readAll(file);
    EXPECT_EQ(bytes.rfind(head, 0), 0u) << format;
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
  }
  // Zip entry names are stored uncompressed, so the worksheet path can be found in the raw xlsx
  // bytes.
  EXPECT_NE(readAll(folder_ / "summary.xlsx").find("xl/worksheets/sheet1.xml"), std::string::npos);
}

TEST_F(CliReport, RefusesWhatItCannotDo) {
  const std::filesystem::path damaged = folder_ / "damaged.sl3";
  // Plain text in place of a layout, so opening it must be refused.
  std::ofstream(damaged) << "not a layout";
  const std::string cases[] = {
      "report \"" + layout_ + "\" --json -",                                   // no kind
      "report \"" + layout_ + "\" --kind labels --json -",                     // unknown kind
      "report \"" + layout_ + "\" --kind summary",                             // no output
      "report \"" + layout_ + "\" --kind summary --pdf a.pdf --json -",        // two outputs
      "report \"" + layout_ + "\" --kind diagrams --style 4 --json -",         // no such style
      "report \"" + damaged.string() + "\" --kind summary --json -",           // damaged layout
  };
  // Each refusal must give exactly status 2, not just any nonzero status.
  for (const std::string& c : cases) EXPECT_EQ(runCli(c).status, 2) << c;
}

namespace {

// The texts of every object of a report given as JSON.
std::vector<std::string> allTexts(const nlohmann::json& doc) {
  std::vector<std::string> out;
  for (const auto& page : doc["pages"]) {
    for (const auto& o : page["objects"]) out.push_back(o.value("text", ""));
  }
  return out;
}

// Counts objects that are 340 by 64 and carry a "frame" key; the label tests use this count as the
// number of framed labels.
int framedLabels(const nlohmann::json& doc) {
  int n = 0;
  for (const auto& page : doc["pages"]) {
    for (const auto& o : page["objects"]) n += o["w"] == 340 && o["h"] == 64 && o.contains("frame") ? 1 : 0;
  }
  return n;
}

bool has(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

}  // namespace

TEST_F(CliReport, LabelListAndStorehouseKinds) {
  // These kinds take the demo project through --project instead of a layout file.
  const std::string project = std::string(" --project \"") + TESSELO_EXAMPLES + "/demo.spc\"";
  const nlohmann::json panes = report("--kind labels-pane");
  EXPECT_EQ(panes["title"], "Print Labels");
  EXPECT_TRUE(has(allTexts(panes), "Notes (No in Table)"));
  EXPECT_GT(framedLabels(panes), 0);

  struct Case {
    const char* kind;
    const char* title;
    const char* text;
  };
  const Case cases[] = {{"labels-unit", "Печать ярлыков", ""},
                        {"glass-units", "Результаты раскроя", "Площадь пакета"},
                        {"spacers", "Печать дистанции", "Ширина рамки"},
                        {"storehouse", "Склад материалов", "Количество"}};
  for (const Case& c : cases) {
    const Outcome o = runCli(std::string("report --kind ") + c.kind + " --lang ru" + project + " --json -");
    ASSERT_EQ(o.status, 0) << c.kind;
    const nlohmann::json doc = nlohmann::json::parse(o.out);
    EXPECT_EQ(doc["title"], c.title) << c.kind;
    // An empty text means only the title is checked for that kind.
    if (*c.text != '\0') EXPECT_TRUE(has(allTexts(doc), c.text)) << c.kind;
    if (std::string(c.kind) == "labels-unit") EXPECT_GT(framedLabels(doc), 1);
  }

  const std::string refused[] = {
      "report --kind diagrams --json -",                                  // the diagrams need a layout
      "report --kind storehouse --material 999 --json -",                 // no such material
      "report --kind spacers --project \"" + (folder_ / "none.spc").string() + "\" --json -",  // no such project
  };
  for (const std::string& c : refused) EXPECT_EQ(runCli(c).status, 2) << c;
}

TEST_F(CliReport, BarcodesOnLabelsReadBackAsTheLabelNumbers) {
  // Skips rather than fails when either tool cannot be found by the shell.
  if (std::system("command -v pdftoppm >/dev/null 2>&1 && command -v zbarimg >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "pdftoppm or zbarimg is not installed";
  const std::filesystem::path pdf = folder_ / "labels.pdf";
  const Outcome o = runCli(std::string("report --kind labels-unit --barcodes --project \"") + TESSELO_EXAMPLES +
                           "/demo.spc\" --pdf \"" + pdf.string() + "\"");
  ASSERT_EQ(o.status, 0);
  const std::filesystem::path image = folder_ / "labels";
  // Renders only page 1 at 300 dpi. -singlefile writes image plus ".png" with no page suffix,
  // which is the name zbarimg reads below.
  ASSERT_EQ(std::system(("pdftoppm -r 300 -png -f 1 -l 1 -singlefile \"" + pdf.string() + "\" \"" + image.string() +
                         "\"").c_str()),
            0);
  // --raw prints each decoded value on its own line with no symbology prefix, so each expected
  // value ends in a newline.
  const Outcome read = cli_test::runCommand("zbarimg -q --raw \"" + image.string() + ".png\" 2>/dev/null");
  // Row 1 of the demo project: order 1001.
  EXPECT_NE(read.out.find("1/1001\n"), std::string::npos) << read.out;
  // The second label of the same row must also be found.
  EXPECT_NE(read.out.find("2/1001\n"), std::string::npos) << read.out;
}
