// Output the batch tool cannot write: a closed or full standard output, a
// file-size limit standing in for a full disk, a folder nothing can be made
// in, unusable output names. Always exit status 2 with one line on the error
// output, and the files that were there before stay as they were.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Only the exit status and the error output are kept; each test redirects standard output itself.
struct Outcome {
  int status = -1;
  std::string err;
};

// Single quotes keep paths with spaces, such as "a folder", as one shell word.
std::string inQuotes(const fs::path& p) { return "'" + p.string() + "'"; }
// Quotes a sample file from the TESSELO_EXAMPLES folder.
std::string example(const char* name) { return inQuotes(fs::path(TESSELO_EXAMPLES) / name); }

// Reads a whole file as bytes; a missing file gives an empty string.
std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class CliOutputFailures : public ::testing::Test {
 protected:
  CliOutputFailures() {
    folder = fs::temp_directory_path() / ("tesselo_cli_output_" + std::to_string(::getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The error file lies outside the test folder, so it stays writable after the test makes that
    // folder read-only.
    errors = fs::temp_directory_path() / ("tesselo_cli_output_" + std::to_string(::getpid()) + ".err");
  }
  ~CliOutputFailures() override {
    // Restores owner permissions first; otherwise remove_all could not delete the files inside a
    // read-only folder and would throw.
    fs::permissions(folder, fs::perms::owner_all);
    fs::remove_all(folder);
    fs::remove(errors);
  }

  // Runs `before; tesselo3-cli arguments redirection` in a shell.
  Outcome cli(const std::string& arguments, const std::string& redirection = ">/dev/null",
              const std::string& before = "") const {
    // The before commands run in the same shell ahead of the tool, so a ulimit set there applies
    // to it. The error output always goes to the errors file, overwritten on each run.
    const std::string command = (before.empty() ? "" : before + "; ") + "'" + TESSELO_CLI + "' " + arguments + " " +
                                redirection + " 2>'" + errors.string() + "'";
    const int raw = std::system(command.c_str());
    // A tool ended by a signal gives -1 instead of an exit code.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readText(errors)};
  }

  // Exit status 2 and the message as the last line; the only line unless the
  // command writes its report there (run with --json -).
  static void expectFailure(const Outcome& o, const std::string& part, bool onlyLine = true) {
    EXPECT_EQ(o.status, 2) << o.err;
    ASSERT_FALSE(o.err.empty());
    EXPECT_EQ(o.err.back(), '\n');
    // Searches backwards from before the final newline, so start is the newline that ends the line
    // before, or npos for a single line. For example, with "a\nb\n" start is 1 and last is "b\n".
    const std::size_t start = o.err.rfind('\n', o.err.size() - 2);
    const std::string last = o.err.substr(start == std::string::npos ? 0 : start + 1);
    EXPECT_NE(last.find(part), std::string::npos) << o.err;
    if (onlyLine) {
      // With the output known to end in a newline, a count of one means exactly one line was
      // written.
      EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    }
  }
  static void expectOneLine(const Outcome& o, const std::string& part) { expectFailure(o, part, true); }

  std::set<std::string> namesIn(const fs::path& where) const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(where)) names.insert(entry.path().filename().string());
    return names;
  }

  fs::path folder;
  fs::path errors;
};

TEST_F(CliOutputFailures, ClosedOrFullStandardOutputIsAnError) {
  // The flag says whether the message is the whole error output; with --json - the report is
  // written there ahead of it.
  const std::pair<std::string, bool> commands[] = {
      {"totals " + example("demo.spc"), true},
      {"run " + example("demo.spc") + " --level fast --seed 1 --json -", false},  // the report goes to the error output
      {"dxf " + example("demo.dxf") + " --json -", false},
      {"--help", true},
  };
  for (const auto& [command, onlyLine] : commands) {
    SCOPED_TRACE(command);
    // The three redirections give three cases. ">&-" starts the tool with descriptor 1 closed, and
    // /dev/full fails every write with ENOSPC. /dev/null accepts everything, so only the first two
    // must fail.
    expectOneLine(cli(command, ">&-"), "cannot write the standard output: it is closed");  // refused at once
    expectFailure(cli(command, ">/dev/full"), "cannot write the standard output", onlyLine);
    EXPECT_EQ(cli(command, ">/dev/null").status, 0);
  }
}

// A file-size limit makes every write beyond it fail, as a full disk does.
TEST_F(CliOutputFailures, WriteBeyondAFileSizeLimitLeavesTheOldFiles) {
  const fs::path project = folder / "job.spc";
  const fs::path json = folder / "result.json";
  // A real project and report are made first, so the limited runs below have old files they would
  // overwrite.
  ASSERT_EQ(cli("import " + example("demo.tc3") + " " + inQuotes(project)).status, 0);
  ASSERT_EQ(cli("run " + inQuotes(project) + " --level fast --seed 1 --json " + inQuotes(json)).status, 0);
  const std::string oldProject = readText(project);
  const std::string oldOutlines = readText(folder / "job.spca");
  const std::string oldJson = readText(json);
  // Both files must be larger than the one block that ulimit -f 1 allows, so writing either again
  // has to cross the limit.
  ASSERT_GT(oldProject.size(), 1024u);
  ASSERT_GT(oldJson.size(), 1024u);

  // The message shown is the reason for EFBIG, which is what a write past the file-size limit
  // fails with.
  expectOneLine(cli("import " + example("demo.tc3") + " " + inQuotes(project) + " --force", ">/dev/null", "ulimit -f 1"),
                "the file is too large");
  expectOneLine(cli("run " + inQuotes(project) + " --level fast --seed 2 --json " + inQuotes(json), ">/dev/null",
                    "ulimit -f 1"),
                "the file is too large");
  EXPECT_EQ(readText(project), oldProject);
  EXPECT_EQ(readText(folder / "job.spca"), oldOutlines);
  EXPECT_EQ(readText(json), oldJson);
  // No temporary or staged file is left beside the three originals.
  EXPECT_EQ(namesIn(folder), (std::set<std::string>{"job.spc", "job.spca", "result.json"}));
}

TEST_F(CliOutputFailures, UnusableOutputNamesAreRefusedBeforeTheRun) {
  // The layout file is never created when an option is refused, which proves the check came before
  // the run.
  const fs::path layout = folder / "never.sl3";
  fs::create_directories(folder / "a folder");
  const std::pair<std::string, std::string> cases[] = {
      {"--json ''", "--json needs a file name"},
      {"--json " + inQuotes(folder / "no such folder" / "r.json"), "no such folder"},
      {"--json " + inQuotes(folder / "a folder"), "it is a folder"},
      {"--json /proc/tesselo.json", "Cannot write \"/proc/tesselo.json\""},
  };
  for (const auto& [option, message] : cases) {
    SCOPED_TRACE(option);
    expectOneLine(cli("run " + example("demo.spc") + " --level fast " + option + " --layout " + inQuotes(layout)), message);
    EXPECT_FALSE(fs::exists(layout));  // refused before the run: nothing was written
  }
  expectOneLine(cli("dxf " + example("demo.dxf") + " --json ''"), "--json needs a file name");
  // The empty name is refused before the layout is opened, although that layout does not exist.
  expectOneLine(cli("cutlines " + inQuotes(layout) + " --json ''"), "--json needs a file name");
  expectOneLine(cli("run " + example("demo.spc") + " --layout " + inQuotes(folder / "no such folder" / "x")),
                "no such folder");
  fs::create_directories(folder / "folder.spc");
  // A folder that already has the project's name is refused with its own message.
  expectOneLine(cli("import " + example("demo.tc3") + " " + inQuotes(folder / "folder.spc")), "it is a folder");
}

TEST_F(CliOutputFailures, ReadOnlyFolderIsRefusedAndKeepsItsFiles) {
  const fs::path project = folder / "job.spc";
  ASSERT_EQ(cli("import " + example("demo.tc3") + " " + inQuotes(project)).status, 0);
  const std::string oldProject = readText(project);
  // With only read and exec left, files inside can be read, but nothing can be created, renamed or
  // removed.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  if (::geteuid() == 0) {
    // Permissions do not stop root; the read-only system folder below does.
    fs::permissions(folder, fs::perms::owner_all);
    // /sys refuses to create files even for root, so root still gets a write refusal.
    expectOneLine(cli("import " + example("demo.tc3") + " /sys/tesselo.spc --force"), "Cannot write \"/sys/tesselo.spc\"");
    GTEST_SKIP() << "running as root: a read-only folder of our own does not stop root";
  }
  expectOneLine(cli("import " + example("demo.tc3") + " " + inQuotes(project) + " --force"), "permission denied");
  expectOneLine(cli("run " + inQuotes(project) + " --json " + inQuotes(folder / "r.json")), "permission denied");
  EXPECT_EQ(readText(project), oldProject);
}

TEST_F(CliOutputFailures, UsageErrorsAreOneLine) {
  // An empty command line prints a single line pointing to --help.
  expectOneLine(cli(""), "tesselo3-cli --help");
  expectOneLine(cli("frobnicate"), "unknown command \"frobnicate\"");
  expectOneLine(cli("run"), "usage: tesselo3-cli run");
  expectOneLine(cli("saw"), "usage: tesselo3-cli saw");
  expectOneLine(cli("totals"), "usage: tesselo3-cli totals");
}

}  // namespace
