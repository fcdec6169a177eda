#pragma once
// Batch commands on project data that need no layout:
//   totals  - total sheet and part areas per material, with the shortage warning;
//   dxf     - what importing a drawing as a part gives;
//   import  - a text import, a previous-generation project or spreadsheet rows
//             saved as a project file.

#include <string>
#include <vector>

namespace tesselo::cli {

// Each returns the exit status: 0 done, 2 refused (one line on standard error).
int totalsCommand(const std::vector<std::string>& words);
int dxfCommand(const std::vector<std::string>& words);
int importCommand(const std::vector<std::string>& words);

extern const char* const totalsUsage;
extern const char* const dxfUsage;
extern const char* const importUsage;

}  // namespace tesselo::cli
