#pragma once
// Texts of the main window frame and of start-up, taken from the text table.

#include <array>

#include "base/bitext.h"
#include "base/text_table.h"

namespace tesselo::shell_texts {

// Tab titles of the main window, by page index.
inline const std::array<BiText, 4> kPageTitles{{
    text(TextId::PageDataPreparing),
    text(TextId::PageLayoutDiagrams),
    text(TextId::PageMaterialStorehouse),
    text(TextId::PageOptions),
}};

inline constexpr const BiText& kWelcome = text(TextId::Welcome);

}  // namespace tesselo::shell_texts
