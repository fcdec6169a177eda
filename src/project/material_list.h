#pragma once
// The list of materials known from start-up to exit: the 25 built-in
// materials, then one material per picture file *.jpg in the folder
// "Materials" of the program folder. Its length is materialCount; a
// material's index in it is the Num of the rows that use it.

#include <filesystem>
#include <string>
#include <vector>

#include "project/image.h"

namespace tesselo {

struct Material {
  std::string name;             // initial name (built-in name or file stem)
  Image picture32;              // 32 x 32, grids
  Image picture16;              // 16 x 16, menus and small lists
  bool builtIn = true;
  std::filesystem::path file;   // picture file of a picture-file material
  bool pictureDecoded = true;   // false: the file could not be decoded, plain picture used
};

class MaterialList {
 public:
  static constexpr int builtInCount = 25;

  // The 25 built-in materials only.
  MaterialList();

  // Built-in materials followed by the picture files of `programFolder`/Materials.
  static MaterialList load(const std::filesystem::path& programFolder);
  // Built-in materials followed by the picture files of all `pictureFolders`,
  // sorted together. A file name found in a later folder replaces the same
  // name of an earlier one, so a user's picture overrides an installed one.
  static MaterialList loadFolders(const std::vector<std::filesystem::path>& pictureFolders);

  int count() const { return static_cast<int>(materials_.size()); }
  const Material& at(int index) const { return materials_.at(static_cast<std::size_t>(index)); }
  const std::vector<Material>& materials() const { return materials_; }

  // Built-in names in their order.
  static const std::vector<std::string>& builtInNames();

 private:
  std::vector<Material> materials_;
};

}  // namespace tesselo
