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

std::string readAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class CliReport : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = std::filesystem::temp_directory_path() / ("tesselo-report-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    layout_ = (folder_ / "demo.sl3").string();
    const Outcome o = runCli(std::string("run \"") + TESSELO_EXAMPLES + "/demo.spc\" --level fast --layout \"" +
                             layout_ + "\"");
    ASSERT_EQ(o.status, 0);
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(folder_); }

  static nlohmann::json report(const std::string& options) {
    const Outcome o = runCli("report \"" + layout_ + "\" " + options + " --json -");
    EXPECT_EQ(o.status, 0);
    return o.status == 0 ? nlohmann::json::parse(o.out) : nlohmann::json();
  }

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
        if (text.rfind("Sheet No: ", 0) != 0) continue;
        ++captions;
        EXPECT_NE(text.find("  Cut Length: "), std::string::npos);
      }
      EXPECT_EQ(page["objects"][0]["text"].get<std::string>().rfind("Layout ••• Tesselo 3 Glass Unit", 0), 0u);
    }
    EXPECT_GT(captions, 0) << style;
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
  EXPECT_EQ(doc["pages"][0]["objects"][1]["text"], "Стр.  1");
}

TEST_F(CliReport, WritesEveryFormat) {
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
  EXPECT_NE(readAll(folder_ / "summary.xlsx").find("xl/worksheets/sheet1.xml"), std::string::npos);
}

TEST_F(CliReport, RefusesWhatItCannotDo) {
  const std::filesystem::path damaged = folder_ / "damaged.sl3";
  std::ofstream(damaged) << "not a layout";
  const std::string cases[] = {
      "report \"" + layout_ + "\" --json -",                                   // no kind
      "report \"" + layout_ + "\" --kind labels --json -",                     // unknown kind
      "report \"" + layout_ + "\" --kind summary",                             // no output
      "report \"" + layout_ + "\" --kind summary --pdf a.pdf --json -",        // two outputs
      "report \"" + layout_ + "\" --kind diagrams --style 4 --json -",         // no such style
      "report \"" + damaged.string() + "\" --kind summary --json -",           // damaged layout
  };
  for (const std::string& c : cases) EXPECT_EQ(runCli(c).status, 2) << c;
}
