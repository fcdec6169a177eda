// The diagrams page's file commands (cutting machine programs, export), the
// box of the program settings and the part allocation window, on a layout
// the engine has just made, with the save dialog and the message boxes
// replaced so that nothing blocks.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../engine/job_builder.h"
#include "app/app_session.h"
#include "base/binary_io.h"
#include "base/text_table.h"
#include "engine/placement_engine.h"
#include "engine/run_control.h"
#include "layout/ui/allocation_window.h"
#include "output/saw_program.h"
#include "output/ui/export_command.h"
#include "output/ui/saw_program_command.h"
#include "output/ui/saw_settings_box.h"
#include "test_session.h"

namespace fs = std::filesystem;
using tesselo::Language;

namespace {

// Records one call to the replaced save dialog: its title, the folder it would open in and its
// filter. The tests check these against what the command asked for.
struct DialogCall {
  QString title;
  QString folder;
  QString filter;
};

// Records one message box the command would have shown, with its icon and its text, so a test can
// read reports without any window blocking.
struct Message {
  QMessageBox::Icon icon;
  QString text;
};

// Each test gets a fresh session in its own temporary folder, with a layout already computed and
// handed back. Every command under test reads from that session.
class LayoutCommandsTest : public testing::Test {
 protected:
  void SetUp() override {
    session_ = makeSession(folder_);
    // The work folder is the test folder, so the save dialogs are asked to open there and
    // filesInFolder sees everything the commands write.
    session_->options.workFolder = folder_.path().string();
    runLayout();
  }

  // Material 0: one sheet that takes all three of its pieces. Material 1: one
  // sheet, one part that fits and one that is larger than the sheet.
  void runLayout() {
    // The first part of material 0 asks for 2 pieces, and the allocation test expects quantity "2"
    // in row 0. The 700 x 700 part of material 1 cannot fit its 600 x 600 sheet.
    tesselo::HistoryEntry job = tesselo::testing::JobBuilder(2)
                                    .sheet(0, 1000, 500)
                                    .part(0, 400, 400, 2)
                                    .part(0, 100, 50)
                                    .sheet(1, 600, 600)
                                    .part(1, 300, 300)
                                    .part(1, 700, 700)
                                    .build();
    // Only the part row whose NC is 2 gets a note; the allocation test expects "4-16-4" in the
    // second row, whose number in the table is 2.
    for (tesselo::PartPiece& d : job.parts[0])
      if (d.NC == 2) d.Note = "4-16-4";
    tesselo::LayoutHistory& history = session_->history;
    // The job becomes the history's next entry, and the engine below lays out that entry.
    history.next() = std::move(job);
    // Holds one zero kerf per material, sized from the material count so that each material index
    // of the job has an entry.
    history.kerfOf.assign(static_cast<std::size_t>(session_->tables.materialCount()), 0.0f);
    tesselo::PlacementEngine engine(history.next(), history.kerfOf, tesselo::EngineSettings{0, 0, 0, 1});
    // If the engine fails, the fatal failure ends runLayout. Google Test then skips the test body
    // because SetUp had a fatal failure.
    ASSERT_TRUE(engine.engineRun());
    // Hands the laid-out job back into the session's tables and history, where the commands and
    // the allocation window read it.
    tesselo::handBack(session_->tables, history, true, "0:00:01");
  }

  // Swaps the command's save dialog and message box for lambdas that log each call into dialogs_
  // and messages_. The dialog answers with saveAnswer_, which stays default-constructed unless a
  // test assigns it; the cancel test never assigns it.
  template <typename Command>
  void inject(Command& command) {
    command.setSaveFileDialog([this](const QString& title, const QString& folder, const QString& filter) {
      dialogs_.push_back({title, folder, filter});
      return saveAnswer_;
    });
    command.setMessageShower([this](QMessageBox::Icon icon, const QString& text) {
      messages_.push_back({icon, text});
    });
  }

  std::string path(const std::string& name) const { return (folder_.path() / name).string(); }
  // Walks the test folder recursively and lists every entry, directories included. The count
  // checks rely on the command writing nothing besides the expected files.
  std::vector<fs::path> filesInFolder() const {
    std::vector<fs::path> files;
    for (const auto& item : fs::recursive_directory_iterator(folder_.path())) files.push_back(item.path());
    return files;
  }

  TestFolder folder_;
  std::unique_ptr<tesselo::AppSession> session_;
  // Parent widget handed to each command; it is never shown.
  QWidget parent_;
  std::vector<DialogCall> dialogs_;
  std::vector<Message> messages_;
  QString saveAnswer_;
};

TEST_F(LayoutCommandsTest, SawProgramsGoUnderTheNameAsTypedAndAreReported) {
  SawProgramCommand command(*session_, &parent_);
  inject(command);
  // The ".iso" the user typed stays part of the name: no suffix is taken off or added.
  saveAnswer_ = QString::fromStdString(path("glass.iso"));
  command.run();

  ASSERT_EQ(dialogs_.size(), 1u);
  EXPECT_EQ(dialogs_[0].title, "Output file");
  EXPECT_EQ(dialogs_[0].folder.toStdString(), folder_.path().string());
  EXPECT_EQ(dialogs_[0].filter, "iso (*.iso)");

  // The typed name is followed by a two-digit number and ".iso", one program each, 00 and 01, for
  // this two-material layout.
  const std::vector<std::string> expected = {path("glass.iso00.iso"), path("glass.iso01.iso")};
  for (const std::string& file : expected) {
    const tesselo::FileContent content = tesselo::readWholeFile(file);
    ASSERT_EQ(content.status, tesselo::FileReadStatus::Ok) << file;
    // Every program must contain an M03 line ending in carriage return and line feed.
    EXPECT_NE(content.bytes.find("M03\r\n"), std::string::npos) << file;
  }
  // The folder holds only the two programs.
  EXPECT_EQ(filesInFolder().size(), expected.size());
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].icon, QMessageBox::Information);
  // The report must match sawProgramsMessage for the same list in English, the language of the
  // session as built.
  EXPECT_EQ(messages_[0].text.toStdString(), tesselo::sawProgramsMessage(expected, Language::English));
  EXPECT_NE(messages_[0].text.indexOf("are successfully create"), -1);
}

TEST_F(LayoutCommandsTest, CancelledSaveDialogsWriteNothing) {
  // The language is set in the tables before the commands exist; the dialog titles below come out
  // in Russian.
  session_->tables.language = Language::Russian;
  SawProgramCommand saw(*session_, &parent_);
  ExportCommand exporter(*session_, &parent_);
  inject(saw);
  inject(exporter);
  // saveAnswer_ is untouched here, and both commands take that answer as a cancel: they write
  // nothing and show no message.
  saw.run();
  exporter.run();

  ASSERT_EQ(dialogs_.size(), 2u);
  EXPECT_EQ(dialogs_[0].title, "Формирование файлов для автомата раскроя");
  EXPECT_EQ(dialogs_[1].title, "Формирование файла экспорта");
  EXPECT_TRUE(filesInFolder().empty());
  EXPECT_TRUE(messages_.empty());
}

TEST_F(LayoutCommandsTest, SawProgramThatCannotBeWrittenIsReportedAndEarlierFilesStay) {
  SawProgramCommand command(*session_, &parent_);
  inject(command);
  // A folder stands where the second program should go.
  fs::create_directory(path("glass01.iso"));
  // Without a suffix the two names are glass00.iso and glass01.iso. The folder blocks only the
  // second, so the first is written before the failure.
  saveAnswer_ = QString::fromStdString(path("glass"));
  command.run();
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].icon, QMessageBox::Critical);
  // The error text ends with a colon, a space and the path that could not be written.
  EXPECT_TRUE(messages_[0].text.endsWith(QString::fromStdString(": " + path("glass01.iso"))))
      << messages_[0].text.toStdString();
  EXPECT_TRUE(fs::is_regular_file(path("glass00.iso")));

  // A folder that does not exist: nothing is written anywhere.
  saveAnswer_ = QString::fromStdString(path("missing/glass"));
  command.run();
  ASSERT_EQ(messages_.size(), 2u);
  EXPECT_EQ(messages_[1].icon, QMessageBox::Critical);
  // The first program's path under the missing folder is named in the message, since the writing
  // stops at that first file.
  EXPECT_NE(messages_[1].text.indexOf(QString::fromStdString(path("missing/glass00.iso"))), -1);
  EXPECT_FALSE(fs::exists(path("missing")));
  // The second dialog opens where the first name was chosen.
  ASSERT_EQ(dialogs_.size(), 2u);
  EXPECT_EQ(dialogs_[1].folder.toStdString(), folder_.path().string());
}

TEST_F(LayoutCommandsTest, ExportGoesUnderTheNameUnchanged) {
  ExportCommand command(*session_, &parent_);
  inject(command);
  saveAnswer_ = QString::fromStdString(path("plan"));
  command.run();

  ASSERT_EQ(dialogs_.size(), 1u);
  EXPECT_EQ(dialogs_[0].title, "Create Export File");
  EXPECT_EQ(dialogs_[0].filter, "cex (*.cex)");
  const tesselo::FileContent content = tesselo::readWholeFile(path("plan"));
  ASSERT_EQ(content.status, tesselo::FileReadStatus::Ok);
  EXPECT_FALSE(content.bytes.empty());
  // No ".cex" is appended to a name typed without it.
  EXPECT_FALSE(fs::exists(path("plan.cex")));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].icon, QMessageBox::Information);
  EXPECT_NE(messages_[0].text.indexOf(QString::fromStdString(path("plan"))), -1);

  saveAnswer_ = QString::fromStdString(path("missing/plan.cex"));
  command.run();
  ASSERT_EQ(messages_.size(), 2u);
  EXPECT_EQ(messages_[1].icon, QMessageBox::Critical);
  EXPECT_NE(messages_[1].text.indexOf(QString::fromStdString(path("missing/plan.cex"))), -1);
  // The failed export does not create the missing folder.
  EXPECT_FALSE(fs::exists(path("missing")));
}

TEST_F(LayoutCommandsTest, SettingsBoxShowsTheOptionsAndOkStoresThem) {
  tesselo::AppOptions& options = session_->options;
  options.genG09 = true;
  options.genM02 = false;
  SawSettingsBox box(*session_);
  EXPECT_EQ(box.windowTitle(), "Settings");
  // The check boxes carry these texts while the title is still the English "Settings".
  EXPECT_EQ(box.g09Box()->text(), "Генерировать G09");
  EXPECT_EQ(box.m02Box()->text(), "Генерировать M02");
  EXPECT_EQ(box.okButton()->objectName(), "bsSkinButton6");
  box.applyLanguage(Language::Russian);
  EXPECT_EQ(box.windowTitle(), "Настройки");

  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  EXPECT_TRUE(box.g09Box()->isChecked());
  EXPECT_FALSE(box.m02Box()->isChecked());

  // Closed without "Ok": the options keep their values, and the box shows
  // them again, whatever was ticked, the next time it opens.
  box.g09Box()->setChecked(false);
  // Cancelling leaves genG09 true although its box was unticked.
  box.reject();
  EXPECT_TRUE(options.genG09);
  options.genM02 = true;
  // Showing the box again reloads the options, so the box now reflects genM02 set to true while
  // the box was hidden.
  box.show();
  EXPECT_TRUE(box.g09Box()->isChecked());
  EXPECT_TRUE(box.m02Box()->isChecked());

  box.g09Box()->setChecked(false);
  // Ok stores both boxes into the options, giving genG09 false and genM02 true, and hides the box.
  QTest::mouseClick(box.okButton(), Qt::LeftButton);
  EXPECT_FALSE(options.genG09);
  EXPECT_TRUE(options.genM02);
  EXPECT_FALSE(box.isVisible());
}

TEST_F(LayoutCommandsTest, AllocationWindowListsEveryPartRow) {
  AllocationWindow window(*session_);
  EXPECT_EQ(window.windowTitle(), "Allocation of Parts");
  QTreeWidget* list = window.list();
  EXPECT_EQ(list->objectName(), "LID");
  EXPECT_FALSE(list->rootIsDecorated());
  const QStringList english = {"Material", "No in Table", "Size", "Quantity", "Placed", "Notes"};
  for (int c = 0; c < english.size(); ++c) EXPECT_EQ(list->headerItem()->text(c), english[c]) << c;

  // Filled twice: the rows are replaced, not added again.
  window.fill(session_->history.shown());
  window.fill(session_->history.shown());
  // Four rows, one per part row: two of material 0, then two of material 1, in that order.
  ASSERT_EQ(list->topLevelItemCount(), 4);
  const QTreeWidgetItem* second = list->topLevelItem(1);
  const std::vector<std::string>& names = session_->tables.materialSelector;
  EXPECT_EQ(second->text(AllocationWindow::MaterialColumn).toStdString(), names[0]);
  EXPECT_EQ(second->text(AllocationWindow::NumberColumn), "2");
  EXPECT_EQ(second->text(AllocationWindow::SizeColumn), "100 x 50");
  EXPECT_EQ(second->text(AllocationWindow::QuantityColumn), "1");
  // The single 100 x 50 piece was placed.
  EXPECT_EQ(second->text(AllocationWindow::PlacedColumn), "1");
  EXPECT_EQ(second->text(AllocationWindow::NotesColumn), "4-16-4");
  EXPECT_EQ(list->topLevelItem(0)->text(AllocationWindow::QuantityColumn), "2");
  // The part larger than its sheet is listed with nothing placed.
  const QTreeWidgetItem* last = list->topLevelItem(3);
  EXPECT_EQ(last->text(AllocationWindow::MaterialColumn).toStdString(), names[1]);
  EXPECT_EQ(last->text(AllocationWindow::SizeColumn), "700 x 700");
  EXPECT_EQ(last->text(AllocationWindow::PlacedColumn), "0");

  // Each row carries the picture of its own material.
  const QImage firstPicture = list->topLevelItem(0)->icon(AllocationWindow::MaterialColumn).pixmap(16, 16).toImage();
  const QImage lastPicture = last->icon(AllocationWindow::MaterialColumn).pixmap(16, 16).toImage();
  ASSERT_FALSE(firstPicture.isNull());
  ASSERT_FALSE(lastPicture.isNull());
  // Row 0's picture is the first entry of the window's image list; the row of the other material
  // shows a different one.
  EXPECT_EQ(firstPicture.convertToFormat(QImage::Format_ARGB32),
            window.imageList()[0].toImage().convertToFormat(QImage::Format_ARGB32));
  EXPECT_NE(firstPicture.convertToFormat(QImage::Format_ARGB32), lastPicture.convertToFormat(QImage::Format_ARGB32));

  window.applyLanguage(Language::Russian);
  EXPECT_EQ(window.windowTitle(), "Размещение деталей");
  const QStringList russian = {"Материал", "№ в таблице", "Размер", "Количество", "Размещено", "Заметки"};
  for (int c = 0; c < russian.size(); ++c) EXPECT_EQ(list->headerItem()->text(c), russian[c]) << c;

  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QTest::mouseClick(window.okButton(), Qt::LeftButton);
  EXPECT_FALSE(window.isVisible());
  // Ok closes the window with the Accepted result.
  EXPECT_EQ(window.result(), QDialog::Accepted);
}

}  // namespace
