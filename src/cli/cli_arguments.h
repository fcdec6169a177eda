#pragma once
// Reading the batch tool's command line: positional words and --options,
// with a one-line message for anything that does not fit.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tesselo::cli {

struct UsageError {
  std::string message;
};

// A wrong word count: the command's first usage line and where the rest is,
// on one line as a script's log expects.
UsageError usageOf(const char* usage);

class Arguments {
 public:
  // `valued` options take the next word as their value; `flags` take none.
  // Anything else starting with "--" is refused.
  Arguments(const std::vector<std::string>& words, const std::set<std::string>& valued, const std::set<std::string>& flags);

  const std::vector<std::string>& positional() const { return positional_; }
  bool has(const std::string& option) const { return values_.count(option) != 0 || flags_.count(option) != 0; }
  std::optional<std::string> value(const std::string& option) const;

  // The option's value as a number within [min, max]; throws UsageError.
  std::optional<double> number(const std::string& option, double min, double max) const;
  std::optional<long long> whole(const std::string& option, long long min, long long max) const;
  // The option's value as one of `choices`; throws UsageError.
  std::optional<int> choice(const std::string& option, const std::vector<std::string>& choices) const;

 private:
  std::vector<std::string> positional_;
  std::map<std::string, std::string> values_;
  std::set<std::string> flags_;
};

}  // namespace tesselo::cli
