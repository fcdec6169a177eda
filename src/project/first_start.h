#pragma once
// The first start: the language the user picks on the language panel, the
// marker that says it was picked, and the demonstration data that comes with it.

#include <functional>

#include "base/date.h"
#include "base/text_table.h"

namespace tesselo {

class ProjectTables;
class SettingsStore;

// True until the language has been chosen once: the marker is missing.
bool languageChoiceNeeded(const SettingsStore& settings);
// Writes the marker ("Yes"); it never changes afterwards. False when the
// store could not be made permanent (the question then comes again at the
// next start; nothing else is lost).
bool recordLanguageChoice(SettingsStore& settings);

// Random whole number in [0, n).
using RandomBelow = std::function<int(int n)>;

// The demonstration data of the first start, in `language`: five notes and
// five customers ("Notes 1" … / "Customer 1" …) replace those tables, the
// customer selector is refilled, and every part row gets a random customer
// of the selector, a shipping date 1 to 10 days after `today`, an order
// number 1 to 200 and a note ("Note 1" to "Note 6"; in Russian "Примечание 1"
// to "Примечание 7"). The part rows are written without their post rules.
// The notes, customer and part tables end on their first rows.
void seedDemonstrationData(ProjectTables& tables, Language language, const RandomBelow& random, Date today);
// The same with the tables' own clock-seeded generator and today's date.
void seedDemonstrationData(ProjectTables& tables, Language language);

// What pressing a button of the language panel does to the core: the current
// language becomes `chosen` (in the options and for messages), the
// demonstration data is seeded and the marker written. The window applies
// its texts afterwards. Returns what recordLanguageChoice returns.
bool chooseLanguageAtFirstStart(ProjectTables& tables, SettingsStore& settings, Language chosen);

}  // namespace tesselo
