#include "project/material_list.h"

#include <algorithm>
#include <string_view>
#include <system_error>
#include <utility>

#include "project/builtin_pictures.h"
#include "project/jpeg_picture.h"

namespace tesselo {
namespace {

constexpr int kLargeSide = 32;
constexpr int kSmallSide = 16;

// One UTF-16 unit of a file name as the file system compares it: upper case.
// The folder is listed in the order Windows' file system keeps it, names
// upper-cased unit by unit; we fold ASCII, Latin-1 and Cyrillic, the
// letters material names are written in.
char16_t upperUnit(char32_t c) {
  if (c >= U'a' && c <= U'z') return static_cast<char16_t>(c - 0x20);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 0x20);
  if (c == 0xFF) return u'\u0178';
  if (c >= 0x430 && c <= 0x44F) return static_cast<char16_t>(c - 0x20);
  if (c >= 0x450 && c <= 0x45F) return static_cast<char16_t>(c - 0x50);
  return static_cast<char16_t>(c);
}

// The sort key of a UTF-8 file name. A byte that is not valid UTF-8 (Linux
// allows any bytes) becomes a unit of its own in 0xDC80..0xDCFF, so such
// names still sort, after ordinary letters.
std::u16string sortKey(std::string_view name) {
  std::u16string key;
  std::size_t pos = 0;
  while (pos < name.size()) {
    const auto b0 = static_cast<unsigned char>(name[pos]);
    int extra = b0 < 0x80 ? 0 : (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : (b0 & 0xF8) == 0xF0 ? 3 : -1;
    char32_t cp = extra == 0 ? b0 : extra == 1 ? (b0 & 0x1Fu) : extra == 2 ? (b0 & 0x0Fu) : (b0 & 0x07u);
    bool valid = extra >= 0 && pos + static_cast<std::size_t>(extra) < name.size();
    for (int i = 1; valid && i <= extra; ++i) {
      const auto b = static_cast<unsigned char>(name[pos + static_cast<std::size_t>(i)]);
      if ((b & 0xC0) != 0x80) valid = false;
      cp = (cp << 6) | (b & 0x3Fu);
    }
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (valid && (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) valid = false;
    if (!valid) {
      key.push_back(static_cast<char16_t>(0xDC00 + b0));
      ++pos;
      continue;
    }
    pos += static_cast<std::size_t>(extra) + 1;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      key.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      key.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      key.push_back(upperUnit(cp));
    }
  }
  return key;
}

// "*.jpg" as the file system matches it: the name ends in ".jpg" in any case.
bool isJpgFileName(std::string_view name) {
  if (name.size() < 4) return false;
  const std::string_view tail = name.substr(name.size() - 4);
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return std::equal(tail.begin(), tail.end(), std::string_view(".jpg").begin(),
                    [&](char a, char b) { return lower(a) == b; });
}

// The material's name is the file name up to its first full stop, so
// "oak.light.jpg" is "oak": names never show a dot, whatever follows it.
std::string materialName(std::string_view fileName) {
  return std::string(fileName.substr(0, fileName.find('.')));
}

Material pictureFileMaterial(const std::filesystem::path& file, std::string_view fileName) {
  Material material;
  material.name = materialName(fileName);
  material.builtIn = false;
  material.file = file;
  // A file that cannot be read costs only its picture: the material stays,
  // so the numbers of the materials after it do not move.
  if (const std::optional<Image> picture = decodeJpegFile(file)) {
    material.picture32 = scalePicture(*picture, kLargeSide, kLargeSide);
    material.picture16 = scalePicture(*picture, kSmallSide, kSmallSide);
    material.pictureDecoded = true;
  } else {
    material.picture32 = plainPicture(kLargeSide);
    material.picture16 = plainPicture(kSmallSide);
    material.pictureDecoded = false;
  }
  return material;
}

// Drawn once: the pictures never change while the program runs.
const std::vector<Material>& builtInMaterials() {
  static const std::vector<Material> materials = [] {
    std::vector<Material> list;
    const auto& names = MaterialList::builtInNames();
    for (int i = 0; i < MaterialList::builtInCount; ++i) {
      Material material;
      material.name = names[static_cast<std::size_t>(i)];
      material.picture32 = builtInPicture(i, kLargeSide);
      material.picture16 = builtInPicture(i, kSmallSide);
      list.push_back(std::move(material));
    }
    return list;
  }();
  return materials;
}

}  // namespace

const std::vector<std::string>& MaterialList::builtInNames() {
  static const std::vector<std::string> names = {
      "Bkwalnut", "Brett",   "Cherry",  "Cherrywd", "Eichesil", "Eichgepl", "Eurooak",
      "Kiefer",   "Kirschb", "Mahagoni", "Mahogony", "Maple",   "Nussbhl",  "Redoak",
      "Tutash",   "Ashsen",  "Maroon",  "Green",    "Olive",    "Navy",     "Purple",
      "Teal",     "Gray",    "Silver",  "Blue",
  };
  return names;
}

MaterialList::MaterialList() : materials_(builtInMaterials()) {}

MaterialList MaterialList::load(const std::filesystem::path& programFolder) {
  // No program folder means no picture files, not the current directory.
  if (programFolder.empty()) return MaterialList();
  return loadFolders({programFolder / "Materials"});
}

MaterialList MaterialList::loadFolders(const std::vector<std::filesystem::path>& pictureFolders) {
  MaterialList list;
  // Every entry whose name matches, directories included: a directory named
  // "x.jpg" becomes a material without a picture, as the file system lists it.
  struct Found {
    std::u16string key;
    std::string name;
    std::filesystem::path path;
  };
  std::vector<Found> found;
  for (const std::filesystem::path& folder : pictureFolders) {
    if (folder.empty()) continue;
    std::error_code error;
    std::filesystem::directory_iterator entry(folder, error);
    if (error) continue;  // missing or unreadable: nothing from this folder
    for (; entry != std::filesystem::directory_iterator(); entry.increment(error)) {
      if (error) break;
      std::string name = entry->path().filename().string();
      // A name starting with a full stop (".jpg", ".hidden.jpg") would give a
      // material without a name, which no row could tell apart: skipped.
      if (!isJpgFileName(name) || materialName(name).empty()) continue;
      const auto same = std::find_if(found.begin(), found.end(), [&](const Found& f) { return f.name == name; });
      if (same != found.end()) {
        same->path = entry->path();
        continue;
      }
      found.push_back({sortKey(name), std::move(name), entry->path()});
    }
  }
  // Case-insensitive order; names alike but for case follow plain byte
  // order, so the list is the same on every run.
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    if (a.key != b.key) return a.key < b.key;
    return a.name < b.name;
  });
  for (const Found& file : found) list.materials_.push_back(pictureFileMaterial(file.path, file.name));
  return list;
}

}  // namespace tesselo
