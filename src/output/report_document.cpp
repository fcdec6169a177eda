/*
 * Reads the text and colours of report objects. textLines walks the text one character at a time,
 * starting a new line at each break. With html set, it also tracks bold and underline flags and a
 * stack of font colours. It emits the collected piece as a run whenever the look or the line
 * changes. plainText joins those runs back into text, and colorValue turns names and "#RRGGBB"
 * into numbers.
 */
#include "output/report_document.h"

#include <algorithm>
#include <cctype>

namespace tesselo {

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  // Each byte goes through unsigned char, so bytes above 127 never reach tolower as negative
  // values.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Only these three entities are decoded. Anything else, such as "&nbsp;", copies just the '&' and
// moves on one character, leaving the rest as plain text.
void appendEntity(std::string_view text, std::size_t& i, std::string& out) {
  static const std::pair<std::string_view, char> entities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}};
  for (const auto& [name, c] : entities) {
    if (text.substr(i, name.size()) == name) {
      out += c;
      i += name.size();
      return;
    }
  }
  out += text[i++];
}

// The colour named in a <font ...> tag: color=gray, color="#ff0000" or color='red'.
std::string fontTagColor(std::string_view tag) {
  // The search runs on a lowercased copy, but the value is read from the original, so the colour
  // keeps its case. Offsets agree because lower keeps the length.
  const std::string t = lower(tag);
  const std::size_t at = t.find("color=");
  if (at == std::string::npos) return {};
  std::size_t i = at + 6;
  std::string value;
  // A quoted value ends at its matching quote, an unquoted one at a space or '>'. For example,
  // font color="#ff0000" size=2 gives #ff0000.
  const char quote = i < tag.size() && (tag[i] == '"' || tag[i] == '\'') ? tag[i++] : '\0';
  while (i < tag.size() && tag[i] != quote && (quote != '\0' || (tag[i] != ' ' && tag[i] != '>'))) value += tag[i++];
  return value;
}

}  // namespace

std::vector<std::vector<TextRun>> textLines(const ReportObject& object) {
  // The result starts with one empty line, so empty text gives a single line with no runs.
  std::vector<std::vector<TextRun>> lines(1);
  const std::string_view text = object.text;
  bool bold = false;
  bool underline = false;
  std::vector<std::string> colors;
  std::string piece;
  // flush stores the piece with the current flags and the innermost colour. An empty piece adds no
  // run.
  auto flush = [&]() {
    if (piece.empty()) return;
    lines.back().push_back(TextRun{piece, bold, underline, colors.empty() ? std::string() : colors.back()});
    piece.clear();
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      flush();
      lines.emplace_back();
      // "\r\n" counts as one break; a lone "\r" or "\n" also breaks once.
      i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
      continue;
    }
    if (object.html && c == '<') {
      const std::size_t end = text.find('>', i);
      // A '<' with no later '>' is kept as ordinary text.
      if (end != std::string_view::npos) {
        const std::string tag = lower(text.substr(i + 1, end - i - 1));
        const std::string_view rawTag = text.substr(i + 1, end - i - 1);
        // flush comes before the look changes, so earlier text keeps its old look. Any tag, even
        // an unknown one that is dropped, ends the current run.
        flush();
        if (tag == "b") bold = true;
        else if (tag == "/b") bold = false;
        else if (tag == "u") underline = true;
        else if (tag == "/u") underline = false;
        else if (tag.rfind("font", 0) == 0) colors.push_back(fontTagColor(rawTag));
        else if (tag == "/font") { if (!colors.empty()) colors.pop_back(); }
        else if (tag == "br" || tag == "br/" || tag == "br /") lines.emplace_back();
        i = end + 1;
        continue;
      }
    }
    if (object.html && c == '&') {
      appendEntity(text, i, piece);
      continue;
    }
    piece += c;
    ++i;
  }
  flush();
  return lines;
}

std::string plainText(const ReportObject& object) {
  if (!object.html) return object.text;
  std::string out;
  bool first = true;
  for (const auto& line : textLines(object)) {
    // Lines are joined with '\n' whatever the original breaks were, so "\r\n" and "<br>" both come
    // back as '\n'.
    if (!first) out += '\n';
    first = false;
    for (const TextRun& run : line) out += run.text;
  }
  return out;
}

std::uint32_t colorValue(const std::string& color) {
  // Only exactly seven characters starting with '#' count as hex. Any non-hex digit gives 0, that
  // is black. For example, "#FF8000" gives 0xFF8000.
  if (color.size() == 7 && color[0] == '#') {
    std::uint32_t v = 0;
    for (std::size_t i = 1; i < 7; ++i) {
      const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(color[i])));
      if (!std::isxdigit(static_cast<unsigned char>(c))) return 0;
      v = v * 16 + static_cast<std::uint32_t>(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : c - 'a' + 10);
    }
    return v;
  }
  static const std::pair<const char*, std::uint32_t> names[] = {
      {"black", 0x000000}, {"white", 0xFFFFFF}, {"gray", 0x808080},   {"grey", 0x808080},  {"silver", 0xC0C0C0},
      {"red", 0xFF0000},   {"green", 0x008000}, {"blue", 0x0000FF},   {"navy", 0x000080}, {"maroon", 0x800000}};
  // Names are matched without regard to case, so "Red" gives 0xFF0000.
  const std::string name = lower(color);
  for (const auto& [n, v] : names) {
    if (name == n) return v;
  }
  return 0;
}

}  // namespace tesselo
