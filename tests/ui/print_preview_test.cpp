// The preview window and the print commands of the diagrams page, driven by
// real clicks, keys and wheel turns; the printer, the file dialogs and the
// message boxes are replaced so that nothing blocks.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <QFont>
#include <QPageLayout>
#include <QPrinter>

#include "../engine/job_builder.h"
#include "base/binary_io.h"
#include "engine/placement_engine.h"
#include "engine/run_control.h"
#include "layout/ui/diagrams_page.h"
#include "output/report_file.h"
#include "output/ui/page_range_dialog.h"
#include "output/ui/preview_window.h"
#include "output/ui/print_commands.h"
#include "output/ui/report_view.h"
#include "project/table_fields.h"
#include "test_session.h"

using tesselo::Language;

namespace {

// A report of `pages` pages, each with one text naming it.
tesselo::ReportDocument pagesDocument(int pages) {
  // Each page is 794 by 1123 with 10 on every margin and holds one 200 by 20 object; numbering
  // starts at 1, so pagesDocument(10) gives Memo1 to Memo10 with texts "page 1" to "page 10".
  tesselo::ReportDocument doc;
  doc.title = "Test";
  for (int i = 1; i <= pages; ++i) {
    tesselo::ReportPage page;
    page.width = 794;
    page.height = 1123;
    page.marginLeft = page.marginTop = page.marginRight = page.marginBottom = 10;
    tesselo::ReportObject o;
    o.name = "Memo" + std::to_string(i);
    o.w = 200;
    o.h = 20;
    o.text = "page " + std::to_string(i);
    page.objects.push_back(o);
    doc.pages.push_back(page);
  }
  return doc;
}

// Sends one vertical wheel turn to the middle of target through sendEvent, so neither a real
// pointer nor focus is needed; the tests use -120 to move forward through the report and 120 to
// move back.
void wheel(QWidget* target, int delta) {
  const QPointF at(target->width() / 2.0, target->height() / 2.0);
  // The pixel delta is empty, so the window has only the angle delta to go by; the last argument
  // marks the direction as not inverted.
  QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(target, &event);
}

// Each test gets a shown 900 by 700 preview holding ten pages, with print jobs and messages
// collected in the fields below rather than sent to a printer or a box.
class PreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(900, 700);
    window.show();
    // Ten pages leave room to page both ways and to type a range that runs past the end.
    window.setDocument(pagesDocument(10));
    // Each print appends the page numbers it would print, so printed.size() counts print jobs and
    // printed.back() is the latest one.
    window.setPrintSink([this](const tesselo::ReportDocument&, const std::vector<int>& pages) { printed.push_back(pages); });
    window.setMessageSink([this](const QString& text) { messages.push_back(text); });
  }

  // Answers the page-range dialog with `choose`, then Ok.
  void answerWith(std::function<void(PageRangeDialog&)> choose) {
    // The runner takes the place of running the dialog modally: it shows the dialog, lets choose
    // act on it, clicks Ok, and hands back the result the dialog holds after that click.
    window.setDialogRunner([choose](QDialog& dialog) {
      // Relies on the print command passing a PageRangeDialog; static_cast does no check.
      auto& range = static_cast<PageRangeDialog&>(dialog);
      dialog.show();
      // Laid out and active, so that clicks land on the buttons and the field takes the focus.
      QApplication::setActiveWindow(&dialog);
      // A timeout only records a failure, and the answer still goes ahead.
      EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
      choose(range);
      QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
      return dialog.result();
    });
  }

  // Built in English so that status texts and captions can be compared with English strings.
  PreviewWindow window{Language::English};
  std::vector<std::vector<int>> printed;
  std::vector<QString> messages;
};

}  // namespace

TEST_F(PreviewTest, PagingKeepsThePageBoxAndStatusInStep) {
  EXPECT_EQ(window.statusText(), QStringLiteral("Page 1 of 10"));
  QTest::mouseClick(window.button("nextPage"), Qt::LeftButton);
  QTest::mouseClick(window.button("nextPage"), Qt::LeftButton);
  EXPECT_EQ(window.shownPage(), 3);
  EXPECT_EQ(window.pageBox()->value(), 3);
  QTest::mouseClick(window.button("lastPage"), Qt::LeftButton);
  // nextPage on the last page stays there, so the status still reads 10 of 10.
  QTest::mouseClick(window.button("nextPage"), Qt::LeftButton);
  EXPECT_EQ(window.statusText(), QStringLiteral("Page 10 of 10"));
  QTest::mouseClick(window.button("firstPage"), Qt::LeftButton);
  // Likewise previousPage on the first page stays on page 1.
  QTest::mouseClick(window.button("previousPage"), Qt::LeftButton);
  EXPECT_EQ(window.shownPage(), 1);

  // Typing a page number shows it; the box keeps within the report.
  window.pageBox()->selectAll();
  // selectAll first, so that the typed 7 replaces the shown 1 instead of making 17.
  QTest::keyClicks(window.pageBox(), "7");
  EXPECT_EQ(window.shownPage(), 7);
  EXPECT_EQ(window.pageBox()->maximum(), 10);

  // The wheel scrolls the page, and at its end turns to the next one.
  QWidget* viewport = window.findChild<QScrollArea*>(QStringLiteral("previewArea"))->viewport();
  // The loop stops on the first turn that changes the page, so the check sees the page right after
  // 7 rather than wherever 40 turns would lead; the bound ends the loop if the page never turns.
  for (int i = 0; i < 40 && window.shownPage() == 7; ++i) wheel(viewport, -120);
  EXPECT_EQ(window.shownPage(), 8);
  // Runs while the shown page is 8 or later and stops on the first turn that leaves it; 80 turns
  // cap the loop if the page never goes back.
  for (int i = 0; i < 80 && window.shownPage() >= 8; ++i) wheel(viewport, 120);
  EXPECT_EQ(window.shownPage(), 7);
}

TEST_F(PreviewTest, ZoomBoxFollowsTheWholePageCommand) {
  EXPECT_EQ(window.zoomBox()->value(), 100);
  // The step and the upper limit are fixed properties of the box, checked before any command runs.
  EXPECT_EQ(window.zoomBox()->singleStep(), 10);
  EXPECT_EQ(window.zoomBox()->maximum(), 500);
  QTest::mouseClick(window.button("wholePage"), Qt::LeftButton);
  // Whole page picks a zoom from the window size, so only bounds are checked, not an exact value.
  const int whole = window.zoomBox()->value();
  EXPECT_GT(whole, 10);
  EXPECT_LT(whole, 100);  // a 1123-pixel page in a 700-pixel window
  // At that zoom, the whole page fits within the height of the scroll area's viewport.
  EXPECT_LE(window.view()->height(), window.findChild<QScrollArea*>(QStringLiteral("previewArea"))->viewport()->height());
  window.zoomBox()->selectAll();
  QTest::keyClicks(window.zoomBox(), "200");
  // The box counts in percent while the view's zoom is a factor: 200 in the box gives 2.0.
  EXPECT_DOUBLE_EQ(window.view()->zoom(), 2.0);
}

TEST_F(PreviewTest, PrintsAllTheShownPageOrTheTypedPages) {
  // An empty answer presses Ok on the dialog as it opens, on "All", so every one of the ten pages
  // prints.
  answerWith([](PageRangeDialog&) {});
  QTest::mouseClick(window.button("print"), Qt::LeftButton);
  // ASSERT, because printed[0] is read next.
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_EQ(printed[0].size(), 10u);

  // "Current page" after paging with the wheel prints only the shown page.
  QWidget* viewport = window.findChild<QScrollArea*>(QStringLiteral("previewArea"))->viewport();
  for (int i = 0; i < 40 && window.shownPage() == 1; ++i) wheel(viewport, -120);
  ASSERT_EQ(window.shownPage(), 2);
  // A radio button takes clicks on its circle and caption, not on the rest of its row.
  answerWith([](PageRangeDialog& d) {
    // The point lies 6 pixels in from the left edge and halfway down, on the circle.
    QTest::mouseClick(d.currentButton(), Qt::LeftButton, {}, QPoint(6, d.currentButton()->height() / 2));
  });
  QTest::mouseClick(window.button("print"), Qt::LeftButton);
  EXPECT_EQ(printed.back(), std::vector<int>{2});

  // Clicking into the page field chooses "Pages: ".
  answerWith([](PageRangeDialog& d) {
    QTest::mouseClick(d.numbersEdit(), Qt::LeftButton);
    // The range 5-12 runs past the last page and ends at 10, so the list prints 1, 3, then 5 to
    // 10.
    QTest::keyClicks(d.numbersEdit(), "1,3,5-12");
    EXPECT_TRUE(d.numbersButton()->isChecked());
  });
  QTest::mouseClick(window.button("print"), Qt::LeftButton);
  EXPECT_EQ(printed.back(), (std::vector<int>{1, 3, 5, 6, 7, 8, 9, 10}));

  // A list that cannot be read prints everything; the dialog starts on "All" again.
  answerWith([](PageRangeDialog& d) {
    EXPECT_TRUE(d.allButton()->isChecked());
    EXPECT_TRUE(d.numbersEdit()->text().isEmpty());
    QTest::mouseClick(d.numbersEdit(), Qt::LeftButton);
    // The field is clicked first, so "Pages" is the choice when Ok goes; the fallback for a list
    // without numbers is every page, not none.
    QTest::keyClicks(d.numbersEdit(), "first");
  });
  QTest::mouseClick(window.button("print"), Qt::LeftButton);
  EXPECT_EQ(printed.back().size(), 10u);

  // Cancel prints nothing.
  window.setDialogRunner([](QDialog& dialog) {
    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("cancel")), Qt::LeftButton);
    return dialog.result();
  });
  QTest::mouseClick(window.button("print"), Qt::LeftButton);
  // Still four jobs: All, the current page, the typed list and the unreadable list; Cancel added
  // none.
  EXPECT_EQ(printed.size(), 4u);
}

TEST_F(PreviewTest, SavedReportsOpenAgainAndDamagedOnesAreRefused) {
  TestFolder folder;
  // The path lies inside the test's own folder, so nothing outside it is written.
  const QString file = QString::fromStdString((folder.path() / "report.fr3").string());
  window.setSaveFileDialog([&](const QString&, const QString&, const QString& filter) {
    EXPECT_EQ(filter, QStringLiteral("fr3 (*.fr3)"));
    return file;
  });
  QTest::mouseClick(window.button("save"), Qt::LeftButton);
  // An empty message list means the save reported no error.
  ASSERT_TRUE(messages.empty());

  // This window gets no setDocument call, so anything it shows after open can only come from the
  // file.
  PreviewWindow other(Language::English);
  // Both windows push into the same messages vector.
  other.setMessageSink([this](const QString& text) { messages.push_back(text); });
  other.setOpenFileDialog([&](const QString&, const QString&, const QString&) { return file; });
  other.show();
  QTest::mouseClick(other.button("open"), Qt::LeftButton);
  // Comparing whole documents checks that the save and open round trip loses nothing that equality
  // compares.
  EXPECT_EQ(other.document(), window.document());
  EXPECT_EQ(other.statusText(), QStringLiteral("Page 1 of 10"));

  // A file cut short is refused and the shown report stays.
  std::string bytes = tesselo::encodeReportFile(window.document());
  // Keeping only the first half makes the file end before the report does.
  bytes.resize(bytes.size() / 2);
  const QString damaged = QString::fromStdString((folder.path() / "damaged.fr3").string());
  ASSERT_TRUE(tesselo::writeFileAtomically(damaged.toStdString(), bytes));
  // openFile is called directly, without the open dialog.
  other.openFile(damaged);
  // Exactly one message: the save and the first open gave none, so this one comes from the damaged
  // file.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].startsWith(QStringLiteral("File is Destroyed"))) << messages[0].toStdString();
  // Ten pages are still shown, those of the file opened before.
  EXPECT_EQ(other.pageCount(), 10);
}

// A diagrams page over a fresh session, with the preview runner replaced, so every report command
// builds its document into built and no preview window opens.
class PrintCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session = makeSession(folder);
    page = std::make_unique<DiagramsPage>(*session);
    page->resize(1000, 700);
    page->show();
    commands()->setPreviewRunner([this](PreviewWindow& window, const PreviewWindow::Builder& builder) {
      window.prepare(builder);
      // Documents land in built in the order the commands ran, which is what the indexes in the
      // tests count on.
      built.push_back(window.document());
    });
  }

  // Puts a finished layout into the history, so the print commands have something to print: a job
  // of two sheets and one part line is placed by the engine, handed back to the tables and shown
  // on the page.
  void runLayout() {
    tesselo::HistoryEntry job =
        tesselo::testing::JobBuilder(1).sheet(0, 2000, 1000).part(0, 600, 400, 3).sheet(0, 2000, 1000).build();
    tesselo::LayoutHistory& history = session->history;
    history.next() = std::move(job);
    // One zero per material, so every material index the engine looks up has an entry.
    history.kerfOf.assign(static_cast<std::size_t>(session->tables.materialCount()), 0.0f);
    tesselo::PlacementEngine engine(history.next(), history.kerfOf, tesselo::EngineSettings{0, 0, 0, 1});
    // ASSERT here only returns from runLayout; the calling test then goes on to its own checks.
    ASSERT_TRUE(engine.engineRun());
    tesselo::handBack(session->tables, history, true, "0:00:01");
    page->newLayoutShown(QStringLiteral("10:00:00"), true);
  }

  // Looked up by object name on each call; findChild gives null if no such child exists.
  PrintCommands* commands() const { return page->findChild<PrintCommands*>(QStringLiteral("printCommands")); }

  // Members are destroyed in reverse order, so the page goes before the session it holds and the
  // session before its folder.
  TestFolder folder;
  std::unique_ptr<tesselo::AppSession> session;
  std::unique_ptr<DiagramsPage> page;
  std::vector<tesselo::ReportDocument> built;
};

TEST_F(PrintCommandsTest, PrintButtonsFollowTheLayoutAndBuildTheChosenReport) {
  QToolButton* print = page->button("bPrint");
  QToolButton* report = page->button("bReport");
  ASSERT_NE(print, nullptr);
  ASSERT_NE(report, nullptr);
  // With no layout shown yet, both print commands start disabled.
  EXPECT_FALSE(print->isEnabled());
  EXPECT_FALSE(report->isEnabled());

  runLayout();
  ASSERT_TRUE(print->isEnabled());
  // The header typed here comes back later inside the printed layout.
  QTest::keyClicks(page->reportHeader(), "Order 17");
  QTest::mouseClick(report, Qt::LeftButton);
  ASSERT_EQ(built.size(), 1u);
  EXPECT_EQ(built[0].title, "Summary Report");
  // The summary report lays its first page out landscape.
  EXPECT_TRUE(built[0].pages[0].landscape);

  // The style command is remembered for the print button.
  commands()->styleItem(3)->trigger();
  // Triggering a style stores its number in the session options and checks that item.
  EXPECT_EQ(session->options.printStyle, 3);
  EXPECT_TRUE(commands()->styleItem(3)->isChecked());
  QTest::mouseClick(print, Qt::LeftButton);
  ASSERT_EQ(built.size(), 3u);
  EXPECT_EQ(built[2].title, "Layout");
  EXPECT_EQ(built[2].pages[0].marginLeft, 5);
  // The third object of the layout's first page carries the header typed earlier.
  EXPECT_EQ(built[2].pages[0].objects[2].text, "Order 17");
}

TEST_F(PrintCommandsTest, LabelAndSpacerButtonsPrintTheirKindsAndTheMenuSetsUpThePage) {
  QToolButton* labels = page->button("bPL1");
  QToolButton* spacers = page->button("BPL");
  ASSERT_NE(labels, nullptr);
  ASSERT_NE(spacers, nullptr);
  EXPECT_FALSE(labels->isEnabled());
  runLayout();
  ASSERT_TRUE(labels->isEnabled());
  ASSERT_TRUE(spacers->isEnabled());
  // One glass unit of three in the part table.
  tesselo::Table& parts = session->tables.partTable;
  ASSERT_TRUE(parts.append());
  parts.setValue(tesselo::PartField::Note, std::string("4-16-4"));
  parts.setValue(tesselo::PartField::X, 600.0);
  parts.setValue(tesselo::PartField::Y, 400.0);
  parts.setValue(tesselo::PartField::Q, std::int64_t{3});
  parts.post();
  // Counts the objects on all pages that measure exactly 340 by 64 and have a frame; these are the
  // label boxes.
  auto framedLabels = [](const tesselo::ReportDocument& doc) {
    int n = 0;
    for (const auto& p : doc.pages) {
      for (const auto& o : p.objects) n += o.w == 340 && o.h == 64 && o.frame.any() ? 1 : 0;
    }
    return n;
  };

  // Style 3 is set straight in the options, so the check that follows shows that the label command
  // switched it to 1.
  session->options.printStyle = 3;
  QTest::mouseClick(labels, Qt::LeftButton);  // per pane at first: the pane list, then a label per placed pane
  ASSERT_EQ(built.size(), 1u);
  EXPECT_EQ(built[0].title, "Print Labels");
  EXPECT_FALSE(built[0].pages[0].landscape);
  // One label per pane, for the three panes of the part line.
  EXPECT_EQ(framedLabels(built[0]), 3);
  EXPECT_EQ(session->options.printStyle, 1);
  EXPECT_TRUE(commands()->styleItem(1)->isChecked());

  // The menu item is found by object name, not by caption, so the lookup does not depend on the
  // language.
  QAction* perUnit = commands()->labelMenu()->findChild<QAction*>(QStringLiteral("labelsPerUnit"));
  ASSERT_NE(perUnit, nullptr);
  EXPECT_EQ(perUnit->text(), "Print Labels on Glass Units");
  perUnit->trigger();
  QTest::mouseClick(labels, Qt::LeftButton);  // the kind is remembered
  ASSERT_EQ(built.size(), 3u);
  EXPECT_TRUE(commands()->labelsPerUnit());
  // Per unit, the single unit of three also gives three framed labels.
  EXPECT_EQ(framedLabels(built[2]), 3);

  QTest::mouseClick(spacers, Qt::LeftButton);
  ASSERT_EQ(built.size(), 4u);
  EXPECT_EQ(built[3].title, "Print Distance");
  int frameColumns = 0;
  for (const auto& o : built[3].pages[0].objects) frameColumns += o.text == "Width Frames" ? 1 : 0;
  // The spacer report's first page has exactly one "Width Frames" column.
  EXPECT_EQ(frameColumns, 1);

  // Page and font setup from the print menu feed the report options.
  commands()->setPageSetupDialog([](QPrinter& printer) {
    printer.setPageOrientation(QPageLayout::Landscape);
    return true;
  });
  commands()->setFontDialog([](QFont& font) {
    font.setFamily(QStringLiteral("Liberation Serif"));
    return true;
  });
  EXPECT_EQ(commands()->pageSetupItem()->text(), "Page Setup");
  EXPECT_EQ(commands()->fontSetupItem()->text(), "Font Setup");
  commands()->pageSetupItem()->trigger();
  commands()->fontSetupItem()->trigger();
  EXPECT_EQ(session->options.orientation, tesselo::PageOrientation::Landscape);
  EXPECT_EQ(session->options.printFont, "Liberation Serif");
  // Switching language retranslates the existing menu items in place.
  commands()->applyLanguage(Language::Russian);
  EXPECT_EQ(commands()->pageSetupItem()->text(), "Настройка параметров страницы");
  EXPECT_EQ(commands()->fontSetupItem()->text(), "Настройка шрифта печати");
}
