#pragma once
// Where the program finds what came with it and keeps what it writes.
// Run from its build folder, everything lives in the executable's folder, as
// it always did. Installed (the executable in <prefix>/bin beside
// <prefix>/share/tesselo3), the application data files and the user's own
// material pictures live in the user's data folder, $XDG_DATA_HOME/Tesselo3,
// and the pictures, examples and user guide of the installation are read
// from <prefix>/share/tesselo3.

#include <filesystem>
#include <string>
#include <vector>

#include "base/bitext.h"

namespace tesselo {

// The executable's folder; the current folder when it cannot be told.
std::filesystem::path programFolder();

struct ProgramFolders {
  std::filesystem::path data;    // application data files; the user's pictures in its "Materials"
  std::filesystem::path shared;  // what came with the program: "Materials", "examples", "guide"
  bool installed = false;

  // The folders material pictures are read from, the installation's first;
  // a picture of the user's with the same file name takes the place of the installed one.
  std::vector<std::filesystem::path> pictureFolders() const;
  // Where new and renamed pictures of the user belong.
  std::filesystem::path userPictureFolder() const { return data / "Materials"; }
  std::filesystem::path exampleProject() const { return shared / "examples" / "demo.spc"; }
  // The start page of the user guide in `language` (Unchosen reads as English).
  std::filesystem::path guidePage(Language language) const;
};

// The folders of a program whose executable lies in `executableFolder`.
// `dataHome` and `home` are $XDG_DATA_HOME and $HOME ("" when unset).
ProgramFolders locateProgramFolders(const std::filesystem::path& executableFolder, const std::string& dataHome,
                                    const std::string& home);
// The same for the running program, from its executable and the environment.
ProgramFolders programFolders();

}  // namespace tesselo
