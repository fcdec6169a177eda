/*
 * Builds the caption and text lines that the diagrams page's information panel shows for a sheet,
 * a part or a marked offcut. Each for* factory sets a localized caption and starts the lines with
 * a one-space line. It then adds the item's own lines and, for offcuts and for parts placed on a
 * sheet, appends the sheetLines of that sheet. Lengths and areas go through the AppOptions factors
 * and decimal counts, so values show in the chosen units. joined() then turns the lines into one
 * label text.
 */
#include "layout/information_text.h"

#include "base/numbers.h"
#include "base/text_table.h"

namespace tesselo {

namespace {

// Formats with one decimal place; the callers add the percent sign after it.
std::string percent(double value) { return formatFixed(value, 1); }

// Part lengths use the part unit's factor and decimal count from the options, which are separate
// from the sheet settings used in sheetLines.
std::string partLength(double value, const AppOptions& o) {
  return formatScaled(value, o.partLenFactor, o.partLenDecimals);
}

}  // namespace

// A newline goes between lines and none after the last, so three lines give two newlines; no lines
// give an empty text.
std::string InformationText::joined() const {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  return text;
}

std::string InformationText::restingCaption(Language language) { return text(TextId::SheetsPartsOffcuts, language); }

std::vector<std::string> InformationText::sheetLines(const SheetDiagramData& s, const AppOptions& o, Language lang) {
  // Sizes and cut length use the sheet length settings, while waste and marked offcut areas use
  // the sheet area settings; only the size line and the cut length line end with sheetLenName.
  const auto sheetLength = [&o](double v) { return formatScaled(v, o.sheetLenFactor, o.sheetLenDecimals); };
  const auto sheetArea = [&o](double v) { return formatScaled(v, o.sheetAreaFactor, o.sheetAreaDecimals); };
  return {
      text(TextId::SheetNo, lang) + " " + std::to_string(s.sheetNumber),
      text(TextId::Size, lang) + ": " + sheetLength(s.x) + " x " + sheetLength(s.y) + " " + o.sheetLenName,
      text(TextId::MenuMaterial, lang) + ": " + s.materialName,
      text(TextId::QuantityOfParts, lang) + std::to_string(s.partCount),
      text(TextId::QuantityOfCopies, lang) + ": " + std::to_string(s.copies),
      text(TextId::Waste, lang) + ": " + sheetArea(s.waste) + " (" + percent(s.wastePercent) + "%)",
      text(TextId::MarkedOffcuts, lang) + sheetArea(s.marked) + " (" + percent(s.markedPercent) + "%)",
      text(TextId::CutLength, lang) + ": " + sheetLength(s.cutLength) + " " + o.sheetLenName,
      text(TextId::Notes, lang) + ": " + s.note,
  };
}

InformationText InformationText::forSheet(const SheetDiagramData& sheet, const AppOptions& options, Language lang) {
  InformationText info;
  info.caption = text(TextId::Sheet, lang);
  // A line holding one space comes before the sheet lines.
  info.lines.push_back(" ");
  for (std::string& line : sheetLines(sheet, options, lang)) info.lines.push_back(std::move(line));
  return info;
}

InformationText InformationText::forPart(const PartControlData& part, const SheetDiagramData* sheet,
                                         const AppOptions& o, Language lang) {
  InformationText info;
  info.caption = text(TextId::Part, lang);
  info.lines.push_back(" ");
  const std::string number = std::to_string(part.partNumber);
  // Kind mark 'A' puts the number right after the PartNo text and adds a fixed suffix in
  // parentheses; any other mark puts a space between the text and the number.
  info.lines.push_back(part.kindMark == 'A' ? text(TextId::PartNo, lang) + number + " (AutoCad)"
                                            : text(TextId::PartNo, lang) + " " + number);
  info.lines.push_back(text(TextId::Size, lang) + ": " + partLength(part.x, o) + " x " + partLength(part.y, o) + " " +
                       o.partLenName);
  info.lines.push_back(text(part.rotated ? TextId::Rotated : TextId::NotRotated, lang));
  // Material and pile count are shown only for parts not on a sheet; for a placed part the sheet
  // lines below carry the material.
  if (!part.onSheet) {
    info.lines.push_back(text(TextId::MenuMaterial, lang) + ": " + part.materialName);
    info.lines.push_back(text(TextId::QuantityOfParts, lang) + std::to_string(part.pileCount));
  }
  info.lines.push_back(text(TextId::Notes, lang) + ": " + part.note);
  // The sheet lines follow two one-space lines, and only when the part is on a sheet and a sheet
  // was passed; a placed part with a null sheet gets none.
  if (part.onSheet && sheet != nullptr) {
    info.lines.push_back(" ");
    info.lines.push_back(" ");
    for (std::string& line : sheetLines(*sheet, o, lang)) info.lines.push_back(std::move(line));
  }
  return info;
}

InformationText InformationText::forOffcut(const OffcutControlData& offcut, const SheetDiagramData& sheet,
                                           const AppOptions& o, Language lang) {
  InformationText info;
  info.caption = text(TextId::Offcut, lang);
  info.lines.push_back(" ");
  // The offcut size uses the part length settings, not the sheet ones.
  info.lines.push_back(text(TextId::Size, lang) + ": " + partLength(offcut.length, o) + " x " +
                       partLength(offcut.height, o) + " " + o.partLenName);
  info.lines.push_back(offcut.name);
  info.lines.push_back(" ");
  info.lines.push_back(" ");
  // Unlike forPart, the sheet lines always follow, because an offcut always comes with its sheet.
  for (std::string& line : sheetLines(sheet, o, lang)) info.lines.push_back(std::move(line));
  return info;
}

}  // namespace tesselo
