/*
 * Turns text into Code 128 bar positions through libzint's vector output, rescaled so the
 * narrowest bar is one unit wide, and builds the text a label's barcode carries.
 */
#include "output/barcode.h"

#include <zint.h>

#include <algorithm>
#include <memory>

#include "base/numbers.h"

namespace tesselo {

namespace {

bool printableAscii(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

struct SymbolDeleter {
  void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

}  // namespace

std::optional<Barcode> code128(const std::string& data) {
  if (data.empty() || !printableAscii(data)) return std::nullopt;
  // The deleter frees the symbol on every return path.
  const std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
  if (!symbol) return std::nullopt;
  symbol->symbology = BARCODE_CODE128;
  symbol->input_mode = DATA_MODE;
  symbol->show_hrt = 0;
  symbol->whitespace_width = 0;
  symbol->border_width = 0;
  symbol->scale = 1;
  const int encoded =
      ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
  // A failed encode, a failed vector build or a missing vector gives nothing.
  if (encoded >= ZINT_ERROR || ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || symbol->vector == nullptr)
    return std::nullopt;
  // The vector output is in its own units; the narrowest bar's width is one module.
  Barcode code;
  double left = 0;
  double right = 0;
  double module = 0;
  for (const zint_vector_rect* r = symbol->vector->rectangles; r != nullptr; r = r->next) {
    if (code.bars.empty() || r->x < left) left = r->x;
    right = std::max(right, static_cast<double>(r->x + r->width));
    if (module == 0 || r->width < module) module = r->width;
    code.bars.push_back({r->x, r->width});
  }
  if (code.bars.empty() || module <= 0) return std::nullopt;
  // Bars at x 10 width 2 and x 14 width 4 give module 2, bars (0,1) and (2,2), and modules (18 -
  // 10) / 2 = 4.
  for (BarcodeBar& bar : code.bars) {
    bar.left = (bar.left - left) / module;
    bar.width /= module;
  }
  // Bars end up ordered left to right, whatever order the rectangle list had.
  std::sort(code.bars.begin(), code.bars.end(), [](const BarcodeBar& a, const BarcodeBar& b) { return a.left < b.left; });
  code.modules = (right - left) / module;
  return code;
}

std::string labelBarcodeText(int labelNumber, const std::string& orderNumber) {
  const std::string number = std::to_string(labelNumber);
  const std::string order = trim(orderNumber);
  // Label 12 with order A-5 gives 12/A-5; an empty or unprintable order gives 12.
  if (order.empty() || !printableAscii(order)) return number;
  return number + "/" + order;
}

}  // namespace tesselo
