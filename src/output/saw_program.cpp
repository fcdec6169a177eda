/*
 * Produces the ISO saw programs of a layout, one text file per used sheet. writeSawPrograms
 * derives the cut lines, walks the active materials of the shown history entry and their sheets,
 * and asks sawProgramText for the text of each sheet in the layout that holds parts. That text is
 * the cut block from cutBlock, M02 if the options ask for it, then M03, stroke-drawn lettering of
 * each placed part's first two note characters from glyph and strokeTable, and finally M04.
 * Coordinates are layout values times ten and lines end in CR LF. Files are numbered in order
 * across materials and written atomically, stopping at the first failure.
 */
#include "output/saw_program.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "base/binary_io.h"
#include "base/numbers.h"
#include "layout/cut_lines.h"

namespace tesselo {
namespace {

constexpr const char* kEnd = "\r\n";
// How many file names the closing message lists.
constexpr std::size_t kListedFiles = 101;
// The second letter starts 40 units further along x.
constexpr std::int64_t kSecondLetter = 400;

// Move and Line set both coordinates; the X and Y variants set one and leave the other where the
// tool stands.
enum class Op { Move, MoveX, Line, LineX, LineY };

struct Stroke {
  Op op;
  int dx;
  int dy;
};

struct Letter {
  char32_t code;
  std::vector<Stroke> strokes;
};

// Offsets are added to the glyph origin, not to the previous point.
Stroke M(int dx, int dy) { return {Op::Move, dx, dy}; }
Stroke MX(int dx) { return {Op::MoveX, dx, 0}; }
Stroke L(int dx, int dy) { return {Op::Line, dx, dy}; }
Stroke LX(int dx) { return {Op::LineX, dx, 0}; }
Stroke LY(int dy) { return {Op::LineY, 0, dy}; }

// Every letter spans dx 200 to 500 (Д 150 to 550) and dy -200 to -700: from
// 20 to 70 units inside the part, measured from its edge with the larger y.
const std::vector<Letter>& strokeTable() {
  static const std::vector<Letter> table = {
      {U'А', {M(200, -700), L(350, -200), L(500, -700), M(260, -500), LX(440)}},
      {U'Б', {M(500, -200), LX(200), LY(-700), LX(500), LY(-400), LX(200)}},
      {U'В', {M(200, -200), L(500, -300), L(200, -400), L(500, -550), L(200, -700), LY(-200)}},
      {U'Г', {M(500, -200), LX(200), LY(-700)}},
      {U'Д', {M(200, -700), L(350, -200), L(500, -700), MX(150), LX(550)}},
      {U'Е', {M(500, -200), LX(200), LY(-700), LX(500), M(200, -400), LX(500)}},
      {U'Ж', {M(200, -200), L(500, -700), M(500, -200), L(200, -700), M(350, -200), LY(-700)}},
      {U'З', {M(200, -200), L(500, -300), L(200, -400), L(500, -550), L(200, -700)}},
      {U'И', {M(200, -200), LY(-700), L(500, -200), LY(-700)}},
      {U'К', {M(500, -200), L(200, -400), L(500, -700), M(200, -200), LY(-700)}},
      {U'Л', {M(200, -700), L(500, -200), LY(-700)}},
      {U'М', {M(200, -700), LY(-200), L(350, -500), L(500, -200), LY(-700)}},
      {U'Н', {M(200, -200), LY(-700), M(500, -200), LY(-700), M(200, -400), LX(500)}},
      {U'О', {M(200, -200), LX(500), LY(-700), LX(200), LY(-200)}},
      {U'П', {M(200, -700), LY(-200), LX(500), LY(-700)}},
      {U'Р', {M(200, -700), LY(-200), LX(500), LY(-500), LX(200)}},
      {U'С', {M(500, -200), LX(200), LY(-700), LX(500)}},
      {U'Т', {M(200, -200), LX(500), M(350, -200), LY(-700)}},
      {U'У', {M(500, -200), L(200, -700), M(200, -200), L(320, -500)}},
      {U'Ф', {M(200, -200), LX(500), LY(-500), LX(200), LY(-200), M(350, -200), LY(-700)}},
      {U'Х', {M(200, -200), L(500, -700), M(500, -200), L(200, -700)}},
      {U'Ч', {M(200, -200), LY(-500), LX(500), M(500, -200), LY(-700)}},
      {U'Ш', {M(200, -200), LY(-700), LX(500), LY(-200), M(350, -700), LY(-400)}},
      {U'Ю', {M(200, -200), LY(-700), M(200, -500), LX(300), LY(-700), LX(500), LY(-200), LX(300), LY(-500)}},
      {U'Я', {M(500, -700), LY(-200), LX(200), LY(-500), LX(500), L(200, -700)}},
  };
  return table;
}

std::string num(std::int64_t v) { return std::to_string(v); }

// The first `count` characters of a UTF-8 text as code points; a malformed
// byte counts as one character that has no strokes.
std::vector<char32_t> leadingCharacters(std::string_view text, std::size_t count) {
  std::vector<char32_t> out;
  std::size_t i = 0;
  // Stops after count code points, so only the first two characters of a note are ever decoded.
  while (i < text.size() && out.size() < count) {
    const auto b = static_cast<unsigned char>(text[i]);
    std::size_t len = 0;
    char32_t cp = 0;
    if (b < 0x80) {
      len = 1;
      cp = b;
    } else if ((b & 0xE0) == 0xC0) {
      len = 2;
      cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      len = 3;
      cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      len = 4;
      cp = b & 0x07;
    }
    // A truncated sequence, a misplaced continuation byte, or a byte that starts no sequence gives
    // U+FFFD and skips a single byte, so decoding resumes at the next one.
    bool valid = len > 0 && i + len <= text.size();
    for (std::size_t k = 1; valid && k < len; ++k) {
      const auto c = static_cast<unsigned char>(text[i + k]);
      if ((c & 0xC0) != 0x80) valid = false;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (!valid) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

}  // namespace

std::int64_t tenthsForCut(double value) {
  const double scaled = value * 10.0;
  // NaN, infinities and values whose tenths leave the 64-bit range give 0. Otherwise llround
  // rounds halves away from zero: 12.25 gives 123 and -12.25 gives -123.
  if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.0e18) return 0;
  return static_cast<std::int64_t>(std::llround(scaled));
}

// Lettering positions round through roundHalfEven instead, without the range check that cuts have.
std::int64_t tenthsForLetter(double value) { return roundHalfEven(value * 10.0); }

std::string glyph(std::int64_t gx, std::int64_t gy, char32_t letter) {
  const auto& table = strokeTable();
  const auto found = std::find_if(table.begin(), table.end(), [letter](const Letter& l) { return l.code == letter; });
  // A character missing from the table, such as a Latin letter or U+FFFD, yields an empty string.
  if (found == table.end()) return {};
  std::string text;
  for (const Stroke& s : found->strokes) {
    // Strokes are separated by CR LF with none after the last; the caller ends the glyph.
    if (!text.empty()) text += kEnd;
    switch (s.op) {
      case Op::Move:
        // Example: Г at origin (1000, 5000) gives "G00 X1500 Y4800", then "G01 X1200", then "G01
        // Y4300".
        text += "G00 X" + num(gx + s.dx) + " Y" + num(gy + s.dy);
        break;
      case Op::MoveX:
        text += "G00 X" + num(gx + s.dx);
        break;
      case Op::Line:
        text += "G01 X" + num(gx + s.dx) + " Y" + num(gy + s.dy);
        break;
      case Op::LineX:
        text += "G01 X" + num(gx + s.dx);
        break;
      case Op::LineY:
        text += "G01 Y" + num(gy + s.dy);
        break;
    }
  }
  return text;
}

std::string cutBlock(SheetPiece& sheet, int sheetIndex, const std::vector<PartPiece>& parts, const AppOptions& options) {
  // By y, so the machine works down the sheet. Records a fraction apart may
  // come in either order; an exact order is one of them and keeps the sort sound.
  std::stable_sort(sheet.CutLines.begin(), sheet.CutLines.end(),
                   [](const CutLine& a, const CutLine& b) { return a.Y < b.Y; });
  // With the G09 option, every cut in this block carries G09; rapid moves do not.
  const std::string cutX = options.genG09 ? "G01 G09 X" : "G01 X";
  const std::string cutY = options.genG09 ? "G01 G09 Y" : "G01 Y";
  const auto rapid = [](std::int64_t x, std::int64_t y) { return "G00 X" + num(x) + " Y" + num(y) + kEnd; };

  std::string text;
  // Each flagged side of a cut-line rectangle is one cut: a rapid move to its start, then a cut
  // along it. Example: X 10, Y 20, W 100, H 50 with LeftCut gives "G00 X100 Y200" and then "G01
  // Y700".
  for (const CutLine& r : sheet.CutLines) {
    const std::int64_t X = tenthsForCut(r.X);
    const std::int64_t Y = tenthsForCut(r.Y);
    const std::int64_t W = tenthsForCut(r.W);
    const std::int64_t H = tenthsForCut(r.H);
    if (r.LeftCut) text += rapid(X, Y) + cutY + num(Y + H) + kEnd;
    if (r.TopCut) text += rapid(X, Y) + cutX + num(X + W) + kEnd;
    if (r.RightCut) text += rapid(X + W, Y) + cutY + num(Y + H) + kEnd;
    if (r.BottomCut) text += rapid(X, Y + H) + cutX + num(X + W) + kEnd;
  }
  // Indented parts: their real outline inside the indent is traced as well.
  const double indent = options.indent;
  for (const PartPiece& d : parts) {
    // Only parts flagged SetZ and placed on this very sheet are traced.
    if (!d.SetZ || !d.Placed || d.Sheet != sheetIndex) continue;
    // A rotated part has its extents swapped.
    const double ex = d.Rotated ? d.Y : d.X;
    const double ey = d.Rotated ? d.X : d.Y;
    const std::int64_t X = tenthsForCut(d.PosX + indent);
    const std::int64_t Y = tenthsForCut(d.PosY + indent);
    // The rectangle shrinks by the indent on every side. A 500 by 300 part at (10, 20) with an
    // indent of 5 starts at X150 Y250 and spans 4900 by 2900, traced along x, up y, back along x
    // and down y to close it.
    const std::int64_t W = tenthsForCut(ex - 2 * indent);
    const std::int64_t H = tenthsForCut(ey - 2 * indent);
    text += rapid(X, Y);
    text += cutX + num(X + W) + kEnd;
    text += cutY + num(Y + H) + kEnd;
    text += cutX + num(X) + kEnd;
    text += cutY + num(Y) + kEnd;
  }
  return text;
}

std::string sawProgramText(SheetPiece& sheet, int sheetIndex, const std::vector<PartPiece>& parts, const AppOptions& options) {
  std::string text;
  std::string block = cutBlock(sheet, sheetIndex, parts, options);
  // A sheet with no cuts gets no block and no M02, so its program starts at M03.
  if (!block.empty()) {
    if (options.genM02) {
      // The kEnd added below puts M02 on a line of its own.
      block += "M02";
    } else {
      block.resize(block.size() - 2);  // the final CR LF; it is written again just below
    }
    text += block + kEnd;
  }
  text += std::string("M03") + kEnd;
  for (const PartPiece& d : parts) {
    // Lettering is drawn for every placed part of the sheet, not only the SetZ parts traced above.
    if (!d.Placed || d.Sheet != sheetIndex) continue;
    const std::vector<char32_t> letters = leadingCharacters(d.NoteG, 2);
    if (letters.empty()) continue;
    // Lettering starts from the part's edge with the larger y.
    const double extentY = d.Rotated ? d.X : d.Y;
    // Example: a part at (10, 20) with an extent of 300 in y is lettered from (100, 3200), and its
    // second letter starts at x 500.
    const std::int64_t gx = tenthsForLetter(d.PosX);
    const std::int64_t gy = tenthsForLetter(static_cast<double>(d.PosY) + extentY);
    text += glyph(gx, gy, letters[0]) + kEnd;
    if (letters.size() > 1) text += glyph(gx + kSecondLetter, gy, letters[1]) + kEnd;
  }
  text += std::string("M04") + kEnd;
  return text;
}

std::string sawProgramFileName(std::string_view chosenName, int number) {
  std::string digits = std::to_string(number);
  // Numbers below 10 get a leading zero: 3 gives "03", while 123 stays "123".
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  return trim(chosenName) + digits + ".iso";
}

std::string sawProgramsMessage(const std::vector<std::string>& files, Language language) {
  const bool one = files.size() == 1;
  // One file takes the singular texts; any other count, zero included, takes the plural ones.
  std::string text = (one ? sawtexts::oneFile : sawtexts::manyFiles).in(language) + "\n";
  // At most 101 names are listed, followed by "..." when more files were written.
  const std::size_t listed = std::min(files.size(), kListedFiles);
  for (std::size_t i = 0; i < listed; ++i) {
    if (i > 0) text += "\n";
    text += files[i];
  }
  if (files.size() > listed) text += "\n...";
  text += "\n" + (one ? sawtexts::oneWritten : sawtexts::manyWritten).in(language);
  return text;
}

SawProgramResult writeSawPrograms(LayoutHistory& history, const AppOptions& options, std::string_view chosenName) {
  SawProgramResult result;
  // Cut lines are derived first, because cutBlock reads each sheet's CutLines and reorders them in
  // place.
  deriveCutLines(history, options);
  HistoryEntry& e = history.shown();
  int number = 0;
  for (std::size_t m = 0; m < e.active.size(); ++m) {
    // A material is skipped when it is inactive or has no sheets or no parts in the shown entry.
    if (!e.active[m] || m >= e.sheets.size() || m >= e.parts.size() || e.sheets[m].empty() || e.parts[m].empty()) {
      continue;
    }
    std::vector<SheetPiece>& sheets = e.sheets[m];
    for (std::size_t i = 0; i < sheets.size(); ++i) {
      SheetPiece& s = sheets[i];
      // Sheets outside the layout or without parts take no number, so file numbers stay
      // consecutive; the first file ends in "00".
      if (!s.InLayout || s.PartCount == 0) continue;
      const std::string name = sawProgramFileName(chosenName, number++);
      const std::string text = sawProgramText(s, static_cast<int>(i), e.parts[m], options);
      std::error_code ec;
      // The name is used as the path as it stands, so a name without a directory lands in the
      // working directory.
      if (!writeFileAtomically(std::filesystem::path(name), text, &ec)) {
        result.ok = false;
        result.failedFile = name;
        // Files already written stay on disk and in result.files; an empty error code gives a
        // generic message.
        result.error = ec ? ec.message() : std::string("input/output error");
        return result;
      }
      result.files.push_back(name);
    }
  }
  return result;
}

}  // namespace tesselo
