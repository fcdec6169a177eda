// The passes that follow a renamed material or customer: the picture file,
// the selectors and the rows that carry the name.

#include <system_error>

#include "base/numbers.h"
#include "base/text_table.h"
#include "project/project_tables.h"

namespace tesselo {
namespace {

constexpr BiText kFileNotMoved{"Не удалось переименовать файл", "The file could not be renamed"};

std::string quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

// A material name that can name a picture file in the Materials folder
// without pointing anywhere else.
bool usableAsFileName(const std::string& name) {
  const std::string t = trim(name);
  return !t.empty() && t != "." && t != ".." && name.find_first_of("/\\:*?\"<>|") == std::string::npos &&
         name.find('\0') == std::string::npos;
}

}  // namespace

std::string ProjectTables::movePictureFile(const std::string& oldName, std::string newName) {
  namespace fs = std::filesystem;
  const fs::path folder = materialsFolder();
  const fs::path source = folder / (oldName + ".jpg");
  if (!usableAsFileName(newName)) {
    showMessage(kFileNotMoved, "  " + quoted(source) + " -> \"" + newName + ".jpg\"", StatusKind::Error);
    return oldName;
  }
  std::error_code ec;
  fs::path target = folder / (newName + ".jpg");
  if (fs::exists(target, ec)) {
    showMessage(text(TextId::FileExists), "  " + quoted(target), StatusKind::Error);
    // A number keeps the existing file untouched; draw again until the name is free.
    const std::string base = newName;
    for (int attempt = 0; attempt < 1000 && fs::exists(target, ec); ++attempt) {
      newName = base + std::to_string(random_(999));
      target = folder / (newName + ".jpg");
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
  if (rowNumber > MaterialList::builtInCount && trim(newName) != trim(oldName)) {
    const std::string finalName = movePictureFile(oldName, newName);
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
