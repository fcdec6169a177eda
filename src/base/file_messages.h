#pragma once
// Messages about files: why one could not be written, and a pair of files
// whose last save was cut short.

#include <string>
#include <system_error>

#include "base/bitext.h"
#include "base/pair_save.h"

namespace tesselo {

// The reason for `error`, e.g. "the disk is full" / "диск заполнен".
std::string fileErrorReason(const std::error_code& error, Language language);

// `head` "file": reason — e.g. The project could not be saved "plan.spc": the disk is full
std::string notWrittenMessage(const BiText& head, const std::string& file, const std::error_code& error,
                              Language language);

// Says that the last save of the pair was interrupted and which file is from
// it; for a pair that readPair found Interrupted.
std::string interruptedSaveMessage(const FilePair& pair, const PairContent& content, Language language);

}  // namespace tesselo
