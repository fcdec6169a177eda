#pragma once
// Texts of the main window frame and of start-up, until the full bilingual
// text table takes them over.

#include <array>

#include "app/bitext.h"

namespace tesselo::shell_texts {

// Tab titles of the main window, by page index.
inline constexpr std::array<BiText, 4> kPageTitles{{
    {"Подготовка данных", "Data Preparing"},
    {"Диаграммы раскроя", "Layout Diagrams"},
    {"Склад материалов", "Material Storehouse"},
    {"Настройки", "Options"},
}};

inline constexpr BiText kWelcome{"Добро пожаловать", "Welcome"};

}  // namespace tesselo::shell_texts
