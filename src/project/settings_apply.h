#pragma once
// What "Ok" of the settings page does once the page's controls have been
// read into a copy of the options: the copy becomes the options in force
// (within the limits the options keep), the pending edits of the lists on the
// page are posted, every sheet row takes its kerf width again and the status
// panel confirms.

#include "base/bitext.h"
#include "base/text_table.h"
#include "project/app_options.h"
#include "project/project_tables.h"

namespace tesselo {

namespace settings_texts {
inline constexpr const BiText& kParametersSaved = text(TextId::ParametersSaved);
}  // namespace settings_texts

// The page's values as the options keep them: the units name cut to 10
// characters, a negative or non-finite kerf width and other negative lengths
// 0, the decimals 0 to 3, the scaling factors 1 to 1000000 and their
// decimals 0 to 6.
AppOptions settledOptions(AppOptions edited);

// Every sheet row's KW by the kerf rule: the common kerf width when one is
// set, else the kerf of its material's row in materialKerfTable (by name), else 0.
// Returns the rows whose KW changed.
int applyKerfRuleToSheets(ProjectTables& tables);

// The whole of "Ok": the settled `edited` options replace tables.options(),
// pending edits of materialKerfTable, customerTable, spacerTable and noteTable are posted, the kerf rule runs
// over the sheets and "Parameters are Saved" shows with the confirmation icon
// for 20 seconds.
void applySettings(ProjectTables& tables, const AppOptions& edited);

}  // namespace tesselo
