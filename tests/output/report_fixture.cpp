/*
 * Builds sheet pieces, placed parts and history entries with just the fields the report tests
 * read. It also finds objects of a built ReportDocument by their text.
 */
#include "report_fixture.h"

namespace tesselo::testing {

SheetPiece laidSheet(float x, float y, int nc, int material, int parts) {
  SheetPiece s;
  s.X = x;
  s.Y = y;
  s.UX = x;
  s.UY = y;
  s.NC = static_cast<std::uint16_t>(nc);
  s.Num = static_cast<std::uint8_t>(material);
  // InLayout is true only when the sheet carries at least one part.
  s.InLayout = parts > 0;
  s.PartCount = static_cast<std::uint16_t>(parts);
  s.Area = x * y;
  s.Copies = 1;
  s.Pr = 'L';
  return s;
}

PartPiece placedPart(float x, float y, int nc, int material, int sheet, float posX, float posY, int labelNo) {
  PartPiece p;
  p.X = x;
  p.Y = y;
  p.NC = static_cast<std::uint16_t>(nc);
  p.Num = static_cast<std::uint8_t>(material);
  p.Sheet = sheet;
  p.PosX = posX;
  p.PosY = posY;
  // A negative sheet index, such as the -1 the summary tests pass, gives an unplaced part.
  p.Placed = sheet >= 0;
  p.Area = x * y;
  p.LabelNo = labelNo;
  return p;
}

HistoryEntry entryWith(int materials, const std::vector<SheetPiece>& sheets, const std::vector<PartPiece>& parts) {
  HistoryEntry e;
  e.reset(materials);
  // Num indexes the per-material vectors sized by reset, so each piece's material must be below
  // `materials`.
  for (const SheetPiece& s : sheets) e.sheets[s.Num].push_back(s);
  for (const PartPiece& p : parts) e.parts[p.Num].push_back(p);
  for (int m = 0; m < materials; ++m) {
    // A material is active only when it has at least one sheet and one part. fourSheets declares 2
    // materials but fills only material 0, so material 1 stays inactive.
    e.active[static_cast<std::size_t>(m)] = !e.sheets[static_cast<std::size_t>(m)].empty() &&
                                            !e.parts[static_cast<std::size_t>(m)].empty();
  }
  return e;
}

std::vector<const ReportObject*> withText(const ReportPage& page, const std::string& text) {
  std::vector<const ReportObject*> found;
  for (const ReportObject& o : page.objects) {
    if (plainText(o) == text) found.push_back(&o);
  }
  return found;
}

std::vector<const ReportObject*> containing(const ReportDocument& document, const std::string& piece) {
  std::vector<const ReportObject*> found;
  for (const ReportPage& page : document.pages) {
    for (const ReportObject& o : page.objects) {
      // Matches against the raw text field, unlike withText, which compares plainText of the
      // object.
      if (o.text.find(piece) != std::string::npos) found.push_back(&o);
    }
  }
  return found;
}

std::vector<std::string> texts(const ReportPage& page) {
  std::vector<std::string> out;
  for (const ReportObject& o : page.objects) out.push_back(o.text);
  return out;
}

}  // namespace tesselo::testing
