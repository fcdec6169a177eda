#pragma once
// The main menu of the main window: page switching, imports, materials, the
// commands on both project tables, the sorts and help. Every item keeps the
// text table entry it shows, so the menu follows the current language.

#include <QKeySequence>
#include <QObject>
#include <functional>
#include <vector>

#include "app/app_session.h"
#include "base/text_table.h"
#include "project/table_commands.h"

class QAction;
class QMainWindow;
class QMenu;

class MainMenu : public QObject {
  Q_OBJECT

 public:
  // `showPage` switches the window to a page by index.
  MainMenu(QMainWindow& window, tesselo::AppSession& session, std::function<void(int)> showPage);

  void applyLanguage(tesselo::Language language);
  // The menus that edit the project are shown on the data, diagrams and
  // storehouse pages and hidden on the settings page.
  void setEditingMenusVisible(bool visible);
  // "Clear Tables" always; "Delete Selected Rows" and the sorts while either
  // project table has rows. Also decided each time the menus open.
  void updateProjectCommands();
  // Rebuilds the material menu from the material captions.
  void refreshMaterials();

  QMenu* materialMenu() const { return material_; }
  QAction* action(tesselo::TextId id) const;
  QMenu* helpMenu() const { return help_; }

 signals:
  // An item of the material menu was chosen.
  void materialChosen(int index);

 private:
  QAction* add(QMenu* menu, tesselo::TextId id, std::function<void()> run, const QKeySequence& key = {});
  QAction* add(QMenu* menu, const tesselo::BiText& text, std::function<void()> run);
  QAction* addAction(QMenu* menu, std::function<void()> run, const QKeySequence& key);
  void importTextFile();
  void importPreviousProject();
  void openHelp();
  void openExampleProject();

  QMainWindow& window_;
  tesselo::AppSession& session_;
  std::function<void(int)> showPage_;
  tesselo::Language language_ = tesselo::Language::English;
  QMenu* main_ = nullptr;
  QMenu* import_ = nullptr;
  QMenu* export_ = nullptr;
  QMenu* material_ = nullptr;
  QMenu* tools_ = nullptr;
  QMenu* sort_ = nullptr;
  QMenu* help_ = nullptr;
  std::vector<std::pair<QAction*, tesselo::TextId>> texted_;
  std::vector<std::pair<QMenu*, tesselo::TextId>> textedMenus_;
  std::vector<std::pair<QAction*, tesselo::BiText>> textedInPlace_;
};
