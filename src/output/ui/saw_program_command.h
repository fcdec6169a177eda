#pragma once
// "Output File for Automation" of the diagrams page: asks for a file name and
// writes one saw program per own sheet layout of the shown layout under that
// name with a number and ".iso" added, then lists the files written or
// reports the error.

#include "output/ui/file_writing_command.h"

class SawProgramCommand : public FileWritingCommand {
 public:
  // The files written are the chosen name with a number and ".iso" added,
  // never the chosen file itself, so the dialog need not ask before replacing
  // it; and it adds no suffix: "glass.iso" gives glass.iso00.iso.
  SawProgramCommand(tesselo::AppSession& session, QWidget* parent) : FileWritingCommand(session, parent, false) {}

  void run() override;
};
