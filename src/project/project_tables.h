#pragma once
// The project in memory: the sheet and part tables and the six application
// lists, with the rules that tie them together (new rows, posting, kerf
// widths, material and customer renames, the storehouse filter), and the
// contents of the selectors that offer their names.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/bitext.h"
#include "base/status_model.h"
#include "project/app_options.h"
#include "project/material_list.h"
#include "project/outline_segment.h"
#include "project/part_defaults.h"
#include "project/table.h"
#include "project/table_fields.h"

namespace tesselo {

class ProjectTables {
 public:
  ProjectTables(const MaterialList& materials, AppOptions& options, StatusModel& status,
                std::filesystem::path programFolder);
  ProjectTables(const ProjectTables&) = delete;
  ProjectTables& operator=(const ProjectTables&) = delete;

  Table sheetTable;     // sheets
  Table partTable;     // parts
  Table materialKerfTable;    // materials with their kerf width (also the price of a square metre)
  Table customerTable;     // customers
  Table noteTable;     // notes
  Table spacerTable;  // spacer prices
  Table storehouseTable;   // material storehouse, filtered by selectedStoreMaterial
  Table savedOffcutTable;    // offcuts saved from the shown layout

  const MaterialList& materials() const { return materials_; }
  int materialCount() const { return materials_.count(); }
  AppOptions& options() { return options_; }
  const std::filesystem::path& programFolder() const { return programFolder_; }
  std::filesystem::path materialsFolder() const { return programFolder_ / "Materials"; }

  OutlineList outlineList;        // outlines of the imported parts, saved with the project
  OutlineList clipboardOutlines;  // outlines of the parts copied last; lives while the program runs

  StatusModel& status() { return status_; }
  // `head` "file". Input Data Error, with the error icon for 20 seconds; returns the text shown.
  std::string showFileProblem(const BiText& head, const std::string& file);
  // Random whole number in [0, n).
  int random(int n) { return random_(n); }
  // A fresh outline number: 1 to 777999111.
  std::int32_t freshOutlineNumber() { return 1 + random_(777999111); }

  std::uint8_t currentMaterial = 0;
  int selectedStoreMaterial = 0;  // -1: no material selected on the storehouse page
  PartDefaults partDefaults;
  Language language = Language::English;  // the language messages are shown in

  // --- what the selectors and lists offer ---
  std::vector<std::string> materialSelector;  // sheet and part material selectors
  std::vector<std::string> materialCaptions;  // material menu items and storehouse material list
  std::vector<std::string> customerSelector;  // customer selector of the part toolbar
  std::vector<std::string> sideSelector;      // the four edge-band side selectors: "-" then the customers
  int customerSelection = -1;
  std::vector<std::string> notePickList;      // pick list of the part grid's NoteG column
  std::function<void()> onListsChanged;       // the widgets refill their selectors

  // Material selectors, menu and storehouse list from materialKerfTable, in row order.
  void fillMaterialSelectors();
  // Customer selector and side selectors from customerTable, in row order.
  void fillCustomerSelectors();
  // Choosing an item of a material selector (or of the material menu, which
  // selects it in both): new rows take this material.
  void chooseMaterial(int index);
  // Choosing a customer in the selector; its text becomes the default customer of new parts.
  void selectCustomer(int index);

  // materialKerfTable with the fresh material list: every material, kerf width 0.
  void fillFreshMaterialTable();

  // --- kerf widths ---
  // The kerf width a sheet of this material gets: the common kerf width when
  // one is set, else the material's own (exact name match), else 0.
  double kerfFor(const std::string& materialName) const;

  // --- commands on the current row or on the marked rows ---
  // Closing a material selector on item `index` (sheet or part table).
  void assignMaterial(Table& table, int index);
  // Closing the customer selector: the part rows get `name` as customer.
  void assignCustomer(const std::string& name);
  // An item of the rotation menu: 0, 1 or 2.
  void setRotation(int value);
  // Runs `change` on every marked row of `table`, or on its current row when
  // none is marked (an empty table gets a new row first), posting each row
  // and bringing the cursor back where it was.
  void forCurrentOrMarked(Table& table, const std::function<void(Table&)>& change);

  // --- storehouse ---
  void selectStoreMaterial(int index);
  void showStorehouse();
  // NC := 1, 2, … over the visible rows.
  static void renumberVisible(Table& table);

  // Random whole number in [0, n) for the file name suffix; replaceable in tests.
  void setRandom(std::function<int(int)> random) { random_ = std::move(random); }

 private:
  void defineHooks();
  void sheetNewRow(Table& t);
  void partNewRow(Table& t);
  void partPosted(Table& t);
  void materialPosted(Table& t);
  void customerPosted(Table& t);
  // Moves the picture file of a renamed picture-file material. Returns the
  // name the material ends with: the new one, the new one with a number when
  // a file of that name exists, or the old one when the file cannot follow.
  std::string movePictureFile(int material, const std::string& oldName, std::string newName);
  // Where the picture file of `material` is now (empty for a built-in one).
  std::filesystem::path pictureFileOf(int material);
  void showMessage(const BiText& text, const std::string& detail, StatusKind kind);
  void listsChanged();

  const MaterialList& materials_;
  AppOptions& options_;
  StatusModel& status_;
  std::filesystem::path programFolder_;
  std::function<int(int)> random_;
  std::vector<std::filesystem::path> pictureFiles_;  // picture files as renames moved them, by material
  std::string oldMaterialName_;
  bool materialRowIsNew_ = false;
  std::string oldCustomerName_;
  bool customerRowIsNew_ = false;
};

}  // namespace tesselo
