/*
 * Splits a command's words into positional words, valued options and flags, and converts option
 * values on request. Every misfit is reported as a UsageError whose message the commands print as
 * one line. Commands construct Arguments inside a try block and call positional(), has(), value()
 * or the typed readers in that same block, so a bad number thrown later is caught by the same
 * handler.
 */
#include "cli/cli_arguments.h"

#include "base/numbers.h"

namespace tesselo::cli {

UsageError usageOf(const char* usage) {
  const std::string text(usage);
  // Keeps only the text before the first newline, so a usage text of three lines becomes "usage: "
  // plus its first line, followed by the pointer to --help.
  return UsageError{"usage: " + text.substr(0, text.find('\n')) + "; tesselo3-cli --help lists every option"};
}

Arguments::Arguments(const std::vector<std::string>& words, const std::set<std::string>& valued,
                     const std::set<std::string>& flags) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    // Only words longer than two characters that begin with "--" are options; a bare "--", "-" or
    // "-x" counts as a positional word.
    if (word.size() > 2 && word.rfind("--", 0) == 0) {
      if (valued.count(word) != 0) {
        if (i + 1 >= words.size()) throw UsageError{word + " needs a value"};
        // A repeated valued option keeps its last value.
        values_[word] = words[++i];
      } else if (flags.count(word) != 0) {
        flags_.insert(word);
      } else {
        throw UsageError{"unknown option " + word};
      }
    } else {
      positional_.push_back(word);
    }
  }
}

std::optional<std::string> Arguments::value(const std::string& option) const {
  const auto it = values_.find(option);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::optional<double> Arguments::number(const std::string& option, double min, double max) const {
  const auto text = value(option);
  if (!text) return std::nullopt;
  const auto v = parseNumber(*text);
  if (!v || *v < min || *v > max) {
    throw UsageError{option + " takes a number from " + formatShortest(min) + " to " + formatShortest(max) + ", not \"" + *text + "\""};
  }
  return v;
}

std::optional<long long> Arguments::whole(const std::string& option, long long min, long long max) const {
  const auto text = value(option);
  if (!text) return std::nullopt;
  const std::string t = trim(*text);
  long long v = 0;
  std::size_t used = 0;
  try {
    v = std::stoll(t, &used);
  } catch (...) {
    used = 0;
  }
  // used must cover the whole trimmed text, so "12abc" is refused; text that stoll rejects, or
  // that is out of its range, leaves used at 0 through the catch.
  if (t.empty() || used != t.size() || v < min || v > max) {
    throw UsageError{option + " takes a whole number from " + std::to_string(min) + " to " + std::to_string(max) + ", not \"" + *text + "\""};
  }
  return v;
}

std::optional<int> Arguments::choice(const std::string& option, const std::vector<std::string>& choices) const {
  const auto text = value(option);
  if (!text) return std::nullopt;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    if (choices[i] == *text) return static_cast<int>(i);
  }
  std::string list;
  for (const auto& c : choices) list += (list.empty() ? "" : "|") + c;
  throw UsageError{option + " takes " + list + ", not \"" + *text + "\""};
}

}  // namespace tesselo::cli
