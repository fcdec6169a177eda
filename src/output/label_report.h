#pragma once
// Labels to stick on every cut pane (with the list of the panes first) or on
// every glass unit of the part table: two labels of 340 × 64 pixels side by
// side, each with the customer, the size, the formula, the order number, the
// shipping date, the label number and the organisation's name; optionally a
// Code 128 barcode of the label and order numbers.

#include <string>

#include "output/report_document.h"
#include "output/report_input.h"
#include "output/report_page_frame.h"
#include "output/text_measure.h"

namespace tesselo {

inline constexpr double kLabelWidth = 340;
inline constexpr double kLabelHeight = 64;

// What one label says.
struct LabelText {
  std::string customer;
  std::string size;     // X " x " Y in part units
  std::string formula;  // the note, with " /" NoteG "/" when there is one
  std::string order;
  std::string date;
  int number = 0;
};

// `setup.labelsPerUnit` chooses the kind; the per-unit labels need
// `input.tables`. The text measure fits the texts beside a barcode.
ReportDocument buildLabels(const ReportInput& input, const ReportSetup& setup, const TextMeasure& measure);

}  // namespace tesselo
