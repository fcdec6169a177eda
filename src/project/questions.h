#pragma once
// Commands that delete, clear or overwrite ask first; the caller answers
// (a message box in the program, a fixed answer in the batch tool and tests).

#include <functional>
#include <string>

namespace tesselo {

// Gets the question text in the current language; true means Yes.
using AskYesNo = std::function<bool(const std::string& question)>;

}  // namespace tesselo
