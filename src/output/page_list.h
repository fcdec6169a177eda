#pragma once
// The page list of a print: page numbers and ranges ("5-12") separated by
// commas, as typed in the print dialog.

#include <optional>
#include <string_view>
#include <vector>

namespace tesselo {

// The pages of `text` that exist in a report of `pageCount` pages, ascending,
// each once; a range reaching past the last page stops there. Nothing when
// the text cannot be read (empty, letters, a reversed range, page 0) or names
// no existing page: the print then takes every page.
std::optional<std::vector<int>> parsePageList(std::string_view text, int pageCount);

}  // namespace tesselo
