#pragma once
// The few values the program keeps per user outside its data files: the skin
// file, the storehouse rule, the grid column widths and the first-start
// marker. SettingsStore is what the loading and saving code sees;
// IniSettingsStore keeps the values in an INI file that QSettings in INI
// format reads and writes the same way, so the desktop program and the core
// share one file.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tesselo {

namespace settings_keys {
inline constexpr std::string_view skinName = "SkinName";
inline constexpr std::string_view manyMaterial = "ManyMaterial";
// The whole work folder; the options record keeps only what fits its slot.
inline constexpr std::string_view workFolder = "WorkFolder";
// "1" when every label carries a barcode.
inline constexpr std::string_view labelBarcodes = "LabelBarcodes";
// Seconds the optimal level searches.
inline constexpr std::string_view optimalSeconds = "OptimalSeconds";
// Points of the print font; its name is kept in the options record.
inline constexpr std::string_view printFontSize = "PrintFontSize";
// Written once the user has chosen the language at the first start ("Yes").
inline constexpr std::string_view languageChosen = "Lang/Lang";
inline std::string sheetColumnWidth(int column) { return "GMW" + std::to_string(column); }
inline std::string partColumnWidth(int column) { return "GDW" + std::to_string(column); }
}  // namespace settings_keys

// Text values by key. A key with a "/" names a group and a key inside it.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual std::optional<std::string> value(std::string_view key) const = 0;
  bool contains(std::string_view key) const { return value(key).has_value(); }
  virtual void setValue(std::string_view key, std::string_view value) = 0;
  virtual void remove(std::string_view key) = 0;
  // Makes the values permanent; false when they could not be written.
  virtual bool sync() { return true; }
  // How messages name the store.
  virtual std::string location() const { return "Options"; }
};

// Values in memory only: for tests and for the batch tool.
class MemorySettingsStore : public SettingsStore {
 public:
  std::optional<std::string> value(std::string_view key) const override;
  void setValue(std::string_view key, std::string_view value) override;
  void remove(std::string_view key) override;

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

// Values in an INI file: keys without a group in [General], "Lang/Lang" as
// key Lang of [Lang]; values escaped and quoted as QSettings does. Read when
// constructed; written (to a temporary file, then renamed) by sync() and by
// the destructor when something changed.
class IniSettingsStore : public SettingsStore {
 public:
  explicit IniSettingsStore(std::filesystem::path file);
  ~IniSettingsStore() override;
  IniSettingsStore(const IniSettingsStore&) = delete;
  IniSettingsStore& operator=(const IniSettingsStore&) = delete;

  // $XDG_CONFIG_HOME (or ~/.config) /Tesselo3/Options.ini.
  static std::filesystem::path defaultPath();

  const std::filesystem::path& file() const { return file_; }

  std::optional<std::string> value(std::string_view key) const override;
  void setValue(std::string_view key, std::string_view value) override;
  void remove(std::string_view key) override;
  bool sync() override;
  std::string location() const override { return file_.string(); }

  // The INI text of `values` (key -> value, groups as above) and back.
  static std::string toIni(const std::map<std::string, std::string, std::less<>>& values);
  static std::map<std::string, std::string, std::less<>> fromIni(std::string_view text);

 private:
  std::filesystem::path file_;
  std::map<std::string, std::string, std::less<>> values_;
  bool dirty_ = false;
};

}  // namespace tesselo
