#pragma once
// Every text the user sees, in Russian and in English. The texts live in one
// fixed table of pairs; TextId names each entry and keeps the table's order,
// and the current language picks the column when a text is shown. A few pairs
// are not in the table but chosen in place; they follow it. Then the current
// language rule.

#include <string>

#include "base/bitext.h"

namespace tesselo {

// One name per entry, in table order. Some texts are in the table twice (the
// same pair used by different windows); the later entry's name has a suffix.
enum class TextId : int {
  MenuMain,                    // "Main"
  MenuMaterial,                // "Material"
  SortBy,                      // "Sort by..."
  MenuHelp,                    // "Help"
  PageDataPreparing,           // "Data Preparing"
  PageLayoutDiagrams,          // "Layout Diagrams"
  PageMaterialStorehouse,      // "Material Storehouse"
  PageOptions,                 // "Options"
  Export,                      // "Export"
  Import,                      // "Import"
  Exit,                        // "Exit"
  SelectAll,                   // "Select All"
  ClearTables,                 // "Clear Tables"
  DeleteSelectedRows,          // "Delete Selected Rows"
  SortByMaterial,              // "Material"
  SortByLength,                // "Length(X)"
  SortByHeight,                // "Height(Y)"
  SortByQuantity,              // "Quantity"
  HelpContent,                 // "Content"
  About,                       // "About..."
  RunCalculation,              // "Run Calculation (F9)"
  AddProject,                  // "Add Project"
  SaveProject,                 // "Save Project"
  TotalAreas,                  // "Total Areas"
  TableOfSheets,               // "Table of Sheets"
  TableOfParts,                // "Table of Parts"
  StopCalculation,             // "Stop Calculation"
  Tools,                       // "Tools"
  Welcome,                     // "Welcome"
  NameOfMaterial,              // "Name of Material"
  Tools2,                      // "Tools"
  NameBandType,                // "Name Band Type"
  EdgeBandArrangement,         // "Edge Band Arrangement"
  SortByRotation,              // "Rotation"
  AutoCadParts,                // "AutoCad Parts"
  ClearTable,                  // "Clear Table"
  MoveToStorehouse,            // "Move to Storehouse"
  RemoveCutOutMaterial,        // "Remove Cut Out Material"
  CopyToClipboard,             // "Copy to Clipboard"
  AddFromClipboard,            // "Add from Clipboard"
  Left,                        // "Left"
  Top,                         // "Top"
  Right,                       // "Right"
  Bottom,                      // "Bottom"
  DoNotRotate,                 // "Do Not Rotate"
  Rotate,                      // "Rotate"
  JointRotation,               // "Joint Rotation"
  AddAutoCadPart,              // "Add AutoCad Part"
  ShowAutoCadPart,             // "Show AutoCad Part"
  ClearStorehouseMaterial,     // "Clear Storehouse from This Material"
  Quantity,                    // "Quantity"
  Notes,                       // "Notes"
  Rotation,                    // "Rotation"
  BandType,                    // "Band Type"
  SheetNo,                     // "Sheet No"
  Size,                        // "Size"
  QuantityOfParts,             // "Quantity of Parts: "
  QuantityOfCopies,            // "Quantity of Copies"
  Waste,                       // "Waste"
  MarkedOffcuts,               // "Marked Offcuts: "
  PartNo,                      // "Part No"
  Rotated,                     // "Rotated"
  NotRotated,                  // "Not Rotated"
  PlacedOnSheetNo,             // "Placed on Sheet No"
  Part,                        // "Part"
  CalculationCompleted,        // "Calculation Completed. Time of Calculation - "
  CalculationInterrupted,      // "Calculation Interrupted. Time of Calculation - "
  MainParameters,              // "Main Parameters"
  ExteriorOfProgram,           // "Exterior of Program"
  ChangeNameOfMaterial,        // "Change Name of Material"
  ResultsViewingParameters,    // "Results Viewing Parameters"
  ParametersSaved,             // "Parameters are Saved"
  NoThemes,                    // "No Themes"
  FileNotFound,                // "File not Found"
  InputDataError,              // "Input Data Error"
  FileDestroyed,               // "File is Destroyed"
  MaterialsDoNotCorrespond,    // "Materials in Tables of Sheets and Parts do not Correspond"
  CalculationRunning,          // "Please, wait. Calculation is Running"
  ClearTable2,                 // "Clear Table"
  ProjectAdded,                // "Project is Added"
  FileExistsRewrite,           // "Such File Exists. To Rewrite"
  Project,                     // "Project"
  IsSaved,                     // " is saved"
  MoveMarkedMaterialToSheets,  // "Move Marked Material to the Table of Sheets"
  AutoCadPartLoaded,           // "Part from AutoCAD is Loaded. File: "
  TotalAreaOfSheets,           // "Total Area of Sheets"
  TotalAreaOfParts,            // "Total Area of Parts"
  MaterialMayRunShort,         // "Attention! Initial material can not suffice"
  ClipboardFormatCorrupted,    // "Clipboard format is corrupted"
  NoMaterialAssigned,          // "No material is Assigned"
  NoPartsAssigned,             // "No Parts are Assigned"
  PartDimensionError,          // "Error in Dimensioning and Quantity of Parts"
  Add,                         // "Add"
  Close,                       // "Close"
  TotalAreasOfSheetsAndParts,  // "Total Areas of Sheets and Parts"
  NoInTable,                   // "No in Table"
  Placed,                      // "Placed"
  AllocationOfParts,           // "Allocation of Parts"
  Scale,                       // "Scale(%)"
  PreviousLayouts,             // "Previous Layout  "
  ReportHeadline,              // "Headline  "
  Sheet,                       // "Sheet"
  UnplacedParts,               // "Unplaced Parts"
  Report,                      // "Report"
  Print,                       // "Print"
  CutLines,                    // "Show/Hide Cut Lines"
  StoreOffcuts,                // "Store Offcuts"
  UnmarkAllOffcuts,            // "Unmark All Offcuts"
  SourceMaterialOffcuts,       // "Source Material, Offcuts"
  MoveToTableOfSheets,         // "Move to Table of Sheets"
  QuantityToLoad,              // "Quantity to Load"
  Cancel,                      // "Cancel"
  General,                     // "General"
  Style,                       // "Style"
  NameOfMaterial2,             // "Name of Material"
  NameOfEdgeBand,              // "Name of Edge Band"
  UnitsOfMeasurement,          // "Units of Measurement"
  NumberOfDecimals,            // "Number of Decimals"
  CommonKerfWidth,             // "Kerf Width (common)"
  LevelOfCalculation,          // "Level of Calculation"
  LevelFast,                   // "Fast (Technological)"
  LevelNormal,                 // "Normal"
  LevelPerfect,                // "Perfect"
  LevelLite,                   // "Lite"
  FirstCutDirection,           // "First Cut Direction"
  AnyDirection,                // "Any direction"
  AlongX,                      // "Along X-axis"
  AlongY,                      // "Along Y-axis"
  EdgeBand,                    // "Edge Band"
  ValueOfIndent,               // "Value of Indent"
  ChangeThemes,                // "Change Themes"
  UseIndent,                   // "Use Indent"
  NotToScale,                  // "Parts are Represented not to Scale"
  AutoCadPart,                 // "AutoCad Part"
  AddProject2,                 // "Add Project"
  SaveProjectAs,               // "Save Project as ..."
  LoadAutoCadPart,             // " Add AutoCad Part"
  StopCalculation2,            // "Stop Calculation"
  LayoutResults,               // "Layout"
  PageNo,                      // "Page No "
  QuantityShort,               // "Quantity"
  AreaOfSheet,                 // "Area of Sheet"
  Parts,                       // "Parts"
  FromTextFile,                // "From Text File"
  OpenTextFile,                // "Open Text File"
  SummaryReport,               // "Summary Report"
  TotalAreaOfPlacedParts,      // "Total Area of Placed Parts"
  TotalAreaOfOffcuts,          // "Total Area of Offcuts"
  TotalAreaOfWastes,           // "Total Area of Wastes"
  FromTesselo2Project,         // "From Project Tesselo 2"
  RotationRule,                // "Rotation"
  DiagramViewingParameters,    // "Layout Diagrams"
  TrimLeft,                    // "Left Trim"
  TrimTop,                     // "Top Trim"
  TrimRight,                   // "Right Trim"
  TrimBottom,                  // "Bottom Trim"
  EdgeTrim,                    // "Edge Trim"
  MinimalOffcut,               // "Minimal Offcut"
  LineDimension,               // "Line Dimension"
  Factor,                      // "Factor"
  AreaDimension,               // "Area Dimension"
  ResultUnits,                 // "Units of Measurement of Result"
  Sheets,                      // "Sheets"
  Parts2,                      // "Parts"
  Example,                     // "Example:"
  PartLengthExample,           // "200 mm./1000=0.2 m."
  PartAreaExample,             // "75050 sq.mm./1000000=0.07505 sq.m."
  Length,                      // "Length"
  Offcut,                      // "Offcut"
  Offcuts,                     // "Offcuts"
  SheetLengthExample,          // "2020 mm./1000=2.02 m."
  SheetAreaExample,            // "7534000 sq.mm./1000000=7.534 sq.m."
  CutLength,                   // "Cut Length"
  TotalCutLength,              // "Total Length of Cut Lines"
  UnmarkAllOffcuts2,           // "Unmark All Offcuts"
  MoveAllOffcutsToStorehouse,  // "Move all Offcuts to Material Storehouse"
  PrintPreparing,              // "Wait, printing is preparing"
  TotalAreaOfCutSheets,        // "Total Area of Cut Sheets"
  SaveLayout,                  // "Save Layout"
  OpenLayout,                  // "Open Layout"
  Layout,                      // "Layout"
  Saved,                       // "Saved"
  LayoutOpened,                // "Open Layout"
  PartsLocation,               // "Parts Location"
  TopDown,                     // "Top-Down"
  BottomUp,                    // "Bottom-Up"
  SortByOffcutName,            // "Notes (Name of Offcut)"
  SheetsPartsOffcuts,          // "Sheets, Parts and Offcuts"
  OneDiagramPerPage,           // "1 Layout Diagram per Page"
  TwoDiagramsPerPage,          // "2 Layout Diagrams per Page"
  PrintSetup,                  // "Print Setup"
  PrinterSetup,                // "Printer Setup"
  PageSetup,                   // "Page Setup"
  FontSetup,                   // "Font Setup"
  FirstPage,                   // "First Page"
  NextPage,                    // "Next Page"
  LastPage,                    // "Last Page"
  PreviousPage,                // "Previous Page"
  Page,                        // "Page"
  PageOf,                      // " of "
  PrintLayout,                 // "Print Layout"
  CurrentPage,                 // "Current page"
  Save,                        // "Save"
  Open,                        // "Open"
  Export2,                     // "Export"
  RtfFile,                     // "RTF file"
  HtmlFile,                    // "HTML file"
  ExcelXmlFile,                // "Excel table (XML)"
  ExcelOleFile,                // "Excel table (OLE)"
  SaveReport,                  // "Save Report"
  OpenReport,                  // "Open Report"
  PrintAll,                    // "Print All"
  PrintCurrentPage,            // "Print Current Page"
  WholePage,                   // "Whole Page"
  PageWidth,                   // "Page Width"
  Close2,                      // "Close"
  NumberSign,                  // "No "
  Pages,                       // "Pages"
  AllPages,                    // "All"
  CurrentPageItem,             // "Current page"
  PageNumbers,                 // "Pages: "
  PageRangesHint,              // "Enter page numbers and/or page ranges,\r\nseparated by commas. For example, 1,3,5-12"
  Tesselo1Style,               // "\"Tesselo 1\" Style"
  FileExists,                  // "Such File Exists."
  KerfWidth,                   // "Kerf Width"
  Revert,                      // "Cancel"
  SaveMarkedOffcuts,           // "Save Marked Offcuts"
  MainActions,                 // "Main Actions"
  DeleteSavedOffcuts,          // "Delete All Saved Offcuts of this Layout"
  SavedOffcuts,                // "Saved Offсuts of this Layout"
  OpenSkin,                    // "Open Skin"
  PartsMultiplier,             // "Parts Multiplier"
  MultiplierFactor,            // "Quantity"
  OrderNo,                     // "Order No"
  PrintLabels,                 // "Print Labels"
  PrinterChoice,               // "Print Setup"
  NoteListTitle,               // "List of frequently used notes for parts"
  OffcutToPlacedRatio,         // "S rest /\rS placed parts"
  PlacedPartsToSheetsRatio,    // "S placed parts /\rS placed sheets"
  Customer,                    // "Customer"
  OrderNo2,                    // "Order No"
  ShippingDate,                // "Shipping Date"
  Formula,                     // "Formula"
  CompanyName,                 // "Name of the Company "
  PartsAllocated,              // "Parts Allocated"
  GlassUnitArea,               // "Area of Glass Unit"
  TotalArea,                   // "Total Area"
  Summary,                     // "Summary"
  GlassUnitFormula,            // "Glass Unit (Formula)"
  FormulaNotes,                // "Formula /Notes/"
  SheetDimensionError,         // "Error in Dimensioning and Quantity of Materials"
  Tesselo3GlassUnit,           // "Tesselo 3 Glass Unit"
  Width,                       // "Width"
  Height,                      // "Height"
  SortByCustomer,              // "Customer"
  ViewUniqueDiagrams,          // "View Unique Diagrams Only"
  ViewAllDiagrams,             // "View All Diagrams"
  DiagramsViewingMode,         // "Diagrams Viewing Mode"
  TrimSelected,                // "Trim Selected"
  TrimSelectedSheets,          // "Sheets"
  TrimAllSides,                // "By all sides"
  BandLeft,                    // "Left from Part"
  BandTop,                     // "Top from Part"
  BandRight,                   // "Right from Part"
  BandBottom,                  // "Bottom from Part"
  GiveName,                    // "Give Name"
  NotToGiveName,               // "Not to Give Name"
  NameOffcuts,                 // "Name Offcuts"
  LabelsPerGlass,              // "Print Labels on single Glass"
  LabelsPerGlassUnit,          // "Print Labels on Glass Units"
  FrameWidth,                  // "Width Frames"
  FrameHeight,                 // "Height Frames"
  MarkParts,                   // "Mark Parts"
  FrameThickness,              // "Frame thickness"
  TwoGlass,                    // "Two Glass"
  ThreeGlass,                  // "Three Glass"
  PrintDistance,               // "Print Distance"
  OutputFileForAutomation,     // "Output File for Automation"
  RemoveCutOutParts,           // "Remove Cut Out Parts"
  FileManager,                 // "File Manager"
  FilterOnDate,                // "Filter on Date"
  FilterOnMask,                // "Filter on Mask"
  FilterOnOff,                 // "ON / OFF"
  SetFilter,                   // "Set Filter"
  FileOrFolderName,            // "Name"
  Size2,                       // "Size"
  ModificationDate,            // "Date"
  ProjectFilesOnly,            // "Project Files Only"
  LayoutFilesOnly,             // "Layout Files Only"
  PrintFilesOnly,              // "Print Files Only"
  AllTesselo3Files,            // "All FiLes Tesselo 3"
  SelectDeviceFolder,          // "Select device / folder"
  Copy,                        // "Copy"
  Cut,                         // "Cut"
  Paste,                       // "Paste"
  Delete,                      // "Delete"
  NewFolder,                   // "New Folder"
  DateFrom,                    // "from"
  DateTo,                      // "to"
  ProgramFolder,               // "Folder Tesselo 3"
  SelectFolder,                // "Select Folder"
  OpenExecute,                 // "Open / Execute"
  Refresh,                     // "Refresh"
  ExportIntoFile,              // "Export into file"
  Priority,                    // "Priority"
};

inline constexpr int kTextCount = static_cast<int>(TextId::Priority) + 1;

namespace detail {
// Defined with the texts in text_table.cpp; declared here so that text() and
// the named aliases of other headers are constant expressions.
extern const BiText textTable[kTextCount];
}  // namespace detail

// The entry `id` in both languages.
constexpr const BiText& text(TextId id) { return detail::textTable[static_cast<int>(id)]; }
// The entry `id` in `language` (Unchosen reads as English).
std::string text(TextId id, Language language);

// Pairs that are not in the table: the windows choose them in place.
namespace inplace {
inline constexpr BiText PriceSqM{"Цена за 1 м.кв.", "Price 1 sq.m."};  // the KW column of the material grid
// The third settings entry and its page heading.
inline constexpr BiText ChangeNameAndSetDistance{"Изменение наименования материала и определение дистанции",
                                                 "Change Name of Material and Set Price Distance"};
// The language group of the settings page.
inline constexpr BiText LanguageGroup{"Язык", "Language"};
inline constexpr BiText LanguageEnglish{"Английский", "English"};
inline constexpr BiText LanguageRussian{"Русский", "Russian"};
inline constexpr BiText CopyToClipboardLite{"Копировать в буфер обмена (Lite)", "Copy to Clipboard (Lite)"};
inline constexpr BiText AddFromClipboardLite{"Добавить из буфера обмена (Lite)", "Add from Clipboard (Lite)"};
// The spacer price grid of the settings page.
inline constexpr BiText DistanceName{"Наименование дистанции", "Distance Name"};
inline constexpr BiText PricePerMetre{"Цена 1 п.м.", "Price 1 m"};
inline constexpr BiText PricePerCorner{"Цена 1 уголка", "Price 1 corner"};
inline constexpr BiText DistanceAndCornerPrice{"Стоимость дистанции и уголка", "Price Distance and Corner"};
// The editing menus of the settings grids.
inline constexpr BiText Edit{"Редактирование", "Edit"};
inline constexpr BiText DeleteSelectedRows{"Удалить отмеченные строки", "Delete Selected Rows"};
inline constexpr BiText ClearTable{"Очистить таблицу", "Clear Table"};
// The buttons of the first-start language panel, each in its own language.
inline constexpr const char* SelectEnglish = "Select";
inline constexpr const char* SelectRussian = "Выбрать";
// The saw program settings box of the diagrams page and the hint of its button.
inline constexpr BiText Settings{"Настройки", "Settings"};
inline constexpr BiText InitializationParameters{"Параметры инициализации", "Initialization Parameters"};
// The two switches read the same in both languages.
inline constexpr BiText GenerateG09{"Генерировать G09", "Генерировать G09"};
inline constexpr BiText GenerateM02{"Генерировать M02", "Генерировать M02"};
// The help menu's item that adds the demonstration project of the installation.
inline constexpr BiText OpenExampleProject{"Открыть пример спецификации", "Open example project"};

// The file manager's own messages and prompts. Three of them exist in one
// language only and read the same in both.
inline constexpr BiText NameWithParentFolder{"Имя файла/каталога (Родительский каталог: ",
                                             "Name file/folder (Parent catalog: "};
inline constexpr BiText CopyFileError{"Ошибка копирования файла", "Copy File Error"};
inline constexpr BiText DeleteSelectedQuestion{"Удалить выделенные файлы/каталоги ?", "Delete selected files / folders ?"};
inline constexpr BiText InputFolderName{"Введите имя папки", "Input folder name"};
inline constexpr BiText FolderAlreadyExists{"Папка с таким именем уже существует", "Folder with such name already exists"};
inline constexpr BiText InputNewFolderName{"Введите новое имя папки", "Введите новое имя папки"};
inline constexpr BiText CatalogMoved{"Catalog move", "Catalog move"};
inline constexpr BiText ChooseFolderTitle{"Выберите папку/каталог", "Выберите папку/каталог"};
// The rename command, the refusals and failures the file manager reports
// beyond those above, and the prepared reports it cannot open yet.
inline constexpr BiText RenameFolder{"Переименовать папку", "Rename Folder"};
inline constexpr BiText InvalidFolderName{"Недопустимое имя папки", "Invalid folder name"};
inline constexpr BiText FolderNotCreated{"Не удалось создать папку", "The folder could not be created"};
inline constexpr BiText FolderNotRenamed{"Не удалось переименовать папку", "The folder could not be renamed"};
inline constexpr BiText NotDeleted{"Не удалось удалить:", "Could not be deleted:"};
inline constexpr BiText NeverDeleted{"Корень файловой системы и домашняя папка не удаляются:",
                                     "A file system root or the home folder is never deleted:"};
inline constexpr BiText ClipboardFull{"В буфер взяты только первые 501 файлов", "Only the first 501 files were taken"};
// The sheet diagram's own menu: the same as Alt with the right button.
inline constexpr BiText EmptySheet{"Очистить лист", "Empty Sheet"};
// The close button of a panel that floats over the diagrams.
inline constexpr BiText Close{"Закрыть", "Close"};
// The printed reports: the version line of every page header, the placed
// cell of the summary's sheet table, the side list's heading of unplaced
// parts and the message of a report that could not be written.
inline constexpr BiText VersionLine{"Версия 1.48, август, 2008", "version 1.48, August, 2008"};
inline constexpr BiText SheetsSlashOffcuts{"Листы/Остат.", "List/Rest"};
inline constexpr BiText UnplacedHeading{"<u>Неразмещенные</u>", "<u>Unplaced</u>"};
inline constexpr BiText ReportNotSaved{"Не удалось сохранить отчет", "The report could not be saved"};
// The cost column of the glass-unit list.
inline constexpr BiText Cost{"Стоимость", "Cost"};
// The settings-page switch that adds a barcode to every label.
inline constexpr BiText BarcodeOnLabels{"Штрихкод на ярлыках", "Barcode on labels"};
// The storehouse page's second print command: the list in the preview window.
inline constexpr BiText PreviewStorehouseList{"Просмотр перед печатью", "Print Preview"};
// The fourth level of calculation, its search time, and what the progress row
// shows while it searches.
inline constexpr BiText LevelOptimal{"Оптимальный", "Optimal"};
inline constexpr BiText OptimalTimeLimit{"Время поиска оптимального, с", "Search Time of the Optimal Level, s"};
inline constexpr BiText BestSheetsSoFar{"Лучший результат, листов:", "Best so far, sheets:"};
}  // namespace inplace

// Saving and reading files: why a file could not be written, and a pair of
// files whose last save was cut short. Not in the table either.
namespace file_texts {
inline constexpr BiText ProjectNotSaved{"Не удалось сохранить спецификацию", "The project could not be saved"};
inline constexpr BiText LayoutNotSaved{"Не удалось сохранить раскрой", "The layout could not be saved"};
inline constexpr BiText CannotWrite{"Не удалось записать", "Cannot write"};
// The reasons, after a colon.
inline constexpr BiText DiskFull{"диск заполнен", "the disk is full"};
inline constexpr BiText PermissionDenied{"нет прав на запись", "permission denied"};
inline constexpr BiText ReadOnlyDisk{"диск доступен только для чтения", "the disk is read-only"};
inline constexpr BiText NoSuchFolder{"нет такой папки", "no such folder"};
inline constexpr BiText FileTooLarge{"файл слишком велик", "the file is too large"};
inline constexpr BiText IsAFolder{"это папка", "it is a folder"};
inline constexpr BiText NameTooLong{"слишком длинное имя", "the name is too long"};
inline constexpr BiText InputOutputError{"ошибка ввода-вывода", "input/output error"};
inline constexpr BiText SystemError{"системная ошибка ", "system error "};
// The last save of "plan.spc" was interrupted: "plan.spca" is from that save, "plan.spc" from the save before. Nothing was loaded.
inline constexpr BiText LastSaveOf{"Последнее сохранение ", "The last save of "};
inline constexpr BiText WasInterrupted{" было прервано: ", " was interrupted: "};
inline constexpr BiText FromThatSave{" записан этим сохранением, ", " is from that save, "};
inline constexpr BiText FromSaveBefore{" остался от предыдущего. ", " from the save before. "};
inline constexpr BiText CannotTellWhole{"какой из файлов цел, определить нельзя (журнал ",
                                        "which file is whole cannot be told (journal "};
inline constexpr BiText NothingLoaded{"Ничего не загружено.", "Nothing was loaded."};
}  // namespace file_texts

// The run command's check of a row's material number.
// Row 3 of the part table: material number 300 is outside the material list (0 to 24)
namespace check_texts {
inline constexpr BiText Row{"Строка ", "Row "};
inline constexpr BiText OfSheetTable{" таблицы листов: ", " of the sheet table: "};
inline constexpr BiText OfPartTable{" таблицы деталей: ", " of the part table: "};
inline constexpr BiText MaterialNumber{"номер материала ", "material number "};
inline constexpr BiText OutsideMaterialList{" вне списка материалов (0 - ", " is outside the material list (0 to "};
}  // namespace check_texts

// --- the current language ---
// Kept as a number with the options: 1 Russian, 2 English, 0 not chosen yet.

// The number texts are applied with: 1 stays Russian; 0 (not chosen yet) and
// anything that is not a language number become 2, English.
int resolveLanguage(int value);
// The stored number of `language`: 1 or 2 (Unchosen counts as English).
int languageNumber(Language language);
// Applying the texts: `current` takes its resolved number, which is returned
// as the language now in force.
Language settleCurrentLanguage(int& current);

}  // namespace tesselo
