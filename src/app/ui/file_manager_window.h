#pragma once
// The file manager: one folder of the program's files at a time, filtered by
// kind, name mask and date, with copy, cut, paste and delete, new and renamed
// folders, and opening a file by what it holds (a project is added, a layout
// restored on the diagrams page, a prepared report previewed). The listing
// and every file operation are core functions; this window shows their rows
// and asks the user.

#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/file_clipboard.h"
#include "app/file_filter.h"
#include "app/file_row.h"
#include "app/folder_commands.h"
#include "base/bitext.h"
#include "project/questions.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;
class QTreeWidget;

class FileManagerWindow : public QDialog {
  Q_OBJECT

 public:
  // Shows a message to the user (a message box unless replaced).
  using MessageShower = std::function<void(const QString& text)>;
  // Asks for a text: (title, prompt, starting text) -> the answer, nothing when cancelled.
  using TextInput = std::function<std::optional<QString>(const QString& title, const QString& prompt,
                                                         const QString& initial)>;
  // Chooses a folder: (title, starting folder) -> the folder, empty when cancelled.
  using FolderChooser = std::function<QString(const QString& title, const QString& start)>;

  explicit FileManagerWindow(QWidget* parent = nullptr);

  // Opening: both dates today, the mask emptied, all kinds, `workFolder` listed.
  void start(const std::string& workFolder);
  void applyLanguage(tesselo::Language language);

  void setAskYesNo(tesselo::AskYesNo ask) { ask_ = std::move(ask); }
  void setMessageShower(MessageShower show) { showMessage_ = std::move(show); }
  void setTextInput(TextInput input) { inputText_ = std::move(input); }
  void setFolderChooser(FolderChooser chooser) { chooseFolder_ = std::move(chooser); }
  // The home folder that deleting never removes ($HOME unless replaced).
  void setHomeFolder(std::filesystem::path home) { home_ = std::move(home); }

  // The commands, as the toolbar, the buttons and a double click run them.
  void listCurrentFolder();
  void openCurrentRow();
  void copyChosen() { takeChosen(tesselo::ClipboardMode::Copy); }
  void cutChosen() { takeChosen(tesselo::ClipboardMode::Cut); }
  void paste();
  void deleteChosen();
  void newFolder();
  void renameFolder();
  void chooseFolder();

  const std::string& currentFolder() const { return currentFolder_; }
  const std::vector<tesselo::FileRow>& rows() const { return rows_; }
  const tesselo::FileClipboard& clipboard() const { return clipboard_; }
  QTreeWidget* list() const { return list_; }
  QToolBar* toolBar() const { return toolBar_; }
  QAction* copyAction() const { return copy_; }
  QAction* cutAction() const { return cut_; }
  QAction* pasteAction() const { return paste_; }
  QAction* deleteAction() const { return delete_; }
  QAction* newFolderAction() const { return newFolder_; }
  QAction* renameFolderAction() const { return renameFolder_; }
  QAction* chooseFolderAction() const { return chooseFolderAction_; }
  QComboBox* kindSelector() const { return kind_; }
  QCheckBox* dateSwitch() const { return dateOn_; }
  QDateEdit* fromDate() const { return from_; }
  QDateEdit* toDate() const { return to_; }
  QCheckBox* maskSwitch() const { return maskOn_; }
  QLineEdit* maskEdit() const { return mask_; }
  QPushButton* setFilterButton() const { return setFilter_; }
  QPushButton* openButton() const { return open_; }

 signals:
  // A project file to add to the tables; the window has closed.
  void projectChosen(const QString& file);
  // A layout file to restore on the diagrams page; the window has closed.
  void layoutChosen(const QString& file);
  // A prepared report to show in the preview; the window has closed.
  void reportChosen(const QString& file);

 private:
  void buildToolBar();
  void buildFilters();
  tesselo::FileFilter filter() const;
  std::vector<tesselo::FileRow> chosenRows() const;
  const tesselo::FileRow* currentRow() const;
  void takeChosen(tesselo::ClipboardMode mode);
  void showNameTitle();
  void reportFolderResult(tesselo::FolderResult result, const tesselo::BiText& failed, const tesselo::BiText* done);
  QString inLanguage(const tesselo::BiText& text) const;

  tesselo::Language language_ = tesselo::Language::English;
  std::string currentFolder_;
  std::vector<tesselo::FileRow> rows_;
  tesselo::FileClipboard clipboard_;
  std::filesystem::path home_;

  tesselo::AskYesNo ask_;
  MessageShower showMessage_;
  TextInput inputText_;
  FolderChooser chooseFolder_;

  QToolBar* toolBar_ = nullptr;
  QAction* chooseFolderAction_ = nullptr;
  QAction* copy_ = nullptr;
  QAction* cut_ = nullptr;
  QAction* paste_ = nullptr;
  QAction* delete_ = nullptr;
  QAction* newFolder_ = nullptr;
  QAction* renameFolder_ = nullptr;
  QComboBox* kind_ = nullptr;
  QGroupBox* dateBox_ = nullptr;
  QCheckBox* dateOn_ = nullptr;
  QLabel* fromLabel_ = nullptr;
  QDateEdit* from_ = nullptr;
  QLabel* toLabel_ = nullptr;
  QDateEdit* to_ = nullptr;
  QGroupBox* maskBox_ = nullptr;
  QCheckBox* maskOn_ = nullptr;
  QLineEdit* mask_ = nullptr;
  QPushButton* setFilter_ = nullptr;
  QTreeWidget* list_ = nullptr;
  QPushButton* open_ = nullptr;
};
