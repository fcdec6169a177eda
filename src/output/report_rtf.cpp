/*
 * Writes the rows of reportRows as an RTF document. The header declares code page 1252, a single
 * Arial font and one fallback character after each Unicode escape. Every change of page opens a
 * section with that page's size, orientation and margins in twips. Each row becomes a table row
 * whose cell right edges follow the report's positions, with every cell's text in 8-point Arial.
 */
#include "output/report_rtf.h"

#include <cmath>
#include <sstream>

#include "output/report_rows.h"

namespace tesselo {

namespace {

constexpr double kTwipsPerPixel = 15.0;  // 1440 per inch, 96 pixels per inch

// Rounded to the nearest twip: 10.5 pixels give 158.
long twips(double pixels) { return std::lround(pixels * kTwipsPerPixel); }

// Text with RTF's special characters escaped and everything beyond ASCII as \uN?.
std::string rtfText(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    std::uint32_t code = c;
    std::size_t length = 1;
    if (c >= 0xF0 && i + 3 < utf8.size()) {
      code = ((c & 0x07u) << 18) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 12) |
             ((static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu) << 6) | (static_cast<unsigned char>(utf8[i + 3]) & 0x3Fu);
      length = 4;
    } else if (c >= 0xE0 && i + 2 < utf8.size()) {
      code = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 6) |
             (static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu);
      length = 3;
    } else if (c >= 0xC0 && i + 1 < utf8.size()) {
      code = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
      length = 2;
    }
    i += length;
    // Backslash and braces are RTF control characters and get a backslash in front; a line break
    // becomes \line.
    if (code == '\\' || code == '{' || code == '}') {
      out += '\\';
      out += static_cast<char>(code);
    } else if (code == '\n') {
      out += "\\line ";
    } else if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code <= 0xFFFF) {
      out += "\\u" + std::to_string(static_cast<std::int16_t>(static_cast<std::uint16_t>(code))) + "?";
    } else {
      // A code point beyond 0xFFFF is split into a UTF-16 surrogate pair, written as two escapes.
      const std::uint32_t v = code - 0x10000;
      out += "\\u" + std::to_string(static_cast<std::int16_t>(static_cast<std::uint16_t>(0xD800 + (v >> 10)))) + "?";
      out += "\\u" + std::to_string(static_cast<std::int16_t>(static_cast<std::uint16_t>(0xDC00 + (v & 0x3FF)))) + "?";
    }
  }
  return out;
}

}  // namespace

std::string reportRtf(const ReportDocument& document) {
  std::ostringstream out;
  out << "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss Arial;}}\n";
  const std::vector<ReportRow> rows = reportRows(document);
  int page = -1;
  for (const ReportRow& row : rows) {
    if (row.page != page) {
      const ReportPage& p = document.pages[static_cast<std::size_t>(row.page)];
      // The first section needs no \sect; later ones close the previous section and reset its
      // properties with \sectd.
      if (page >= 0) out << "\\sect\\sectd";
      out << (p.landscape ? "\\lndscpsxn" : "") << "\\pgwsxn" << twips(p.width) << "\\pghsxn" << twips(p.height)
          << "\\marglsxn" << twips(p.marginLeft * kPixelsPerMillimetre) << "\\margtsxn"
          << twips(p.marginTop * kPixelsPerMillimetre) << "\\margrsxn" << twips(p.marginRight * kPixelsPerMillimetre)
          << "\\margbsxn" << twips(p.marginBottom * kPixelsPerMillimetre) << "\n";
      page = row.page;
    }
    // Rows lower than 15 pixels are given 15.
    out << "\\trowd\\trgaph30\\trrh" << twips(std::max(row.h, 15.0));
    double right = 0;
    for (const ReportCell& cell : row.cells) {
      // RTF cell right edges must increase, so each one is at least a pixel past the one before:
      // cells at x 0 width 50 and x 40 width 5 end at 50 and 51. A zero width counts as 1.
      right = std::max(right + 1, cell.x + std::max(cell.w, 1.0));
      out << "\\cellx" << twips(right);
    }
    out << "\n";
    for (const ReportCell& cell : row.cells) {
      // \fs counts half-points, so 16 is 8 points; bold is switched on and off within each cell.
      out << "\\pard\\intbl\\f0\\fs16 " << (cell.bold ? "\\b " : "") << rtfText(cell.text) << (cell.bold ? "\\b0" : "")
          << "\\cell\n";
    }
    out << "\\row\n";
  }
  out << "}\n";
  return out.str();
}

}  // namespace tesselo
