#pragma once
// tesselo3-cli report [LAYOUT.sl3] --kind diagrams|summary|labels-pane|
// labels-unit|glass-units|spacers|storehouse [--style 1|2|3] [--lang en|ru]
// [--cut-lines] [--project PROJECT.spc] [--barcodes] [--material N]
// (--pdf OUT | --html OUT | --rtf OUT | --xlsx OUT | --json OUT|-):
// builds a printed report of a saved layout, of the part table or of the
// storehouse with the options and lists of the program folder and writes it
// in one format; --json writes the document's pages and objects as they are placed.

#include <string>
#include <vector>

namespace tesselo::cli {

// Returns the exit status: 0 done, 2 refused (message on standard error).
int reportCommand(const std::vector<std::string>& words);

extern const char* const reportUsage;

}  // namespace tesselo::cli
