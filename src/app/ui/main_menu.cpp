/*
 * Builds the window's menu bar and pairs every action and menu with the text it shows, so
 * applyLanguage can re-title all of them in one pass. Items are created untitled by addAction; the
 * two add overloads record either a TextId looked up in the text table or a BiText held in place.
 * Item callbacks work on the shared AppSession tables, and page items go through the showPage
 * callback the window supplies. The Tools and Sort menus recompute which items are enabled each
 * time they open, and the material menu is rebuilt from the session's captions whenever
 * refreshMaterials runs.
 */
#include "app/ui/main_menu.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QUrl>
#include <filesystem>
#include <system_error>

#include "app/ui/ask_box.h"
#include "app/ui/dialog_folder.h"
#include "app/ui/qt_text.h"
#include "base/program_version.h"
#include "project/project_file.h"
#include "project/previous_import.h"
#include "project/text_import.h"
#include "project/ui/image_convert.h"

namespace {

using tesselo::TextId;

}  // namespace

MainMenu::MainMenu(QMainWindow& window, tesselo::AppSession& session, std::function<void(int)> showPage)
    : QObject(&window), window_(window), session_(session), showPage_(std::move(showPage)) {
  QMenuBar* bar = window.menuBar();
  // Adds an untitled top-level menu and records its TextId; it gets a title only when
  // applyLanguage runs.
  auto menu = [&](TextId id) {
    QMenu* m = bar->addMenu(QString());
    textedMenus_.emplace_back(m, id);
    return m;
  };
  main_ = menu(TextId::MenuMain);
  // The index goes to showPage_ unchanged; addAction makes each of these shortcuts
  // application-wide.
  add(main_, TextId::PageDataPreparing, [this] { showPage_(0); }, QKeySequence(Qt::CTRL | Qt::Key_D));
  add(main_, TextId::PageLayoutDiagrams, [this] { showPage_(1); }, QKeySequence(Qt::CTRL | Qt::Key_L));
  add(main_, TextId::PageMaterialStorehouse, [this] { showPage_(2); }, QKeySequence(Qt::CTRL | Qt::Key_M));
  add(main_, TextId::PageOptions, [this] { showPage_(3); }, QKeySequence(Qt::CTRL | Qt::Key_O));
  main_->addSeparator();
  export_ = main_->addMenu(QString());  // kept hidden: it has no items
  textedMenus_.emplace_back(export_, TextId::Export);
  export_->menuAction()->setVisible(false);
  // Recorded in textedMenus_ directly rather than through menu(), because this submenu hangs off
  // main_, not the bar.
  import_ = main_->addMenu(QString());
  textedMenus_.emplace_back(import_, TextId::Import);
  add(import_, TextId::FromTextFile, [this] { importTextFile(); });
  add(import_, TextId::FromTesselo2Project, [this] { importPreviousProject(); });
  main_->addSeparator();
  add(main_, TextId::Exit, [this] { window_.close(); });

  material_ = menu(TextId::MenuMaterial);
  refreshMaterials();

  tools_ = menu(TextId::Tools);
  add(tools_, TextId::SelectAll, [this] { tesselo::markAllSheetsAndParts(session_.tables); },
      QKeySequence(Qt::CTRL | Qt::Key_A));
  add(tools_, TextId::ClearTables, [this] { tesselo::clearSheetsAndParts(session_.tables, askBox(&window_)); });
  add(tools_, TextId::DeleteSelectedRows,
      [this] { tesselo::deleteMarkedSheetsAndParts(session_.tables, askBox(&window_)); });
  // Recomputed on aboutToShow so the Tools items match the rows the tables hold at the moment the
  // menu opens.
  connect(tools_, &QMenu::aboutToShow, this, [this] { updateProjectCommands(); });

  sort_ = menu(TextId::SortBy);
  using tesselo::BothSort;
  // Each sort gets its own action; the init-capture key = key copies the key, since a structured
  // binding cannot be captured directly before C++20.
  const std::pair<TextId, BothSort> sorts[] = {{TextId::SortByMaterial, BothSort::Material},
                                               {TextId::SortByLength, BothSort::Length},
                                               {TextId::SortByHeight, BothSort::Height},
                                               {TextId::SortByQuantity, BothSort::Quantity}};
  for (const auto& [id, key] : sorts) {
    add(sort_, id, [this, key = key] { tesselo::sortSheetsAndParts(session_.tables, session_.sortFlags, key); });
  }
  connect(sort_, &QMenu::aboutToShow, this, [this] { updateProjectCommands(); });

  help_ = menu(TextId::MenuHelp);
  add(help_, TextId::HelpContent, [this] { openHelp(); }, QKeySequence(Qt::Key_F1));
  // This item takes its words in place as a BiText, so it lands in textedInPlace_ and action()
  // cannot find it.
  add(help_, tesselo::inplace::OpenExampleProject, [this] { openExampleProject(); });
  add(help_, TextId::About, [this] {
    QMessageBox::about(&window_, QStringLiteral("Tesselo 3"),
                       QStringLiteral("Tesselo 3 %1\nCutting optimiser for window glass and insulated glass units")
                           .arg(QString::fromLatin1(tesselo::kProgramVersion)));
  });
}

// The action starts with no text. A non-empty key becomes an application-wide shortcut, active
// while any window of the application is active. The callable is moved into the connected lambda,
// which then owns it.
QAction* MainMenu::addAction(QMenu* menu, std::function<void()> run, const QKeySequence& key) {
  QAction* a = menu->addAction(QString());
  if (!key.isEmpty()) {
    a->setShortcut(key);
    a->setShortcutContext(Qt::ApplicationShortcut);
  }
  connect(a, &QAction::triggered, this, [run = std::move(run)] { run(); });
  return a;
}

QAction* MainMenu::add(QMenu* menu, TextId id, std::function<void()> run, const QKeySequence& key) {
  QAction* a = addAction(menu, std::move(run), key);
  texted_.emplace_back(a, id);
  return a;
}

QAction* MainMenu::add(QMenu* menu, const tesselo::BiText& text, std::function<void()> run) {
  QAction* a = addAction(menu, std::move(run), {});
  textedInPlace_.emplace_back(a, text);
  return a;
}

// Linear search that returns the first action added with that TextId, or nullptr.
// updateProjectCommands dereferences the result, so each id it asks for must have been added
// through the TextId overload of add.
QAction* MainMenu::action(TextId id) const {
  for (const auto& [a, textId] : texted_) {
    if (textId == id) return a;
  }
  return nullptr;
}

// language_ is kept for the file dialog titles and the help page chosen later.
void MainMenu::applyLanguage(tesselo::Language language) {
  language_ = language;
  for (const auto& [a, id] : texted_) a->setText(qs(tesselo::text(id, language)));
  for (const auto& [a, pair] : textedInPlace_) a->setText(qs(pair.in(language)));
  for (const auto& [m, id] : textedMenus_) m->setTitle(qs(tesselo::text(id, language)));
}

// MainDelete's enablement stands for "either table has rows"; clearing has a separate check of its
// own.
void MainMenu::updateProjectCommands() {
  // "Clear Tables" asks whether or not there are rows; deleting and sorting need rows.
  const bool rows = tesselo::commandEnabled(session_.tables, tesselo::TableCommand::MainDelete);
  action(TextId::ClearTables)->setEnabled(tesselo::commandEnabled(session_.tables, tesselo::TableCommand::MainClear));
  action(TextId::DeleteSelectedRows)->setEnabled(rows);
  for (TextId id : {TextId::SortByMaterial, TextId::SortByLength, TextId::SortByHeight, TextId::SortByQuantity}) {
    action(id)->setEnabled(rows);
  }
}

// import_ is a submenu of main_, so only its entry hides; the main and help menus stay visible.
void MainMenu::setEditingMenusVisible(bool visible) {
  for (QMenu* m : {material_, tools_, sort_, import_}) m->menuAction()->setVisible(visible);
}

// clear() removes the old items, and those the menu owns are deleted along with their connections.
void MainMenu::refreshMaterials() {
  material_->clear();
  const auto& captions = session_.tables.materialCaptions;
  for (int i = 0; i < static_cast<int>(captions.size()); ++i) {
    QAction* a = material_->addAction(qs(captions[static_cast<std::size_t>(i)]));
    // Captions beyond the material count get no icon. For example, 5 captions and 3 materials
    // leave items 3 and 4 without a picture.
    if (i < session_.materials.count()) {
      a->setIcon(QIcon(QPixmap::fromImage(toQImage(session_.materials.at(i).picture16))));
    }
    // The index is captured by value. The tables take the choice first, and then the signal lets
    // listeners show it.
    connect(a, &QAction::triggered, this, [this, i] {
      session_.tables.chooseMaterial(i);
      emit materialChosen(i);
    });
  }
}

// An empty path means the dialog was cancelled, so nothing is imported. The filter offers only
// .tc3 files.
void MainMenu::importTextFile() {
  const QString path = QFileDialog::getOpenFileName(&window_, qs(tesselo::text(TextId::OpenTextFile, language_)),
                                                    dialogStartFolder(session_.options.workFolder),
                                                    QStringLiteral("tc3 (*.tc3)"));
  if (!path.isEmpty()) tesselo::importTextFile(session_.tables, path.toStdString());
}

// Same pattern as the text import, for .tes2 files, with the AddProject text as the dialog title.
void MainMenu::importPreviousProject() {
  const QString path =
      QFileDialog::getOpenFileName(&window_, qs(tesselo::text(TextId::AddProject, language_)),
                                   dialogStartFolder(session_.options.workFolder), QStringLiteral("tes2 (*.tes2)"));
  if (!path.isEmpty()) tesselo::importPreviousProject(session_.tables, path.toStdString());
}

void MainMenu::openHelp() {
  // The guide opens in the desktop's browser. A missing guide or browser is
  // no error worth a message: nothing happens.
  const std::filesystem::path page = session_.folders.guidePage(language_);
  // The error_code overload makes a failed check return false instead of throwing.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(page, ec)) return;
  QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(page.string())));
}

void MainMenu::openExampleProject() {
  // Added like any project, so it joins what the tables hold; the status
  // panel says what came in, or that the file is missing.
  const tesselo::AddProjectReport report = tesselo::addProject(session_.tables, session_.folders.exampleProject());
  // Only a project actually added switches to page 0; any other result leaves the current page
  // shown.
  if (report.result == tesselo::AddProjectResult::Added) showPage_(0);
}
