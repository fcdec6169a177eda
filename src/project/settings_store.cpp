/*
 * Keeps per-user settings as text by key, either in a map only or in an INI file laid out as
 * QSettings writes it. IniSettingsStore parses the file once when constructed (fromIni),
 * afterwards changes only its map, and marks it dirty on a real change. sync, which the destructor
 * also runs, writes the whole map back through toIni. The helpers in the unnamed namespace carry
 * the QSettings escaping: escapedKey and unescapedKey for section and key names, escapedValue and
 * unescapedValue for values, with appendUtf8 turning escaped code points into UTF-8.
 */
#include "project/settings_store.h"

#include <cstdlib>
#include <system_error>
#include <vector>

#include "base/binary_io.h"

namespace tesselo {
namespace {

namespace fs = std::filesystem;

using ValueMap = std::map<std::string, std::string, std::less<>>;

// The group QSettings writes ungrouped keys under.
constexpr std::string_view kGeneral = "General";

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Assumes c has already passed isHexDigit; any other character gives a meaningless number.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

// Encodes one code point as 1 to 4 UTF-8 bytes; for example U+00E9 gives 0xC3 0xA9 (0xC0|3, then
// 0x80|0x29).
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Lowercase hex without leading zeros: 31 gives "1f", and the do-while still writes "0" for 0.
std::string hex(unsigned value) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  do {
    text.insert(text.begin(), digits[value % 16]);
    value /= 16;
  } while (value != 0);
  return text;
}

// A key part as QSettings writes it: letters, digits, "_", "-" and "."
// as they are, "/" as "\", anything else as %XX.
std::string escapedKey(std::string_view key) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string out;
  // Works byte by byte, so each byte of a multi-byte UTF-8 character becomes its own %XX, and a
  // space becomes %20.
  for (char c : key) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '/') {
      out += '\\';
    } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '.') {
      out += c;
    } else {
      out += '%';
      out += digits[u >> 4];
      out += digits[u & 0xF];
    }
  }
  return out;
}

std::string unescapedKey(std::string_view key) {
  std::string out;
  for (std::size_t i = 0; i < key.size(); ++i) {
    const char c = key[i];
    if (c == '\\') {
      out += '/';
    } else if (c == '%' && i + 2 < key.size() && isHexDigit(key[i + 1]) &&
               isHexDigit(key[i + 2])) {
      // The two hex digits give a code point below 256, which goes out as UTF-8; a % without two
      // hex digits after it stays as written.
      appendUtf8(out, static_cast<char32_t>(hexValue(key[i + 1]) * 16 + hexValue(key[i + 2])));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

// A value as QSettings writes a string: control characters, quotes and
// backslashes escaped, quoted when it holds ";", "," or "=" (which would
// otherwise start a comment or a list) or begins or ends with a space.
std::string escapedValue(std::string_view value) {
  std::string out;
  if (!value.empty() && value.front() == '@') out += '@';  // "@" starts a typed value in QSettings
  bool needsQuotes = false;
  bool escapeNextIfHex = false;
  for (char c : value) {
    const auto u = static_cast<unsigned char>(c);
    if (c == ';' || c == ',' || c == '=') needsQuotes = true;
    // The \x and \0 escapes are read back greedily, so a hex digit right after one is escaped too:
    // a 0x01 byte followed by A is written \x1\x41.
    if (escapeNextIfHex && isHexDigit(c)) {
      out += "\\x" + hex(u);
      continue;
    }
    escapeNextIfHex = false;
    switch (c) {
      case '\0': out += "\\0"; escapeNextIfHex = true; break;
      case '\a': out += "\\a"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\v': out += "\\v"; break;
      case '"':
      case '\\':
        out += '\\';
        out += c;
        break;
      default:
        if (u <= 0x1F || u == 0x7F) {
          out += "\\x" + hex(u);
          escapeNextIfHex = true;
        } else {
          out += c;  // UTF-8 goes through as it is
        }
    }
  }
  if (needsQuotes || (!out.empty() && (out.front() == ' ' || out.back() == ' '))) out = '"' + out + '"';
  return out;
}

std::string unescapedValue(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool inQuotes = false;
  std::size_t keptEnd = 0;  // unquoted trailing blanks after this are dropped
  while (i < text.size()) {
    const char c = text[i++];
    if (c == '"') {
      // Quotes are dropped and only switch quoting; blanks inside them survive the final cut.
      inQuotes = !inQuotes;
      keptEnd = out.size();
      continue;
    }
    if (c == ';' && !inQuotes) break;  // a comment
    if (c == '\\' && i < text.size()) {
      const char e = text[i++];
      switch (e) {
        case 'a': out += '\a'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'v': out += '\v'; break;
        case 'x': {
          char32_t cp = 0;
          int digits = 0;
          // Reads up to six hex digits; a code point past 0x10FFFF is dropped.
          while (i < text.size() && isHexDigit(text[i]) && digits < 6) {
            cp = cp * 16 + static_cast<char32_t>(hexValue(text[i++]));
            ++digits;
          }
          if (cp <= 0x10FFFF) appendUtf8(out, cp);
          break;
        }
        default:
          // An octal escape takes at most three digits, as in \101 for A.
          if (e >= '0' && e <= '7') {
            char32_t cp = static_cast<char32_t>(e - '0');
            for (int digits = 1; digits < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7'; ++digits) {
              cp = cp * 8 + static_cast<char32_t>(text[i++] - '0');
            }
            appendUtf8(out, cp);
          } else {
            out += e;  // \" \\ \' \? and anything else stand for themselves
          }
      }
      keptEnd = out.size();
      continue;
    }
    out += c;
    if (inQuotes || (c != ' ' && c != '\t')) keptEnd = out.size();
  }
  // For example, the text "a b" ; c yields a b: the closing quote sets keptEnd to 3, the blank
  // after it is not kept, and ; ends the value.
  out.resize(keptEnd);
  // Undoes the doubled @ of escapedValue; an @ByteArray(...) value gives the text between its
  // parentheses.
  if (out.rfind("@@", 0) == 0) return out.substr(1);
  if (out.rfind("@ByteArray(", 0) == 0 && out.back() == ')') return out.substr(11, out.size() - 12);
  return out;
}

std::vector<std::string> splitIniLines(std::string_view text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    // A \r\n pair yields an empty line between the two characters, which fromIni skips.
    if (c == '\n' || c == '\r') {
      lines.push_back(std::move(line));
      line.clear();
    } else {
      line += c;
    }
  }
  // A last line without a line break is kept; nothing is added for a trailing break.
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

std::string trimmed(std::string_view s) {
  std::size_t b = 0;
  std::size_t e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return std::string(s.substr(b, e - b));
}

}  // namespace

// The std::less<> map finds a string_view key without building a std::string.
std::optional<std::string> MemorySettingsStore::value(std::string_view key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void MemorySettingsStore::setValue(std::string_view key, std::string_view value) {
  values_[std::string(key)] = std::string(value);
}

void MemorySettingsStore::remove(std::string_view key) {
  const auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

IniSettingsStore::IniSettingsStore(fs::path file) : file_(std::move(file)) {
  const FileContent content = readWholeFile(file_);
  // A missing or unreadable file leaves the store empty, and nothing is reported.
  if (content.status == FileReadStatus::Ok) values_ = fromIni(content.bytes);
}

IniSettingsStore::~IniSettingsStore() { sync(); }

fs::path IniSettingsStore::defaultPath() {
  fs::path base;
  // XDG_CONFIG_HOME counts only as an absolute path; without it and without HOME, the current
  // folder is used.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && fs::path(xdg).is_absolute()) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    base = fs::path(home) / ".config";
  } else {
    base = fs::current_path() / ".config";
  }
  return base / "Tesselo3" / "Options.ini";
}

std::optional<std::string> IniSettingsStore::value(std::string_view key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void IniSettingsStore::setValue(std::string_view key, std::string_view value) {
  auto it = values_.find(key);
  // Setting the value already held leaves dirty_ unset, so sync writes nothing.
  if (it != values_.end() && it->second == value) return;
  values_[std::string(key)] = std::string(value);
  dirty_ = true;
}

void IniSettingsStore::remove(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

bool IniSettingsStore::sync() {
  if (!dirty_) return true;
  std::error_code ec;
  // A failed folder creation is left to writeFileAtomically, which then fails and returns false.
  if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
  // On failure dirty_ stays set, so a later sync or the destructor tries again.
  if (!writeFileAtomically(file_, toIni(values_))) return false;
  dirty_ = false;
  return true;
}

std::string IniSettingsStore::toIni(const ValueMap& values) {
  // group -> lines; ungrouped keys go to [General], written first.
  std::map<std::string, std::string> groups;
  std::string general;
  for (const auto& [key, value] : values) {
    // Only the first / splits: "Lang/Lang" goes to [Lang] as Lang, and "a/b/c" goes to [a] as b\c.
    const std::size_t slash = key.find('/');
    if (slash == std::string::npos) {
      general += escapedKey(key) + "=" + escapedValue(value) + "\n";
    } else {
      groups[key.substr(0, slash)] += escapedKey(key.substr(slash + 1)) + "=" + escapedValue(value) + "\n";
    }
  }
  std::string text;
  if (!general.empty()) text += "[General]\n" + general;
  // The groups come in the map's sorted order after [General], with a blank line between sections.
  for (const auto& [group, lines] : groups) {
    if (!text.empty()) text += "\n";
    // A group really named "General" is written "%General" so it is not taken for the ungrouped keys.
    text += "[" + (group == kGeneral ? std::string("%General") : escapedKey(group)) + "]\n" + lines;
  }
  return text;
}

ValueMap IniSettingsStore::fromIni(std::string_view text) {
  ValueMap values;
  std::string group;
  for (const std::string& raw : splitIniLines(text)) {
    const std::string line = trimmed(raw);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      const std::size_t close = line.find(']');
      // Without a closing ], the rest of the line is the name.
      const std::string name = line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
      if (name == kGeneral) {
        group.clear();
      } else {
        group = name == "%General" ? std::string(kGeneral) : unescapedKey(name);
      }
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    // Blanks around the key are trimmed, and b\c under [a] comes back as a/b/c.
    const std::string key = unescapedKey(trimmed(std::string_view(line).substr(0, equals)));
    if (key.empty()) continue;
    // A key that appears twice keeps its last value.
    values[group.empty() ? key : group + "/" + key] = unescapedValue(std::string_view(line).substr(equals + 1));
  }
  return values;
}

}  // namespace tesselo
