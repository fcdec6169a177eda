/*
 * Builds the file manager dialog: a toolbar of folder and clipboard commands, a row of kind, date
 * and mask filters, the list of the current folder and an Open button. Each listing goes through
 * listCurrentFolder, which rebuilds rows_ from tesselo::listFolder with a filter read from the
 * widgets and then makes one top-level item per row, so item i stands for rows_[i]; chosenRows and
 * currentRow depend on that match. Opening a folder, paste, delete, new and renamed folders and
 * choosing a folder list again, which replaces rows_ and invalidates pointers into it. The ask,
 * message, text and folder callbacks start as Qt dialogs and can be swapped through setters.
 */
#include "app/ui/file_manager_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/file_removal.h"
#include "app/folder_listing.h"
#include "app/ui/ask_box.h"
#include "app/ui/qt_text.h"
#include "base/text_table.h"

namespace fs = std::filesystem;
using tesselo::FileRow;
using tesselo::FileRowType;
using tesselo::TextId;
namespace texts = tesselo::inplace;

namespace {

// Column indexes of the list; ColumnCount is the number of columns and bounds every loop over
// them.
enum Column { ColumnName, ColumnSize, ColumnDate, ColumnCount };

// The wait cursor while a command works on the folder; restored however it ends.
class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  // Not copyable, so each pushed override cursor is matched by exactly one restore.
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// Copies year, month and day one by one into the core Date that FileFilter holds.
tesselo::Date coreDate(const QDate& date) { return tesselo::Date{date.year(), date.month(), date.day()}; }

// fromStdString reads the path's narrow string as UTF-8.
QString qpath(const fs::path& path) { return QString::fromStdString(path.string()); }

QString shortDateTime(std::chrono::system_clock::time_point time) {
  // Fractions of a second are dropped before formatting in the current locale's short
  // date-and-time form.
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
  return QLocale().toString(QDateTime::fromSecsSinceEpoch(seconds), QLocale::ShortFormat);
}

// The kind filter's items, in the order of their numbers.
const tesselo::BiText& kindText(int index) {
  // Index 3 and anything beyond fall to the all-files text; the order has to follow FileKind's
  // numbering, since filter() casts the combo's current index straight to FileKind.
  switch (index) {
    case 0: return tesselo::text(TextId::ProjectFilesOnly);
    case 1: return tesselo::text(TextId::LayoutFilesOnly);
    case 2: return tesselo::text(TextId::PrintFilesOnly);
    default: return tesselo::text(TextId::AllTesselo3Files);
  }
}

}  // namespace

// Puts the default Qt dialogs into the four callbacks before building widgets. Every widget is
// created without text; applyLanguage at the end fills all captions.
FileManagerWindow::FileManagerWindow(QWidget* parent) : QDialog(parent), home_(tesselo::homeFolder()) {
  setObjectName("frmFM");
  resize(820, 560);
  ask_ = askBox(this);
  showMessage_ = [this](const QString& text) { QMessageBox::information(this, QStringLiteral("Tesselo 3"), text); };
  // Cancel gives nullopt while OK on an empty field gives an empty string; newFolder and
  // renameFolder treat both as nothing to do.
  inputText_ = [this](const QString& title, const QString& prompt, const QString& initial) -> std::optional<QString> {
    bool ok = false;
    const QString answer = QInputDialog::getText(this, title, prompt, QLineEdit::Normal, initial, &ok);
    if (!ok) return std::nullopt;
    return answer;
  };
  chooseFolder_ = [this](const QString& title, const QString& start) {
    return QFileDialog::getExistingDirectory(this, title, start);
  };

  auto* layout = new QVBoxLayout(this);
  // buildToolBar creates toolBar_, so it has to run before toolBar_ is added to the layout.
  buildToolBar();
  layout->addWidget(toolBar_);
  buildFilters();
  auto* filters = new QHBoxLayout;
  filters->addWidget(kind_);
  filters->addWidget(dateBox_);
  filters->addWidget(maskBox_);
  filters->addWidget(setFilter_, 0, Qt::AlignBottom);
  filters->addStretch(1);
  layout->addLayout(filters);

  list_ = new QTreeWidget(this);
  list_->setObjectName("fileList");
  list_->setColumnCount(ColumnCount);
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);
  // Several rows may be selected for copy, cut and delete; open and rename use only the current
  // item.
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Sorting stays off because item order must equal rows_ order for the index mapping in
  // chosenRows and currentRow.
  list_->setSortingEnabled(false);
  list_->header()->setSectionResizeMode(ColumnName, QHeaderView::Stretch);
  list_->header()->setStretchLastSection(false);
  list_->setColumnWidth(ColumnSize, 110);
  list_->setColumnWidth(ColumnDate, 150);
  layout->addWidget(list_, 1);
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { openCurrentRow(); });
  // A selection puts the current folder into the name column's header; listCurrentFolder puts the
  // plain title back.
  connect(list_, &QTreeWidget::itemSelectionChanged, this, [this] { showNameTitle(); });

  open_ = new QPushButton(this);
  open_->setObjectName("openButton");
  connect(open_, &QPushButton::clicked, this, [this] { openCurrentRow(); });
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(open_);
  layout->addLayout(bottom);

  // language_ starts as English, so the first captions are English until the owner calls
  // applyLanguage again.
  applyLanguage(language_);
}

void FileManagerWindow::buildToolBar() {
  toolBar_ = new QToolBar(this);
  toolBar_->setObjectName("fileToolBar");
  toolBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  // Makes a toolbar action with a standard style icon and empty text that runs the member function
  // run on this; applyLanguage sets its text and tooltip.
  auto add = [this](const char* name, QStyle::StandardPixmap icon, void (FileManagerWindow::*run)()) {
    QAction* action = toolBar_->addAction(style()->standardIcon(icon), QString(), this, run);
    action->setObjectName(name);
    return action;
  };
  chooseFolderAction_ = add("chooseFolderAction", QStyle::SP_DirOpenIcon, &FileManagerWindow::chooseFolder);
  toolBar_->addSeparator();
  copy_ = add("copyAction", QStyle::SP_FileIcon, &FileManagerWindow::copyChosen);
  cut_ = add("cutAction", QStyle::SP_DialogDiscardButton, &FileManagerWindow::cutChosen);
  paste_ = add("pasteAction", QStyle::SP_DialogSaveButton, &FileManagerWindow::paste);
  delete_ = add("deleteAction", QStyle::SP_TrashIcon, &FileManagerWindow::deleteChosen);
  toolBar_->addSeparator();
  newFolder_ = add("newFolderAction", QStyle::SP_FileDialogNewFolder, &FileManagerWindow::newFolder);
  renameFolder_ = add("renameFolderAction", QStyle::SP_FileDialogDetailedView, &FileManagerWindow::renameFolder);
}

void FileManagerWindow::buildFilters() {
  kind_ = new QComboBox(this);
  kind_->setObjectName("kindSelector");
  // One empty item per kindText index 0 to 3; applyLanguage fills their texts.
  for (int i = 0; i < 4; ++i) kind_->addItem(QString());
  // Set before the connect below, so this first choice lists nothing.
  kind_->setCurrentIndex(static_cast<int>(tesselo::FileKind::All));
  // A new kind lists at once, while date and mask changes wait for the Set filter button.
  connect(kind_, &QComboBox::currentIndexChanged, this, [this] { listCurrentFolder(); });

  dateBox_ = new QGroupBox(this);
  auto* dates = new QHBoxLayout(dateBox_);
  dateOn_ = new QCheckBox(dateBox_);
  dateOn_->setObjectName("dateSwitch");
  fromLabel_ = new QLabel(dateBox_);
  from_ = new QDateEdit(dateBox_);
  from_->setObjectName("fromDate");
  toLabel_ = new QLabel(dateBox_);
  to_ = new QDateEdit(dateBox_);
  to_->setObjectName("toDate");
  for (QDateEdit* edit : {from_, to_}) {
    edit->setCalendarPopup(true);
    // The date edits start disabled to match the unchecked switch; the toggled handler below keeps
    // them in step with it.
    edit->setEnabled(false);
  }
  dates->addWidget(dateOn_);
  dates->addWidget(fromLabel_);
  dates->addWidget(from_);
  dates->addWidget(toLabel_);
  dates->addWidget(to_);
  connect(dateOn_, &QCheckBox::toggled, this, [this](bool on) {
    from_->setEnabled(on);
    to_->setEnabled(on);
  });

  maskBox_ = new QGroupBox(this);
  auto* masks = new QHBoxLayout(maskBox_);
  maskOn_ = new QCheckBox(maskBox_);
  maskOn_->setObjectName("maskSwitch");
  mask_ = new QLineEdit(maskBox_);
  mask_->setObjectName("maskEdit");
  // Disabled to match the unchecked mask switch, which enables it through the connect below.
  mask_->setEnabled(false);
  mask_->setMinimumWidth(140);
  masks->addWidget(maskOn_);
  masks->addWidget(mask_);
  connect(maskOn_, &QCheckBox::toggled, mask_, &QLineEdit::setEnabled);

  setFilter_ = new QPushButton(this);
  setFilter_->setObjectName("setFilterButton");
  connect(setFilter_, &QPushButton::clicked, this, [this] { listCurrentFolder(); });
}

QString FileManagerWindow::inLanguage(const tesselo::BiText& text) const { return qs(text, language_); }

void FileManagerWindow::applyLanguage(tesselo::Language language) {
  language_ = language;
  setWindowTitle(inLanguage(tesselo::text(TextId::FileManager)));
  const std::pair<QAction*, const tesselo::BiText*> actions[] = {
      {chooseFolderAction_, &tesselo::text(TextId::SelectDeviceFolder)},
      {copy_, &tesselo::text(TextId::Copy)},
      {cut_, &tesselo::text(TextId::Cut)},
      {paste_, &tesselo::text(TextId::Paste)},
      {delete_, &tesselo::text(TextId::Delete)},
      {newFolder_, &tesselo::text(TextId::NewFolder)},
      {renameFolder_, &texts::RenameFolder},
  };
  // Each action's tooltip repeats its text in the chosen language.
  for (const auto& [action, text] : actions) {
    action->setText(inLanguage(*text));
    action->setToolTip(inLanguage(*text));
  }
  for (int i = 0; i < kind_->count(); ++i) kind_->setItemText(i, inLanguage(kindText(i)));
  dateBox_->setTitle(inLanguage(tesselo::text(TextId::FilterOnDate)));
  maskBox_->setTitle(inLanguage(tesselo::text(TextId::FilterOnMask)));
  dateOn_->setText(inLanguage(tesselo::text(TextId::FilterOnOff)));
  maskOn_->setText(inLanguage(tesselo::text(TextId::FilterOnOff)));
  fromLabel_->setText(inLanguage(tesselo::text(TextId::DateFrom)));
  toLabel_->setText(inLanguage(tesselo::text(TextId::DateTo)));
  setFilter_->setText(inLanguage(tesselo::text(TextId::SetFilter)));
  open_->setText(inLanguage(tesselo::text(TextId::OpenExecute)));
  list_->setHeaderLabels({inLanguage(tesselo::text(TextId::FileOrFolderName)), inLanguage(tesselo::text(TextId::Size2)),
                          inLanguage(tesselo::text(TextId::ModificationDate))});
  // The folder title is rebuilt in the new language only while something is selected; otherwise
  // the plain header just set stays.
  if (!list_->selectedItems().isEmpty()) showNameTitle();
}

// Resets the dates and the mask without listing. The kind change is signal-blocked so that
// currentIndexChanged does not list as well, and the folder is listed once, at the end. The two
// filter switches keep their states.
void FileManagerWindow::start(const std::string& workFolder) {
  const QDate today = QDate::currentDate();
  from_->setDate(today);
  to_->setDate(today);
  mask_->clear();
  // withSeparator gives the folder the single trailing separator that listFolder expects.
  currentFolder_ = tesselo::withSeparator(workFolder);
  const QSignalBlocker quiet(kind_);
  kind_->setCurrentIndex(static_cast<int>(tesselo::FileKind::All));
  listCurrentFolder();
}

// Reads every filter widget at each listing. The dates and the mask text are passed even while
// their switches are off; only dateOn and maskOn decide whether they apply.
tesselo::FileFilter FileManagerWindow::filter() const {
  tesselo::FileFilter f;
  f.kind = static_cast<tesselo::FileKind>(kind_->currentIndex());
  f.maskOn = maskOn_->isChecked();
  f.mask = mask_->text().toStdString();
  f.dateOn = dateOn_->isChecked();
  f.from = coreDate(from_->date());
  f.to = coreDate(to_->date());
  return f;
}

// Clears the items before replacing rows_, so no item outlives the row it showed. Only the
// listing's rows are used: a missing or unreadable folder shows an empty list.
void FileManagerWindow::listCurrentFolder() {
  const WaitCursor wait;
  list_->clear();
  rows_ = tesselo::listFolder(currentFolder_, filter()).rows;
  const QIcon folderIcon = style()->standardIcon(QStyle::SP_DirIcon);
  // Read-only files are drawn across every column in the palette's disabled text colour.
  const QBrush readOnlyText = palette().brush(QPalette::Disabled, QPalette::Text);
  for (const FileRow& row : rows_) {
    auto* item = new QTreeWidgetItem(list_);
    item->setText(ColumnName, qs(row.caption));
    // Folder rows get an icon, file rows a size and date, and the parent row neither.
    if (row.type == FileRowType::Folder) item->setIcon(ColumnName, folderIcon);
    if (row.type == FileRowType::File) {
      // The size is shown as a plain number, right-aligned, with no unit or grouping.
      item->setText(ColumnSize, QString::number(row.size));
      item->setTextAlignment(ColumnSize, Qt::AlignRight | Qt::AlignVCenter);
      item->setText(ColumnDate, shortDateTime(row.modified));
      if (row.readOnly) {
        for (int column = 0; column < ColumnCount; ++column) item->setForeground(column, readOnlyText);
      }
    }
  }
  // Undoes showNameTitle's folder suffix; clear() removed the selection that suffix belonged to.
  list_->headerItem()->setText(ColumnName, inLanguage(tesselo::text(TextId::FileOrFolderName)));
}

void FileManagerWindow::showNameTitle() {
  if (list_->selectedItems().isEmpty()) return;
  // The header reads the NameWithParentFolder text, then the folder, then ")", e.g. for
  // /home/u/plans/ it ends in "/home/u/plans/)".
  list_->headerItem()->setText(ColumnName,
                               inLanguage(texts::NameWithParentFolder) + qs(currentFolder_) + QStringLiteral(")"));
}

std::vector<FileRow> FileManagerWindow::chosenRows() const {
  std::vector<FileRow> chosen;
  // Walks items and rows in step; bounding by both sizes keeps the index inside rows_ if the
  // counts ever differ. Chosen rows come out in list order, as copies.
  for (int i = 0; i < list_->topLevelItemCount() && i < static_cast<int>(rows_.size()); ++i) {
    if (list_->topLevelItem(i)->isSelected()) chosen.push_back(rows_[static_cast<std::size_t>(i)]);
  }
  return chosen;
}

const FileRow* FileManagerWindow::currentRow() const {
  QTreeWidgetItem* item = list_->currentItem();
  // The current item counts only while it is also selected, so a focused but deselected row opens
  // or renames nothing.
  if (item == nullptr || !item->isSelected()) return nullptr;
  const int index = list_->indexOfTopLevelItem(item);
  if (index < 0 || index >= static_cast<int>(rows_.size())) return nullptr;
  // Points into rows_, which the next listing replaces; callers copy the row before doing anything
  // that lists.
  return &rows_[static_cast<std::size_t>(index)];
}

void FileManagerWindow::openCurrentRow() {
  const FileRow* chosen = currentRow();
  if (chosen == nullptr) return;
  const FileRow row = *chosen;  // listing again replaces the rows
  const WaitCursor wait;
  // Folder and parent rows move into that folder and list it; only file rows go past this switch.
  switch (row.type) {
    case FileRowType::Folder:
    case FileRowType::Parent:
      // The folder row's path gets a trailing separator again, so currentFolder_ keeps the form
      // listFolder needs.
      currentFolder_ = tesselo::withSeparator(row.path.string());
      listCurrentFolder();
      return;
    case FileRowType::File: break;
  }
  const QString file = qpath(row.path);
  // Lower-cased, so e.g. "PLAN.SL3" gives ".sl3" and goes to layoutChosen.
  const std::string extension = tesselo::lowerCaseExtension(row.path);
  // Closed before emitting, so receivers see the window already closed.
  close();
  if (extension == ".fr3") {
    emit reportChosen(file);
  } else if (extension == ".sl3") {
    emit layoutChosen(file);
  } else {
    emit projectChosen(file);
  }
}

void FileManagerWindow::takeChosen(tesselo::ClipboardMode mode) {
  // A false from take is shown with the ClipboardFull text; the chosen rows are offered in list
  // order.
  if (!clipboard_.take(chosenRows(), mode)) showMessage_(inLanguage(texts::ClipboardFull));
}

void FileManagerWindow::paste() {
  tesselo::PasteReport report;
  {
    const WaitCursor wait;
    // ask_ goes to the clipboard for any Yes/No question the paste needs.
    report = clipboard_.pasteInto(fs::path(currentFolder_), ask_, language_);
  }
  for (const tesselo::PastedFile& file : report.files) {
    if (file.outcome == tesselo::PasteOutcome::Failed) {
      // One message per failed file, with that file's source path on its own line.
      showMessage_(inLanguage(texts::CopyFileError) + QStringLiteral("\n") + qpath(file.source));
    }
  }
  // Lists again whenever the report names a file, failed ones included; an empty report leaves the
  // list as it is.
  if (!report.files.empty()) listCurrentFolder();
}

void FileManagerWindow::deleteChosen() {
  const std::vector<FileRow> chosen = chosenRows();
  if (chosen.empty()) return;
  // With no ask callback, or a No answer, nothing is removed.
  if (!ask_ || !ask_(texts::DeleteSelectedQuestion.in(language_))) return;
  tesselo::RemovalReport report;
  {
    const WaitCursor wait;
    report = tesselo::removeRows(chosen, home_);
  }
  // One message per non-empty group: its heading, then one path per line.
  auto tell = [this](const tesselo::BiText& head, const std::vector<fs::path>& paths) {
    if (paths.empty()) return;
    QString text = inLanguage(head);
    for (const fs::path& path : paths) text += QStringLiteral("\n") + qpath(path);
    showMessage_(text);
  };
  tell(texts::NeverDeleted, report.refused);
  tell(texts::NotDeleted, report.failed);
  // Lists again even when nothing was removed.
  listCurrentFolder();
}

void FileManagerWindow::reportFolderResult(tesselo::FolderResult result, const tesselo::BiText& failed,
                                           const tesselo::BiText* done) {
  // One message per result; Done shows done only when the caller gives it, and Failed shows the
  // caller's own failed text. Every value returns inside the switch.
  switch (result) {
    case tesselo::FolderResult::Done:
      if (done != nullptr) showMessage_(inLanguage(*done));
      return;
    case tesselo::FolderResult::AlreadyExists: showMessage_(inLanguage(texts::FolderAlreadyExists)); return;
    case tesselo::FolderResult::InvalidName: showMessage_(inLanguage(texts::InvalidFolderName)); return;
    case tesselo::FolderResult::Failed: showMessage_(inLanguage(failed)); return;
  }
}

void FileManagerWindow::newFolder() {
  const std::optional<QString> name =
      inputText_(inLanguage(tesselo::text(TextId::NewFolder)), inLanguage(texts::InputFolderName), QString());
  // A cancelled dialog or an empty name does nothing.
  if (!name || name->isEmpty()) return;
  const tesselo::FolderResult result = tesselo::createFolder(fs::path(currentFolder_), name->toStdString());
  // Only success lists again; Done then shows no message because done is null here, while every
  // other result shows its text.
  if (result == tesselo::FolderResult::Done) listCurrentFolder();
  reportFolderResult(result, texts::FolderNotCreated, nullptr);
}

void FileManagerWindow::renameFolder() {
  const FileRow* chosen = currentRow();
  // Only a selected folder row qualifies; files and the parent row are ignored.
  if (chosen == nullptr || chosen->type != FileRowType::Folder) return;
  // Copied because the listing below replaces rows_.
  const FileRow row = *chosen;
  // The folder's caption serves as both the dialog title and the starting text.
  const std::optional<QString> name = inputText_(qs(row.caption), inLanguage(texts::InputNewFolderName), qs(row.caption));
  if (!name || name->isEmpty()) return;
  const tesselo::FolderResult result = tesselo::renameFolder(row.path, name->toStdString());
  // Lists whatever the result, and Done reports the CatalogMoved text.
  listCurrentFolder();
  reportFolderResult(result, texts::FolderNotRenamed, &texts::CatalogMoved);
}

void FileManagerWindow::chooseFolder() {
  // The chooser starts at the current folder; an empty answer means cancelled and changes nothing.
  const QString chosen = chooseFolder_(inLanguage(texts::ChooseFolderTitle), qs(currentFolder_));
  if (chosen.isEmpty()) return;
  currentFolder_ = tesselo::withSeparator(chosen.toStdString());
  listCurrentFolder();
}
