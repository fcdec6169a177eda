/*
 * Holds the program's interface and message texts as Russian and English pairs in one constant
 * array, whose row order is the TextId order, and turns a TextId and a Language into a
 * std::string. Two compile-time checks guard the array: its row count must equal kTextCount, and
 * no row may leave either language without a pointer. The rest maps between Language and the
 * stored language number, where 1 means Russian and 2 everything else. resolveLanguage folds any
 * stored number into 1 or 2, and settleCurrentLanguage writes that folded number back into the
 * caller's variable before converting it to a Language.
 */
#include "base/text_table.h"

#include <iterator>
#include <string_view>


namespace tesselo {

namespace detail {
// The entries in their fixed order; TextId follows it line by line.
// "Saved Offсuts of this Layout" has a Cyrillic "с", as the texts always had.
constexpr BiText textTable[] = {
    {"Общие", "Main"},                                                             // MenuMain
    {"Материал", "Material"},                                                      // MenuMaterial
    {"Сортировка по...", "Sort by..."},                                            // SortBy
    {"Помощь", "Help"},                                                            // MenuHelp
    {"Подготовка данных", "Data Preparing"},                                       // PageDataPreparing
    {"Диаграммы раскроя", "Layout Diagrams"},                                      // PageLayoutDiagrams
    {"Склад материалов", "Material Storehouse"},                                   // PageMaterialStorehouse
    {"Настройки", "Options"},                                                      // PageOptions
    {"Экспорт", "Export"},                                                         // Export
    {"Импорт", "Import"},                                                          // Import
    {"Завершение работы", "Exit"},                                                 // Exit
    {"Выделить все", "Select All"},                                                // SelectAll
    {"Очистить таблицы", "Clear Tables"},                                          // ClearTables
    {"Удалить отмеченные строки", "Delete Selected Rows"},                         // DeleteSelectedRows
    {"Материалу", "Material"},                                                     // SortByMaterial
    {"Длине(X)", "Length(X)"},                                                     // SortByLength
    {"Высоте(Y)", "Height(Y)"},                                                    // SortByHeight
    {"Количеству", "Quantity"},                                                    // SortByQuantity
    {"Справка", "Content"},                                                        // HelpContent
    {"О программе", "About..."},                                                   // About
    {"Выполнить расчет (F9)", "Run Calculation (F9)"},                             // RunCalculation
    {"Добавить спецификацию", "Add Project"},                                      // AddProject
    {"Сохранить спецификацию", "Save Project"},                                    // SaveProject
    {"Суммарные площади", "Total Areas"},                                          // TotalAreas
    {"Таблица листов", "Table of Sheets"},                                         // TableOfSheets
    {"Таблица деталей", "Table of Parts"},                                         // TableOfParts
    {"Остановить расчет", "Stop Calculation"},                                     // StopCalculation
    {"Основные функции", "Tools"},                                                 // Tools
    {"Добро пожаловать", "Welcome"},                                               // Welcome
    {"Наименование материала", "Name of Material"},                                // NameOfMaterial
    {"Основные функции", "Tools"},                                                 // Tools2
    {"Наименование торцевой ленты", "Name Band Type"},                             // NameBandType
    {"Расположение торцевой ленты", "Edge Band Arrangement"},                      // EdgeBandArrangement
    {"Признаку вращения", "Rotation"},                                             // SortByRotation
    {"Детали AutoCad", "AutoCad Parts"},                                           // AutoCadParts
    {"Очистить таблицу", "Clear Table"},                                           // ClearTable
    {"Перенести на склад", "Move to Storehouse"},                                  // MoveToStorehouse
    {"Удалить раскроенный материал", "Remove Cut Out Material"},                   // RemoveCutOutMaterial
    {"Копировать в буфер обмена", "Copy to Clipboard"},                            // CopyToClipboard
    {"Добавить из буфера обмена", "Add from Clipboard"},                           // AddFromClipboard
    {"Слева", "Left"},                                                             // Left
    {"Сверху", "Top"},                                                             // Top
    {"Справа", "Right"},                                                           // Right
    {"Снизу", "Bottom"},                                                           // Bottom
    {"Не вращать", "Do Not Rotate"},                                               // DoNotRotate
    {"Вращать", "Rotate"},                                                         // Rotate
    {"Совместное вращение", "Joint Rotation"},                                     // JointRotation
    {"Добавить деталь AutoCad", "Add AutoCad Part"},                               // AddAutoCadPart
    {"Показать деталь AutoCad", "Show AutoCad Part"},                              // ShowAutoCadPart
    {"Очистить склад от этого материала", "Clear Storehouse from This Material"},  // ClearStorehouseMaterial
    {"Количество", "Quantity"},                                                    // Quantity
    {"Заметки", "Notes"},                                                          // Notes
    {"Вращение", "Rotation"},                                                      // Rotation
    {"Торцевая лента", "Band Type"},                                               // BandType
    {"Лист №", "Sheet No"},                                                        // SheetNo
    {"Размер", "Size"},                                                            // Size
    {"Количество деталей: ", "Quantity of Parts: "},                               // QuantityOfParts
    {"Количество копий", "Quantity of Copies"},                                    // QuantityOfCopies
    {"Отходы", "Waste"},                                                           // Waste
    {"Маркированные остатки: ", "Marked Offcuts: "},                               // MarkedOffcuts
    {"Деталь №", "Part No"},                                                       // PartNo
    {"Развернута", "Rotated"},                                                     // Rotated
    {"Не развернута", "Not Rotated"},                                              // NotRotated
    {"Размещена на листе №", "Placed on Sheet No"},                                // PlacedOnSheetNo
    {"Деталь", "Part"},                                                            // Part
    // CalculationCompleted
    {"Расчет завершен. Общее время расчета - ", "Calculation Completed. Time of Calculation - "},
    // CalculationInterrupted
    {"Расчет прерван. Общее время расчета - ", "Calculation Interrupted. Time of Calculation - "},
    {"Основные параметры программы", "Main Parameters"},                          // MainParameters
    {"Оформление внешнего вида программы", "Exterior of Program"},                // ExteriorOfProgram
    {"Изменение наименования материала", "Change Name of Material"},              // ChangeNameOfMaterial
    {"Параметры отображения результатов раскроя", "Results Viewing Parameters"},  // ResultsViewingParameters
    {"Параметры сохранены", "Parameters are Saved"},                              // ParametersSaved
    {"Без темы оформления", "No Themes"},                                         // NoThemes
    {"Не найден файл", "File not Found"},                                         // FileNotFound
    {"Ошибка в исходных данных", "Input Data Error"},                             // InputDataError
    {"Разрушен файл", "File is Destroyed"},                                       // FileDestroyed
    // MaterialsDoNotCorrespond
    {"В таблицах заданы разные материалы", "Materials in Tables of Sheets and Parts do not Correspond"},
    {"Ожидайте, выполняется расчет", "Please, wait. Calculation is Running"},  // CalculationRunning
    {"Очистить таблицу", "Clear Table"},                                       // ClearTable2
    {"Добавлена спецификация", "Project is Added"},                            // ProjectAdded
    {"Такой файл существует. Перезаписать", "Such File Exists. To Rewrite"},   // FileExistsRewrite
    {"Спецификация", "Project"},                                               // Project
    {"сохранена", " is saved"},                                                // IsSaved
    // MoveMarkedMaterialToSheets
    {"Перенести выделенный материал в таблицу листов", "Move Marked Material to the Table of Sheets"},
    {"Загружена деталь из AutoCAD. Файл: ", "Part from AutoCAD is Loaded. File: "},  // AutoCadPartLoaded
    {"Суммарная площадь листов", "Total Area of Sheets"},                            // TotalAreaOfSheets
    {"Суммарная площадь деталей", "Total Area of Parts"},                            // TotalAreaOfParts
    // MaterialMayRunShort
    {"Внимание! Может не хватить исходного материала", "Attention! Initial material can not suffice"},
    {"Не правильный формат буфера обмена", "Clipboard format is corrupted"},  // ClipboardFormatCorrupted
    {"Не задан материал", "No material is Assigned"},                         // NoMaterialAssigned
    {"Не заданы детали", "No Parts are Assigned"},                            // NoPartsAssigned
    // PartDimensionError
    {"Ошибка в задании размеров и количестве деталей", "Error in Dimensioning and Quantity of Parts"},
    {"Добавить", "Add"},                                                            // Add
    {"Закрыть", "Close"},                                                           // Close
    {"Суммарные площади материала и деталей", "Total Areas of Sheets and Parts"},   // TotalAreasOfSheetsAndParts
    {"№ в таблице", "No in Table"},                                                 // NoInTable
    {"Размещено", "Placed"},                                                        // Placed
    {"Размещение деталей", "Allocation of Parts"},                                  // AllocationOfParts
    {"Масштаб(%)", "Scale(%)"},                                                     // Scale
    {"Предыдущие раскрои  ", "Previous Layout  "},                                  // PreviousLayouts
    {"Заголовок отчета  ", "Headline  "},                                           // ReportHeadline
    {"Лист", "Sheet"},                                                              // Sheet
    {"Неразмещенные детали", "Unplaced Parts"},                                     // UnplacedParts
    {"Отчет", "Report"},                                                            // Report
    {"Печать", "Print"},                                                            // Print
    {"Линии реза", "Show/Hide Cut Lines"},                                          // CutLines
    {"Сохранить остатки", "Store Offcuts"},                                         // StoreOffcuts
    {"Удалить все остатки", "Unmark All Offcuts"},                                  // UnmarkAllOffcuts
    {"Исходный материал, остатки", "Source Material, Offcuts"},                     // SourceMaterialOffcuts
    {"Перенести в таблицу материалов", "Move to Table of Sheets"},                  // MoveToTableOfSheets
    {"Сколько загрузить", "Quantity to Load"},                                      // QuantityToLoad
    {"Отмена", "Cancel"},                                                           // Cancel
    {"Общие", "General"},                                                           // General
    {"Оформление", "Style"},                                                        // Style
    {"Наименование материала", "Name of Material"},                                 // NameOfMaterial2
    {"Наименование кромки", "Name of Edge Band"},                                   // NameOfEdgeBand
    {"Единицы измерения", "Units of Measurement"},                                  // UnitsOfMeasurement
    {"Количество дробных разрядов", "Number of Decimals"},                          // NumberOfDecimals
    {"Общая ширина режущей части", "Kerf Width (common)"},                          // CommonKerfWidth
    {"Уровень расчета", "Level of Calculation"},                                    // LevelOfCalculation
    {"Простой (технологичный)", "Fast (Technological)"},                            // LevelFast
    {"Штатный", "Normal"},                                                          // LevelNormal
    {"Сложный", "Perfect"},                                                         // LevelPerfect
    {"Легкий", "Lite"},                                                             // LevelLite
    {"Первоначальные разрезы", "First Cut Direction"},                              // FirstCutDirection
    {"Все равно", "Any direction"},                                                 // AnyDirection
    {"Вдоль стороны \"X\"", "Along X-axis"},                                        // AlongX
    {"Вдоль стороны \"Y\"", "Along Y-axis"},                                        // AlongY
    {"Торцевая лента", "Edge Band"},                                                // EdgeBand
    {"Величина отступа", "Value of Indent"},                                        // ValueOfIndent
    {"Изменить тему оформления", "Change Themes"},                                  // ChangeThemes
    {"Использовать отступ", "Use Indent"},                                          // UseIndent
    {"Детали отображены не в масштабе", "Parts are Represented not to Scale"},      // NotToScale
    {"Деталь AutoCad", "AutoCad Part"},                                             // AutoCadPart
    {"Добавить спецификацию", "Add Project"},                                       // AddProject2
    {"Сохранить спецификацию", "Save Project as ..."},                              // SaveProjectAs
    {"Загрузить деталь AutoCad", " Add AutoCad Part"},                              // LoadAutoCadPart
    {"Остановить расчет", "Stop Calculation"},                                      // StopCalculation2
    {"Результаты раскроя", "Layout"},                                               // LayoutResults
    {"Стр. ", "Page No "},                                                          // PageNo
    {"Кол-во", "Quantity"},                                                         // QuantityShort
    {"Площадь листа", "Area of Sheet"},                                             // AreaOfSheet
    {"Детали", "Parts"},                                                            // Parts
    {"Из текстового файла", "From Text File"},                                      // FromTextFile
    {"Открыть текстовый файл", "Open Text File"},                                   // OpenTextFile
    {"Сводный отчет", "Summary Report"},                                            // SummaryReport
    {"Суммарная площадь распределенных деталей", "Total Area of Placed Parts"},     // TotalAreaOfPlacedParts
    {"Суммарная площадь остатков", "Total Area of Offcuts"},                        // TotalAreaOfOffcuts
    {"Суммарная площадь отходов", "Total Area of Wastes"},                          // TotalAreaOfWastes
    {"Из спецификации Tesselo 2", "From Project Tesselo 2"},                        // FromTesselo2Project
    {"Признак вращения", "Rotation"},                                               // RotationRule
    {"Параметры просмотра диаграмм", "Layout Diagrams"},                            // DiagramViewingParameters
    {"Слева от листа", "Left Trim"},                                                // TrimLeft
    {"Сверху от листа", "Top Trim"},                                                // TrimTop
    {"Справа от листа", "Right Trim"},                                              // TrimRight
    {"Снизу от листа", "Bottom Trim"},                                              // TrimBottom
    {"Обрез листа", "Edge Trim"},                                                   // EdgeTrim
    {"Минимальный не раскраеваемый остаток", "Minimal Offcut"},                     // MinimalOffcut
    {"Линейный размер", "Line Dimension"},                                          // LineDimension
    {"Коэффициент", "Factor"},                                                      // Factor
    {"Квадратичный размер", "Area Dimension"},                                      // AreaDimension
    {"Единицы измерения результатов", "Units of Measurement of Result"},            // ResultUnits
    {"Листы", "Sheets"},                                                            // Sheets
    {"Детали", "Parts"},                                                            // Parts2
    {"Пример:", "Example:"},                                                        // Example
    {"200 мм./1000=0.2 м.", "200 mm./1000=0.2 m."},                                 // PartLengthExample
    {"75050 кв.мм./1000000=0.07505 кв.м.", "75050 sq.mm./1000000=0.07505 sq.m."},   // PartAreaExample
    {"Длина", "Length"},                                                            // Length
    {"Остаток", "Offcut"},                                                          // Offcut
    {"Остатки", "Offcuts"},                                                         // Offcuts
    {"2020 мм./1000=2.02 м.", "2020 mm./1000=2.02 m."},                             // SheetLengthExample
    {"7534000 кв.мм./1000000=7.534 кв.м.", "7534000 sq.mm./1000000=7.534 sq.m."},   // SheetAreaExample
    {"Длина реза", "Cut Length"},                                                   // CutLength
    {"Суммарная длина реза", "Total Length of Cut Lines"},                          // TotalCutLength
    {"Удалить все остатки", "Unmark All Offcuts"},                                  // UnmarkAllOffcuts2
    {"Перенести все остатки на склад", "Move all Offcuts to Material Storehouse"},  // MoveAllOffcutsToStorehouse
    {"Ожидайте, идет подготовка печати", "Wait, printing is preparing"},            // PrintPreparing
    {"Суммарная площадь распределенных листов", "Total Area of Cut Sheets"},        // TotalAreaOfCutSheets
    {"Сохранить раскрой", "Save Layout"},                                           // SaveLayout
    {"Восстановить раскрой", "Open Layout"},                                        // OpenLayout
    {"Раскрой", "Layout"},                                                          // Layout
    {"Сохранен", "Saved"},                                                          // Saved
    {"Восстановлен раскрой", "Open Layout"},                                        // LayoutOpened
    {"Расположение деталей", "Parts Location"},                                     // PartsLocation
    {"Сверху вниз", "Top-Down"},                                                    // TopDown
    {"Снизу вверх", "Bottom-Up"},                                                   // BottomUp
    {"Наименованию остатка", "Notes (Name of Offcut)"},                             // SortByOffcutName
    {"Листы, остатки и детали", "Sheets, Parts and Offcuts"},                       // SheetsPartsOffcuts
    {"1 диаграмма раскроя на листе", "1 Layout Diagram per Page"},                  // OneDiagramPerPage
    {"2 диаграммы раскроя на листе", "2 Layout Diagrams per Page"},                 // TwoDiagramsPerPage
    {"Настройка параметров печати", "Print Setup"},                                 // PrintSetup
    {"Настройка принтера", "Printer Setup"},                                        // PrinterSetup
    {"Настройка параметров страницы", "Page Setup"},                                // PageSetup
    {"Настройка шрифта печати", "Font Setup"},                                      // FontSetup
    {"Первая страница", "First Page"},                                              // FirstPage
    {"Следующая страница", "Next Page"},                                            // NextPage
    {"Последняя страница", "Last Page"},                                            // LastPage
    {"Предыдущая страница", "Previous Page"},                                       // PreviousPage
    {"Страница", "Page"},                                                           // Page
    {" из ", " of "},                                                               // PageOf
    {"Печать раскроя", "Print Layout"},                                             // PrintLayout
    {"Текущая страница", "Current page"},                                           // CurrentPage
    {"Сохранить", "Save"},                                                          // Save
    {"Открыть", "Open"},                                                            // Open
    {"Экспорт", "Export"},                                                          // Export2
    {"Документ Word (табличный)", "RTF file"},                                      // RtfFile
    {"Документ HTML (табличный)", "HTML file"},                                     // HtmlFile
    {"Документ Excel (XML)", "Excel table (XML)"},                                  // ExcelXmlFile
    {"Документ Excel (OLE)", "Excel table (OLE)"},                                  // ExcelOleFile
    {"Сохранить отчет", "Save Report"},                                             // SaveReport
    {"Открыть отчет", "Open Report"},                                               // OpenReport
    {"Печатать все", "Print All"},                                                  // PrintAll
    {"Печатать текущую страницу", "Print Current Page"},                            // PrintCurrentPage
    {"Целая страница", "Whole Page"},                                               // WholePage
    {"Страница по ширине", "Page Width"},                                           // PageWidth
    {"Закрыть", "Close"},                                                           // Close2
    {"№ ", "No "},                                                                  // NumberSign
    {"Страницы", "Pages"},                                                          // Pages
    {"Все", "All"},                                                                 // AllPages
    {"Текущая", "Current page"},                                                    // CurrentPageItem
    {"Номера: ", "Pages: "},                                                        // PageNumbers
    // PageRangesHint
    {"Введите номера и/или диапазоны страниц,\r\n"
     "разделенные запятыми. Например, 1,3,5-12",
     "Enter page numbers and/or page ranges,\r\n"
     "separated by commas. For example, 1,3,5-12"},
    {"Стиль \"Tesselo 1\"", "\"Tesselo 1\" Style"},                 // Tesselo1Style
    {"Такой файл существует.", "Such File Exists."},                // FileExists
    {"Ширина реза", "Kerf Width"},                                  // KerfWidth
    {"Отменить", "Cancel"},                                         // Revert
    {"Сохранить промаркированные остатки", "Save Marked Offcuts"},  // SaveMarkedOffcuts
    {"Основные функции", "Main Actions"},                           // MainActions
    // DeleteSavedOffcuts
    {"Удалить все сохраненные остатки в этом раскрое ", "Delete All Saved Offcuts of this Layout"},
    {"Сохраненные остатки в этом раскрое", "Saved Offсuts of this Layout"},              // SavedOffcuts
    {"Изменить тему оформления", "Open Skin"},                                           // OpenSkin
    {"Увеличить кол-во деталей", "Parts Multiplier"},                                    // PartsMultiplier
    {"Во сколько раз ?", "Quantity"},                                                    // MultiplierFactor
    {"№ заказа", "Order No"},                                                            // OrderNo
    {"Печать ярлыков", "Print Labels"},                                                  // PrintLabels
    {"Выбор принтера", "Print Setup"},                                                   // PrinterChoice
    {"Список для поля \"Заметки\" деталей", "List of frequently used notes for parts"},  // NoteListTitle
    {"S остатков /\rS размещ. деталей", "S rest /\rS placed parts"},                     // OffcutToPlacedRatio
    {"S размещ. деталей /\rS размещ. листов", "S placed parts /\rS placed sheets"},      // PlacedPartsToSheetsRatio
    {"Заказчик", "Customer"},                                                            // Customer
    {"№ заказа", "Order No"},                                                            // OrderNo2
    {"Дата отгрузки", "Shipping Date"},                                                  // ShippingDate
    {"Формула", "Formula"},                                                              // Formula
    {"Наименование Вашей организации", "Name of the Company "},                          // CompanyName
    {"Размещены детали", "Parts Allocated"},                                             // PartsAllocated
    {"Площадь пакета", "Area of Glass Unit"},                                            // GlassUnitArea
    {"Общая площадь", "Total Area"},                                                     // TotalArea
    {"Итого", "Summary"},                                                                // Summary
    {"Стеклопакет (формула)", "Glass Unit (Formula)"},                                   // GlassUnitFormula
    {"Формула /заметки/", "Formula /Notes/"},                                            // FormulaNotes
    // SheetDimensionError
    {"Ошибка в задании размеров и количестве материала", "Error in Dimensioning and Quantity of Materials"},
    {"Tesselo 3 стеклопакет", "Tesselo 3 Glass Unit"},                         // Tesselo3GlassUnit
    {"Ширина", "Width"},                                                       // Width
    {"Высота", "Height"},                                                      // Height
    {"Заказчику", "Customer"},                                                 // SortByCustomer
    {"Показать только уникальные листы", "View Unique Diagrams Only"},         // ViewUniqueDiagrams
    {"Показать все листы содержащие детали", "View All Diagrams"},             // ViewAllDiagrams
    {"Режим отображения диаграмм", "Diagrams Viewing Mode"},                   // DiagramsViewingMode
    {"Обрез выделенных", "Trim Selected"},                                     // TrimSelected
    {"листов", "Sheets"},                                                      // TrimSelectedSheets
    {"со всех сторон", "By all sides"},                                        // TrimAllSides
    {"Слева от детали", "Left from Part"},                                     // BandLeft
    {"Сверху от детали", "Top from Part"},                                     // BandTop
    {"Справа от детали", "Right from Part"},                                   // BandRight
    {"Снизу от детали", "Bottom from Part"},                                   // BandBottom
    {"Подписывать", "Give Name"},                                              // GiveName
    {"Не подписывать", "Not to Give Name"},                                    // NotToGiveName
    {"Подпись остатков", "Name Offcuts"},                                      // NameOffcuts
    {"Печать ярлыков на каждое стекло", "Print Labels on single Glass"},       // LabelsPerGlass
    {"Печать ярлыков на стеклопакеты", "Print Labels on Glass Units"},         // LabelsPerGlassUnit
    {"Ширина рамки", "Width Frames"},                                          // FrameWidth
    {"Высота рамки", "Height Frames"},                                         // FrameHeight
    {"Промаркировать детали", "Mark Parts"},                                   // MarkParts
    {"Толщина рамки", "Frame thickness"},                                      // FrameThickness
    {"2 стекла", "Two Glass"},                                                 // TwoGlass
    {"3 стекла", "Three Glass"},                                               // ThreeGlass
    {"Печать дистанции", "Print Distance"},                                    // PrintDistance
    {"Сформировать файл для автомата раскроя", "Output File for Automation"},  // OutputFileForAutomation
    {"Удалить раскроенные детали", "Remove Cut Out Parts"},                    // RemoveCutOutParts
    {"Файловый менеджер", "File Manager"},                                     // FileManager
    {"Фильтр по дате", "Filter on Date"},                                      // FilterOnDate
    {"Фильтр по маске", "Filter on Mask"},                                     // FilterOnMask
    {"включить / выключить", "ON / OFF"},                                      // FilterOnOff
    {"Установить фильтр", "Set Filter"},                                       // SetFilter
    {"Имя файла / каталога", "Name"},                                          // FileOrFolderName
    {"Размер", "Size"},                                                        // Size2
    {"Дата модификации", "Date"},                                              // ModificationDate
    {"Только файлы спецификаций", "Project Files Only"},                       // ProjectFilesOnly
    {"Только сохраненные файлы раскроев", "Layout Files Only"},                // LayoutFilesOnly
    {"Только файлы печати", "Print Files Only"},                               // PrintFilesOnly
    {"Все файлы Tesselo 3", "All FiLes Tesselo 3"},                            // AllTesselo3Files
    {"Выбор устройства / каталога", "Select device / folder"},                 // SelectDeviceFolder
    {"Копировать", "Copy"},                                                    // Copy
    {"Вырезать", "Cut"},                                                       // Cut
    {"Вставить", "Paste"},                                                     // Paste
    {"Удалить", "Delete"},                                                     // Delete
    {"Новая папка", "New Folder"},                                             // NewFolder
    {"от", "from"},                                                            // DateFrom
    {"до", "to"},                                                              // DateTo
    {"Каталог программы", "Folder Tesselo 3"},                                 // ProgramFolder
    {"Выберите папку", "Select Folder"},                                       // SelectFolder
    {"Открыть / выполнить", "Open / Execute"},                                 // OpenExecute
    {"Обновить", "Refresh"},                                                   // Refresh
    {"Экспорт в файл", "Export into file"},                                    // ExportIntoFile
    {"Приоритет", "Priority"},                                                 // Priority
};
}  // namespace detail

// std::size counts the rows of the array, so a row added without its TextId, or a TextId added
// without its row, stops the build here. The check compares counts only. Two rows swapped, or a
// TextId inserted at a different place than its row, still compiles, and every text from that
// point on is then shown under the wrong id. New entries therefore go into the array and into
// TextId at the same position. Rows with identical texts, such as Tools and Tools2 or ClearTable
// and ClearTable2, are separate entries with separate ids and count separately here.
static_assert(std::size(detail::textTable) == kTextCount, "TextId and the text table must have the same length");

namespace {

// A constexpr function, so the static_assert below can run it while compiling and a failure costs
// nothing at run time. It goes by pointer only. An entry whose string is empty in one language
// still passes, because only a null pointer is rejected.
constexpr bool everyEntryHasBothTexts() {
  // Visits every row of the array in order, including the rows whose texts repeat those of another
  // row; repeated texts are neither merged nor flagged.
  for (const BiText& entry : detail::textTable) {
    // One missing language in any single row makes the whole check false at the first such row.
    // That row then never gets the chance to hand a null pointer to text() for the language it
    // lacks.
    if (entry.ru == nullptr || entry.en == nullptr) return false;
  }
  // Reached only after every row has passed, so true means both pointers are set in all kTextCount
  // rows.
  return true;
}
// Evaluates the check at compile time. A row with a null pointer in either slot fails the build
// instead of surfacing when that text is first asked for.
static_assert(everyEntryHasBothTexts());

}  // namespace

// Takes the pair for `id` from the one-argument text() and selects the string of `language`
// through the pair's in(), returning it as a std::string. This function adds no separator, spacing
// or line break. Some rows hold their own, such as PageOf with a space on each side of its word,
// ReportHeadline with two trailing spaces and PageRangesHint with an embedded "\r\n", so callers
// joining texts get exactly the stored characters around each piece.
std::string text(TextId id, Language language) { return text(id).in(language); }

// Folds any stored language number into the two that are used. 1 stays 1, and every other value
// becomes 2, including 0, negative numbers and numbers above 2. For example 0 gives 2, 2 gives 2,
// 7 gives 2 and -1 gives 2. An unset or damaged setting therefore ends up as 2, the number
// languageNumber gives for every language other than Russian.
int resolveLanguage(int value) { return value == 1 ? 1 : 2; }

// The inverse direction of the stored number. Russian gives 1 and any other Language value gives
// 2, so passing the result through resolveLanguage leaves it unchanged. For example
// languageNumber(Language::Russian) is 1 and resolveLanguage(1) is again 1, while any non-Russian
// language gives 2, which resolveLanguage also keeps.
int languageNumber(Language language) { return language == Language::Russian ? 1 : 2; }

// Takes the setting by reference because it changes the caller's stored value as well as returning
// a Language. After a call, `current` holds only 1 or 2, so anything that later reads or saves the
// same variable sees the folded number and not the original one. For example, a `current` of 0
// becomes 2 and the call returns languageFromNumber(2); a `current` of 1 stays 1 and returns
// languageFromNumber(1).
Language settleCurrentLanguage(int& current) {
  // The folding comes first so that the conversion on the next line is only ever handed 1 or 2,
  // whatever the variable held before the call.
  current = resolveLanguage(current);
  // Converts the number just written back, so the returned Language and the stored number describe
  // the same choice from this point on.
  return languageFromNumber(current);
}

}  // namespace tesselo
