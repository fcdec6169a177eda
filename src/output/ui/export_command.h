#pragma once
// "Export into file" of the diagrams page: asks for a file name and writes
// the shown layout there as the export file (*.cex), under the name exactly
// as chosen, then reports the file written or the error.

#include "output/ui/file_writing_command.h"

class ExportCommand : public FileWritingCommand {
 public:
  // The chosen file is written as it is: the dialog asks before it replaces
  // one, and adds no suffix of its own.
  ExportCommand(tesselo::AppSession& session, QWidget* parent) : FileWritingCommand(session, parent, true) {}

  void run() override;
};
