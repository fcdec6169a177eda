/*
 * Saves and loads reports as tab-separated text. A header line carries the magic and the version,
 * then come a title line and a page line per page, each followed by its object lines. An end line
 * gives the page and object counts. Text fields are backslash-escaped so tabs and newlines inside
 * them cannot break the layout. Numbers are written with to_chars and read back with from_chars.
 * The parser returns nullopt for any wrong field count, bad flag, value out of range, line after
 * the end, missing end or count mismatch.
 */
#include "output/report_file.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "base/binary_io.h"

namespace tesselo {

namespace {

constexpr std::string_view kMagic = "TESSELO3-REPORT";
// readWhole accepts any version from 1 to 1000, but the file is read only when it equals this
// value.
constexpr int kVersion = 1;

// The backslash itself is escaped too, so unescape can tell an escape from a literal one: a tab
// becomes "\t" and "\" becomes "\\".
std::string escape(std::string_view s) {
  std::string out;
  for (const char c : s) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

std::optional<std::string> unescape(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      out += s[i];
      continue;
    }
    // A lone backslash at the end, or one followed by any other character, makes the field
    // invalid.
    if (++i >= s.size()) return std::nullopt;
    switch (s[i]) {
      case '\\': out += '\\'; break;
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      default: return std::nullopt;
    }
  }
  return out;
}

std::string number(double v) {
  char buffer[64];
  // to_chars with no format gives the shortest text that reads back to exactly the same double,
  // and it fits easily in 64 characters.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}

std::optional<double> readNumber(std::string_view s) {
  double v = 0;
  const auto result = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole field must be consumed and the value must be finite, so "", "1.5x", "inf" and "nan"
  // are all rejected.
  if (result.ec != std::errc() || result.ptr != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<int> readWhole(std::string_view s, int low, int high) {
  int v = 0;
  const auto result = std::from_chars(s.data(), s.data() + s.size(), v);
  // Both bounds are inclusive, and trailing characters are rejected.
  if (result.ec != std::errc() || result.ptr != s.data() + s.size() || v < low || v > high) return std::nullopt;
  return v;
}

// There is always at least one field. An empty line gives one empty field, and "a\t" gives "a" and
// "", so f[0] can be read without a check.
std::vector<std::string_view> fields(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = line.find('\t', start);
    out.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  return out;
}

// Strokes are separated by '|', points by ';', and x from y by ','. For example, two strokes give
// "0,0;10,5|3,3". Numbers from to_chars never contain these separators.
std::string strokesText(const std::vector<PictureStroke>& strokes) {
  std::string out;
  for (std::size_t i = 0; i < strokes.size(); ++i) {
    if (i > 0) out += '|';
    for (std::size_t j = 0; j < strokes[i].points.size(); ++j) {
      if (j > 0) out += ';';
      out += number(strokes[i].points[j].x) + "," + number(strokes[i].points[j].y);
    }
  }
  return out;
}

std::optional<std::vector<PictureStroke>> readStrokes(std::string_view s) {
  std::vector<PictureStroke> strokes;
  // An empty field means no strokes.
  if (s.empty()) return strokes;
  std::size_t start = 0;
  // The loop runs while start <= size, so the segment after the last '|' is read too. For
  // "0,0|1,1", start goes 0, 4, 8 and stops.
  while (start <= s.size()) {
    const std::size_t bar = std::min(s.find('|', start), s.size());
    std::string_view stroke = s.substr(start, bar - start);
    PictureStroke out;
    std::size_t p = 0;
    while (p <= stroke.size()) {
      const std::size_t semi = std::min(stroke.find(';', p), stroke.size());
      const std::string_view point = stroke.substr(p, semi - p);
      const std::size_t comma = point.find(',');
      // Every point needs a comma, so an empty point, as in "1,1;", makes the whole field invalid.
      if (comma == std::string_view::npos) return std::nullopt;
      const auto x = readNumber(point.substr(0, comma));
      const auto y = readNumber(point.substr(comma + 1));
      if (!x || !y) return std::nullopt;
      out.points.push_back({*x, *y});
      p = semi + 1;
    }
    strokes.push_back(std::move(out));
    start = bar + 1;
  }
  return strokes;
}

std::string flag(bool b) { return b ? "1" : "0"; }

}  // namespace

std::string encodeReportFile(const ReportDocument& document) {
  std::ostringstream out;
  // The first line holds the magic and the version, separated by a tab.
  out << kMagic << '\t' << kVersion << '\n';
  out << "title\t" << escape(document.title) << '\n';
  std::size_t objects = 0;
  for (const ReportPage& page : document.pages) {
    out << "page\t" << escape(page.name) << '\t' << number(page.width) << '\t' << number(page.height) << '\t'
        << number(page.marginLeft) << '\t' << number(page.marginTop) << '\t' << number(page.marginRight) << '\t'
        << number(page.marginBottom) << '\t' << flag(page.landscape) << '\n';
    // Object lines follow their page line; the parser attaches each one to the latest page.
    for (const ReportObject& o : page.objects) {
      ++objects;
      // 26 fields in total. Enums are written as their integer values, and the four frame flags
      // form a single field of four digits.
      out << "object\t" << static_cast<int>(o.type) << '\t' << escape(o.name) << '\t' << number(o.x) << '\t'
          << number(o.y) << '\t' << number(o.w) << '\t' << number(o.h) << '\t' << escape(o.text) << '\t'
          << flag(o.html) << '\t' << escape(o.font.name) << '\t' << number(o.font.size) << '\t' << flag(o.font.bold)
          << '\t' << flag(o.font.italic) << '\t' << flag(o.font.underline) << '\t' << escape(o.color) << '\t'
          << static_cast<int>(o.align) << '\t' << static_cast<int>(o.valign) << '\t' << flag(o.wordWrap) << '\t'
          << o.rotation << '\t' << escape(o.fill) << '\t' << flag(o.frame.left) << flag(o.frame.top)
          << flag(o.frame.right) << flag(o.frame.bottom) << '\t' << number(o.lineWidth) << '\t'
          << escape(o.lineColor) << '\t' << static_cast<int>(o.lineStyle) << '\t' << escape(o.strokeColor) << '\t'
          << strokesText(o.strokes) << '\n';
    }
  }
  // The counts let the parser tell a complete file from a shortened one.
  out << "end\t" << document.pages.size() << '\t' << objects << '\n';
  return out.str();
}

std::optional<ReportDocument> parseReportFile(std::string_view text) {
  ReportDocument doc;
  std::size_t objects = 0;
  bool ended = false;
  bool first = true;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t newline = text.find('\n', start);
    // The last line must end with a newline; text without a final newline counts as cut short.
    if (newline == std::string_view::npos) return std::nullopt;  // cut short
    const std::string_view line = text.substr(start, newline - start);
    start = newline + 1;
    // Any line after the end line rejects the file.
    if (ended) return std::nullopt;
    const auto f = fields(line);
    if (first) {
      // The first line must hold exactly the magic and the matching version.
      if (f.size() != 2 || f[0] != kMagic || readWhole(f[1], 1, 1000) != kVersion) return std::nullopt;
      first = false;
      continue;
    }
    // The title line is optional and is not tied to any position; a later title replaces an
    // earlier one.
    if (f[0] == "title" && f.size() == 2) {
      const auto title = unescape(f[1]);
      if (!title) return std::nullopt;
      doc.title = *title;
    } else if (f[0] == "page" && f.size() == 9) {
      ReportPage page;
      const auto name = unescape(f[1]);
      double* numbers[] = {&page.width, &page.height, &page.marginLeft, &page.marginTop, &page.marginRight,
                           &page.marginBottom};
      for (int i = 0; i < 6; ++i) {
        const auto v = readNumber(f[static_cast<std::size_t>(i) + 2]);
        // Each size and margin must lie between 0 and 1e5.
        if (!v || *v < 0 || *v > 1e5) return std::nullopt;
        *numbers[i] = *v;
      }
      if (!name || (f[8] != "0" && f[8] != "1")) return std::nullopt;
      page.name = *name;
      page.landscape = f[8] == "1";
      doc.pages.push_back(std::move(page));
    } else if (f[0] == "object" && f.size() == 26 && !doc.pages.empty()) {
      ReportObject o;
      const auto type = readWhole(f[1], 0, 2);
      const auto x = readNumber(f[3]), y = readNumber(f[4]), w = readNumber(f[5]), h = readNumber(f[6]);
      const auto size = readNumber(f[10]);
      const auto align = readWhole(f[15], 0, 2), valign = readWhole(f[16], 0, 2);
      // Any rotation from 0 to 90 is accepted here. Only 90 turns the text when painted.
      const auto rotation = readWhole(f[18], 0, 90);
      const auto width = readNumber(f[21]);
      const auto style = readWhole(f[23], 0, 5);
      const auto strokes = readStrokes(f[25]);
      const auto name = unescape(f[2]), body = unescape(f[7]), font = unescape(f[9]), color = unescape(f[14]),
                 fill = unescape(f[19]), lineColor = unescape(f[22]), strokeColor = unescape(f[24]);
      if (!type || !x || !y || !w || !h || !size || !align || !valign || !rotation || !width || !style || !strokes ||
          !name || !body || !font || !color || !fill || !lineColor || !strokeColor || f[20].size() != 4 ||
          f[20].find_first_not_of("01") != std::string_view::npos) {
        return std::nullopt;
      }
      // html, bold, italic, underline and wordWrap must each be exactly "0" or "1".
      for (const std::size_t i : {8u, 11u, 12u, 13u, 17u}) {
        if (f[i] != "0" && f[i] != "1") return std::nullopt;
      }
      // The checked ranges match the enums: three object types, three alignments each way, and six
      // line styles.
      o.type = static_cast<ReportObjectType>(*type);
      o.name = *name;
      o.x = *x;
      o.y = *y;
      o.w = *w;
      o.h = *h;
      o.text = *body;
      o.html = f[8] == "1";
      o.font = ReportFont{*font, *size, f[11] == "1", f[12] == "1", f[13] == "1"};
      o.color = *color;
      o.align = static_cast<HorizontalAlign>(*align);
      o.valign = static_cast<VerticalAlign>(*valign);
      o.wordWrap = f[17] == "1";
      o.rotation = *rotation;
      o.fill = *fill;
      o.frame = FrameSides{f[20][0] == '1', f[20][1] == '1', f[20][2] == '1', f[20][3] == '1'};
      o.lineWidth = *width;
      o.lineColor = *lineColor;
      o.lineStyle = static_cast<LineStyle>(*style);
      o.strokeColor = *strokeColor;
      o.strokes = *strokes;
      doc.pages.back().objects.push_back(std::move(o));
      ++objects;
    } else if (f[0] == "end" && f.size() == 3) {
      // A count that fails to read gives nullopt, which never equals the count kept here, so the
      // file is rejected.
      if (readWhole(f[1], 0, 1 << 30) != static_cast<int>(doc.pages.size()) ||
          readWhole(f[2], 0, 1 << 30) != static_cast<int>(objects)) {
        return std::nullopt;
      }
      ended = true;
    } else {
      return std::nullopt;
    }
  }
  // Text without an end line is rejected, and so is empty text.
  if (!ended) return std::nullopt;
  return doc;
}

ReportFileResult saveReportFile(const ReportDocument& document, const std::filesystem::path& file) {
  // The encoded text is handed to writeFileAtomically, and its result becomes Done or Failed.
  return writeFileAtomically(file, encodeReportFile(document)) ? ReportFileResult::Done : ReportFileResult::Failed;
}

ReportFileResult openReportFile(const std::filesystem::path& file, ReportDocument& document) {
  std::error_code error;
  // Any path that is not a regular file, including a directory or one that cannot be checked,
  // reports Missing.
  if (!std::filesystem::is_regular_file(file, error)) return ReportFileResult::Missing;
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // A read error other than reaching the end, or text that fails to parse, reports Destroyed. The
  // document is changed only on Done.
  if (!in.good() && !in.eof()) return ReportFileResult::Destroyed;
  auto parsed = parseReportFile(bytes.str());
  if (!parsed) return ReportFileResult::Destroyed;
  document = std::move(*parsed);
  return ReportFileResult::Done;
}

}  // namespace tesselo
