#pragma once
// Code 128 barcodes as bars: the bar pattern comes from libzint's vector
// output, so labels draw it as lines at any size without a bitmap.

#include <optional>
#include <string>
#include <vector>

namespace tesselo {

// One dark bar, in modules (the width of the narrowest bar) from the
// symbol's left edge, quiet zones not included.
struct BarcodeBar {
  double left = 0;
  double width = 0;
};

struct Barcode {
  std::vector<BarcodeBar> bars;
  double modules = 0;  // the symbol's whole width in modules
};

// The bars of `data` in Code 128; nothing when the text holds characters
// Code 128 cannot carry (only printable ASCII is accepted) or is empty.
std::optional<Barcode> code128(const std::string& data);

// The text a label's barcode carries: the label number, "/", the order number
// (trimmed). An order number Code 128 cannot carry leaves the label number alone.
std::string labelBarcodeText(int labelNumber, const std::string& orderNumber);

}  // namespace tesselo
