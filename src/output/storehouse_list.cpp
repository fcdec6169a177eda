/*
 * Builds the storehouse list as a ReportDocument. buildStorehouseList runs one StorehouseList,
 * which starts a page, writes the column titles once and then writes one framed row per storehouse
 * row. It opens a new page when the next row would come too near the bottom margin. Pages and memo
 * objects share one counter, so their names stay unique across the whole document. Each object
 * goes into the last page of the document, which is why startPage runs before any add.
 */
#include "output/storehouse_list.h"

#include "base/text_table.h"
#include "project/table_fields.h"

namespace tesselo {

namespace {

// A new page of the report engine: A4 upright, no margins; positions are
// measured from the paper's corner.
constexpr double kPageWidth = 210 * kPixelsPerMillimetre;
constexpr double kPageHeight = 297 * kPixelsPerMillimetre;
constexpr double kLeft = 75;
constexpr double kTop = 25;
constexpr double kRowHeight = 20;

class StorehouseList {
 public:
  StorehouseList(ReportDocument& document, const ReportTables& tables, const ReportSetup& setup)
      : document_(document), tables_(tables), setup_(setup) {}

  void build() {
    document_.title = text(TextId::PageMaterialStorehouse, setup_.language);
    startPage();
    columnHeader();
    const Table* store = tables_.storehouse;
    for (int i = 0; store != nullptr && i < store->rowCount(); ++i) {
      const auto& row = store->rowAt(i).values;
      auto textOf = [&row](int field) { return Table::toText(row[static_cast<std::size_t>(field)]); };
      // The check allows 30 pixels below bottom_ although a row takes only 20, so a new page
      // starts while some room is left. Later pages get the header and caption from startPage but
      // no column titles.
      if (y_ >= bottom_ - 30) startPage();
      cells({std::to_string(i + 1), textOf(StoreField::X), textOf(StoreField::Y), textOf(StoreField::Q),
             textOf(StoreField::N)},
            false);
      advance();
    }
  }

 private:
  // Appends to the current (last) page. The returned reference points into that page's object
  // vector, so callers set its font and frame before the next add, because the next add may move
  // the objects.
  ReportObject& add(double left, double top, double width, double height, std::string content, double size) {
    ReportObject& o = document_.pages.back().objects.emplace_back();
    o.name = "Memo" + std::to_string(counter_++);
    o.x = left;
    o.y = top;
    o.w = width;
    o.h = height;
    o.text = std::move(content);
    o.font.name = setup_.fontName;
    o.font.size = size;
    return o;
  }

  void startPage() {
    ReportPage& page = document_.pages.emplace_back();
    page.name = "Page" + std::to_string(counter_++);
    page.width = kPageWidth;
    page.height = kPageHeight;
    // width_ and bottom_ leave 50 and 25 pixels of the page width and height. The header and page
    // number are placed from width_, and rows are checked against bottom_.
    width_ = page.width - 50;
    bottom_ = page.height - 25;
    y_ = kTop;
    const Language l = setup_.language;
    ReportObject& header = add(kLeft, y_, width_ - 50, 16,
                               text(TextId::PageMaterialStorehouse, l) + " ••• " + text(TextId::Tesselo3GlassUnit, l) +
                                   " • " + inplace::VersionLine.in(l) + " • " + setup_.printedAt,
                               8);
    header.font.italic = true;
    // pages.size() has just grown by the emplace above, so the first page shows 1.
    ReportObject& number = add(width_ - 80, y_, 100, 20,
                               text(TextId::PageNo, l) + " " + std::to_string(document_.pages.size()), 10);
    number.font.bold = true;
    y_ += 25;
    ReportObject& caption = add(kLeft, y_, 500, 20, tables_.storehouseCaption, 12);
    caption.font.bold = true;
    // After the header (25) and the caption (30), rows start 80 pixels below the paper's top edge.
    y_ += 30;
  }

  void cells(const std::vector<std::string>& texts, bool bold) {
    // Five fixed columns run from 75 to 725 pixels. texts must hold at most five entries, one per
    // column.
    static constexpr double lefts[] = {75, 125, 225, 325, 475};
    static constexpr double widths[] = {50, 100, 100, 150, 250};
    for (std::size_t i = 0; i < texts.size(); ++i) {
      ReportObject& o = add(lefts[i], y_, widths[i], kRowHeight, texts[i], 8);
      o.frame = FrameSides::all();
      o.font.bold = bold;
      o.valign = VerticalAlign::Center;
    }
  }

  void columnHeader() {
    const Language l = setup_.language;
    cells({"No", "X", "Y", text(TextId::Quantity, l), text(TextId::Notes, l)}, true);
    advance();
  }

  // A row's page check is made when the next row comes, so no page is left
  // holding only its header.
  void advance() { y_ += kRowHeight; }

  ReportDocument& document_;
  const ReportTables& tables_;
  const ReportSetup& setup_;
  int counter_ = 0;
  double width_ = 0;
  double bottom_ = 0;
  double y_ = 0;
};

}  // namespace

ReportDocument buildStorehouseList(const ReportTables& tables, const ReportSetup& setup) {
  ReportDocument document;
  StorehouseList(document, tables, setup).build();
  return document;
}

}  // namespace tesselo
