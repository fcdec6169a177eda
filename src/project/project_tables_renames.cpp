// The passes that follow a renamed material or customer: the picture file,
// the selectors and the rows that carry the name.

#include <algorithm>
#include <system_error>

#include "base/numbers.h"
#include "base/text_table.h"
#include "project/project_tables.h"

namespace tesselo {
namespace {

constexpr BiText kFileNotMoved{"Не удалось переименовать файл", "The file could not be renamed"};
// A picture material is named after its file up to the first full stop, and
// outer blanks do not survive in file names: such a name would not come back
// at the next start, and every row of the material would be lost with it.
constexpr BiText kNoFullStopInPictureName{"Имя материала с картинкой не может содержать точку и пробелы по краям:",
                                          "A picture material's name can hold no full stop and no outer blanks:"};
constexpr BiText kMaterialNameTaken{"Такое имя уже есть у другого материала:", "Another material has this name:"};

std::string quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

// A material name that can name a picture file in the Materials folder
// without pointing anywhere else.
bool usableAsFileName(const std::string& name) {
  const std::string t = trim(name);
  return !t.empty() && t != "." && t != ".." && name.find_first_of("/\\:*?\"<>|") == std::string::npos &&
         name.find('\0') == std::string::npos;
}

}  // namespace

std::filesystem::path ProjectTables::pictureFileOf(int material) {
  if (pictureFiles_.empty()) {
    for (const Material& m : materials_.materials()) pictureFiles_.push_back(m.file);
  }
  return pictureFiles_.at(static_cast<std::size_t>(material));
}

std::string ProjectTables::movePictureFile(int material, const std::string& oldName, std::string newName) {
  namespace fs = std::filesystem;
  const fs::path folder = materialsFolder();
  // The file keeps its own extension ("Oak.JPG" becomes "Maple.JPG").
  fs::path source = pictureFileOf(material);
  if (source.empty()) source = folder / (oldName + ".jpg");
  const std::string extension = source.extension().string().empty() ? ".jpg" : source.extension().string();
  if (!usableAsFileName(newName)) {
    showMessage(kFileNotMoved, "  " + quoted(source) + " -> \"" + newName + extension + "\"", StatusKind::Error);
    return oldName;
  }
  std::error_code ec;
  fs::path target = folder / (newName + extension);
  if (fs::exists(target, ec)) {
    showMessage(text(TextId::FileExists), "  " + quoted(target), StatusKind::Error);
    // A number keeps the existing file untouched; draw again until the name is free.
    const std::string base = newName;
    for (int attempt = 0; attempt < 1000 && fs::exists(target, ec); ++attempt) {
      newName = base + std::to_string(random_(999));
      target = folder / (newName + extension);
    }
    if (fs::exists(target, ec)) {
      showMessage(kFileNotMoved, "  " + quoted(source), StatusKind::Error);
      return oldName;
    }
  }
  // rename() would replace a file that appeared meanwhile; a hard link does not.
  fs::create_hard_link(source, target, ec);
  if (!ec) {
    fs::remove(source, ec);
  } else if (fs::exists(source) && !fs::exists(target)) {
    ec.clear();
    fs::rename(source, target, ec);
  }
  if (ec || fs::exists(source) || !fs::exists(target)) {
    showMessage(kFileNotMoved, "  " + quoted(source) + " -> " + quoted(target), StatusKind::Error);
    return oldName;
  }
  status_.showStatus(quoted(source) + " -> " + quoted(target), StatusKind::Confirmation, 20);
  pictureFiles_.at(static_cast<std::size_t>(material)) = target;
  return newName;
}

void ProjectTables::materialPosted(Table& t) {
  std::string newName = t.asText(MaterialField::Mat);
  if (materialRowIsNew_) {
    // Filling the list is no rename.
    materialRowIsNew_ = false;
    oldMaterialName_ = newName;
    return;
  }
  if (materialSelector.empty()) return;
  const std::string oldName = oldMaterialName_;
  const int rowNumber = t.recNo() + 1;
  const bool pictureMaterial = rowNumber > MaterialList::builtInCount;
  if (newName != oldName) {
    // A name that would not come back, or that another material has (its
    // rows would load as that material), is refused; the row keeps its name.
    bool taken = std::count(materialSelector.begin(), materialSelector.end(), newName) > 0;
    // A picture file of that name exists: the move below gives the name a number, so it differs.
    std::error_code ec;
    if (taken && pictureMaterial &&
        std::filesystem::exists(materialsFolder() / (newName + pictureFileOf(rowNumber - 1).extension().string()), ec)) {
      taken = false;
    }
    const bool lost = pictureMaterial && (newName.find('.') != std::string::npos || trim(newName) != newName);
    if (taken || lost) {
      t.setValueAt(t.recNo(), MaterialField::Mat, oldName);
      showMessage(lost ? kNoFullStopInPictureName : kMaterialNameTaken, " \"" + newName + "\"", StatusKind::Error);
      return;
    }
  }
  if (pictureMaterial && trim(newName) != trim(oldName)) {
    const std::string finalName = movePictureFile(rowNumber - 1, oldName, newName);
    if (finalName != newName) {
      t.setValueAt(t.recNo(), MaterialField::Mat, finalName);
      newName = t.asText(MaterialField::Mat);
    }
  }

  for (auto& item : materialSelector) {
    if (item == oldName) {
      item = newName;
      break;
    }
  }
  const auto nc = static_cast<std::size_t>(t.asInt(MaterialField::NC) - 1);
  if (nc < materialCaptions.size()) materialCaptions[nc] = newName;

  for (int i = 0; i < sheetTable.rowCount(); ++i) {
    if (sheetTable.displayText(i, SheetField::Name) != oldName) continue;
    sheetTable.setValueAt(i, SheetField::Name, newName);
    sheetTable.setValueAt(i, SheetField::KW, kerfFor(newName));
  }
  for (int i = 0; i < partTable.rowCount(); ++i) {
    if (partTable.displayText(i, PartField::Name) == oldName) partTable.setValueAt(i, PartField::Name, newName);
  }
  oldMaterialName_ = newName;
  listsChanged();
}

void ProjectTables::customerPosted(Table& t) {
  const std::string newName = t.asText(CustomerField::NameE);
  // A new customer renames nobody: the name remembered from an earlier edit
  // belongs to another row.
  if (!customerRowIsNew_ && newName != oldCustomerName_) {
    for (int i = 0; i < partTable.rowCount(); ++i) {
      for (int f : {PartField::NameE, PartField::NameEL, PartField::NameET, PartField::NameER, PartField::NameEB}) {
        if (partTable.displayText(i, f) == oldCustomerName_) partTable.setValueAt(i, f, newName);
      }
    }
  }
  customerRowIsNew_ = false;
  oldCustomerName_ = newName;
  fillCustomerSelectors();
  selectCustomer(0);
  partTable.first();
}

}  // namespace tesselo
