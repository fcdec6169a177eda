/*
 * Runs the tool's run command and its top-level flags end to end. The first test parses the demo
 * layout's JSON and checks several rules. Every placed part on a sheet that is not a repeat must
 * lie inside that sheet's trimmed area. Label numbers must run 1..placed, each once, and part ids
 * must run from 0 with no gaps. The other tests check that the same seed gives identical output
 * apart from elapsed time, that bad arguments exit with 2, and that --version and --help name the
 * program and the guide pages built beside it.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "cli_runner.h"

namespace {

using cli_test::Outcome;
using cli_test::runCli;

// Quoted so that an examples path with spaces stays one argument.
std::string demo() { return std::string("\"") + TESSELO_EXAMPLES + "/demo.spc\""; }

TEST(CliRun, DemoProjectGivesASoundLayout) {
  const Outcome o = runCli("run " + demo() + " --level fast --json -");
  ASSERT_EQ(o.status, 0);
  const auto result = nlohmann::json::parse(o.out);
  EXPECT_FALSE(result["stopped"].get<bool>());
  ASSERT_FALSE(result["materials"].empty());
  std::set<int> ids;
  std::set<int> labels;
  int placed = 0;
  for (const auto& material : result["materials"]) {
    const auto& sheets = material["sheets"];
    for (const auto& p : material["parts"]) {
      ids.insert(p["id"].get<int>());
      if (!p["placed"].get<bool>()) continue;
      ++placed;
      labels.insert(p["labelNo"].get<int>());
      const auto& s = sheets.at(p["sheet"].get<std::size_t>());
      if (s["copyOf"].get<int>() >= 0) continue;  // repeats take the positions of their original
      const bool rotated = p["rotated"].get<bool>();
      // A rotated part lies on the sheet with its x and y swapped, so its width along the sheet is
      // its y.
      const double w = rotated ? p["y"].get<double>() : p["x"].get<double>();
      const double h = rotated ? p["x"].get<double>() : p["y"].get<double>();
      // The 1e-3 margin absorbs float rounding of positions and trims.
      EXPECT_GE(p["posX"].get<double>(), s["tl"].get<double>() - 1e-3);
      EXPECT_GE(p["posY"].get<double>(), s["tt"].get<double>() - 1e-3);
      EXPECT_LE(p["posX"].get<double>() + w, s["x"].get<double>() - s["tr"].get<double>() + 1e-3);
      EXPECT_LE(p["posY"].get<double>() + h, s["y"].get<double>() - s["tb"].get<double>() + 1e-3);
    }
  }
  EXPECT_GT(placed, 0);
  EXPECT_EQ(static_cast<int>(labels.size()), placed);  // 1..placed, each once
  EXPECT_EQ(*labels.begin(), 1);
  EXPECT_EQ(*labels.rbegin(), placed);
  EXPECT_EQ(*ids.begin(), 0);
  // Together with the minimum of 0 checked above, a maximum of size minus one means ids cover
  // 0..n-1 with no gaps, counting placed and unplaced parts.
  EXPECT_EQ(*ids.rbegin(), static_cast<int>(ids.size()) - 1);
}

TEST(CliRun, SameSeedSameLayout) {
  // The optimal case uses two threads, so the repeat check also covers a multi-threaded run.
  for (const std::string level : {"--level normal", "--level optimal --iterations 4 --threads 2"}) {
    const Outcome a = runCli("run " + demo() + " " + level + " --seed 42 --json -");
    const Outcome b = runCli("run " + demo() + " " + level + " --seed 42 --json -");
    ASSERT_EQ(a.status, 0) << level;
    auto ja = nlohmann::json::parse(a.out);
    auto jb = nlohmann::json::parse(b.out);
    // Elapsed time differs between runs, so it is removed before the rest is compared.
    ja.erase("elapsedSeconds");
    jb.erase("elapsedSeconds");
    EXPECT_EQ(ja, jb) << level;
  }
}

TEST(CliRun, RefusalsExitWithTwo) {
  // Covers a missing path, a missing file, an unknown level, a negative kerf, non-numeric seed and
  // threads, a zero time limit, negative iterations and an unknown command.
  for (const std::string& args : {std::string("run"), std::string("run /no/such/file.spc"), "run " + demo() + " --level slow",
                                 "run " + demo() + " --kerf -1", "run " + demo() + " --seed x", "run " + demo() + " --level optimal --time-limit 0",
                                 "run " + demo() + " --level optimal --iterations -3", "run " + demo() + " --threads many",
                                 std::string("frobnicate")}) {
    EXPECT_EQ(runCli(args).status, 2) << args;
  }
}

TEST(CliHelp, VersionAndHelpNameTheProgramAndItsGuide) {
  const Outcome version = runCli("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("tesselo3-cli 3.", 0), 0u) << version.out;

  // The guide the help names is the one built beside the batch tool.
  const Outcome help = runCli("--help");
  EXPECT_EQ(help.status, 0);
  for (const char* language : {"en", "ru"}) {
    // Builds each language's guide path from the directory holding TESSELO_CLI; the help text must
    // contain that exact path and the file must exist.
    const std::string page = (std::filesystem::path(TESSELO_CLI).parent_path() / "guide" / language / "index.html").string();
    EXPECT_NE(help.out.find(page), std::string::npos) << help.out;
    EXPECT_TRUE(std::filesystem::exists(page)) << page;
  }
}

}  // namespace
