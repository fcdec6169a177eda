#pragma once
// The pairs the printed reports choose in place, beside those of the text
// table's in-place list: the version line of every page header, the placed
// cell of the summary's sheet table, the side list's heading of unplaced
// parts and the message of a report that could not be written.

#include "base/bitext.h"

namespace tesselo::inplace {

inline constexpr BiText VersionLine{"Версия 1.48, август, 2008", "version 1.48, August, 2008"};
inline constexpr BiText SheetsSlashOffcuts{"Листы/Остат.", "List/Rest"};
inline constexpr BiText UnplacedHeading{"<u>Неразмещенные</u>", "<u>Unplaced</u>"};
inline constexpr BiText ReportNotSaved{"Не удалось сохранить отчет", "The report could not be saved"};

}  // namespace tesselo::inplace
