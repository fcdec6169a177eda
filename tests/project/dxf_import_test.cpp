/*
 * Tests DxfImport against ProjectTables. importDrawing reads a drawing file into a preview and a
 * status message. Only a later addPart appends a part row and a copy of the preview segments to
 * outlineList, under a newly drawn outline number. showCurrentPart reloads the preview from the
 * current part's Fold group and stored path. Each test writes its drawings into its own temporary
 * folder, which the fixture creates before the tables and removes afterwards.
 */
#include "project/dxf_import.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "base/numbers.h"
#include "project/project_tables.h"

namespace tesselo {
namespace {

namespace fs = std::filesystem;

// A drawing of one closed rectangle `w` x `h`, as a CAD program on Windows writes it.
std::string rectangleDrawing(const std::string& w, const std::string& h) {
  // DXF group-code and value lines for a closed (70 = 1) lightweight polyline with 4 vertices:
  // (0,0), (w,0), (w,h) and (0,h). The sizes stay as text so tests can feed exact decimals.
  const std::string lines[] = {"  0", "SECTION", "  2", "ENTITIES", "  0", "LWPOLYLINE", "  8", "0", "100",
                               "AcDbPolyline", " 90", "        4", " 70", "     1", " 43", "0.0",
                               " 10", "0.0", " 20", "0.0", " 10", w, " 20", "0.0", " 10", w, " 20", h,
                               " 10", "0.0", " 20", h, "  0", "ENDSEC", "  0", "EOF"};
  std::string text;
  // Every line ends in CR LF.
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

class DxfImportTest : public ::testing::Test {
 protected:
  DxfImportTest() {
    // The process id and test name keep the folders of parallel runs and of different tests apart.
    // remove_all first clears anything left by an earlier run.
    folder = fs::temp_directory_path() / ("tesselo_dxf_import_" + std::to_string(::getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The tables are created only after the folder exists, since they are given it.
    tables = std::make_unique<ProjectTables>(materials, options, status, folder);
    tables->fillFreshMaterialTable();
    tables->fillMaterialSelectors();
    // Outline numbers 1001, 1002, ...: every drawing gets the next.
    tables->setRandom([this](int) { return 1000 + nextRandom++; });
    importer = std::make_unique<DxfImport>(*tables);
  }
  ~DxfImportTest() override { fs::remove_all(folder); }

  fs::path write(const std::string& name, const std::string& bytes) {
    const fs::path path = folder / name;
    // Binary mode keeps the CR LF line ends exactly as written.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // Imports a rectangle and adds it as a part row.
  void addRectangle(const std::string& w, const std::string& h, const std::string& name = "pane.dxf") {
    ASSERT_TRUE(importer->importDrawing(write(name, rectangleDrawing(w, h))));
    ASSERT_TRUE(importer->addPart());
  }

  int nextRandom = 0;
  fs::path folder;
  MaterialList materials;
  AppOptions options;
  StatusModel status;
  std::unique_ptr<ProjectTables> tables;
  // importer is declared after tables, so it is destroyed first, while the tables it was built
  // from still exist.
  std::unique_ptr<DxfImport> importer;
};

TEST_F(DxfImportTest, ImportShowsTheOutlineAndAddAppendsThePart) {
  tables->currentMaterial = 3;
  // The defaults are set to show which ones the import keeps: zakaz is kept, while nameE is
  // expected to come out empty.
  tables->partDefaults.zakaz = "A-17";
  tables->partDefaults.nameE = "Customer 2";
  // A path longer than the 50 characters the row keeps.
  const std::string name = "a-drawing-with-a-rather-long-name-for-the-pane-of-the-north-window.dxf";
  const fs::path path = write(name, rectangleDrawing("300", "200"));

  ASSERT_TRUE(importer->importDrawing(path));
  EXPECT_EQ(status.text(), "Part from AutoCAD is Loaded. File: \"" + path.string() + "\"");
  EXPECT_EQ(status.kind(), StatusKind::Confirmation);
  EXPECT_TRUE(importer->addVisible());
  EXPECT_EQ(importer->drawingPath(), path.string());
  // The rectangle's preview has 11 segments, and every later size and index check relies on that
  // count.
  ASSERT_EQ(importer->previewSegments().size(), 11u);
  EXPECT_TRUE(tables->partTable.isEmpty()) << "nothing is added before Add";
  EXPECT_TRUE(tables->outlineList.empty());

  ASSERT_TRUE(importer->addPart());
  const Table& d = tables->partTable;
  ASSERT_EQ(d.rowCount(), 1);
  EXPECT_FALSE(d.isEditing());
  EXPECT_EQ(d.asText(PartField::PD), "A");
  EXPECT_EQ(d.asInt(PartField::Fold), 1001);
  // NF keeps only the first 50 characters of the path.
  EXPECT_EQ(d.asText(PartField::NF), path.string().substr(0, 50));
  EXPECT_EQ(d.asText(PartField::NameE), "");
  EXPECT_DOUBLE_EQ(d.asFloat(PartField::X), 300);
  EXPECT_DOUBLE_EQ(d.asFloat(PartField::Y), 200);
  // The new-row rules came first.
  EXPECT_EQ(d.asInt(PartField::Q), 1);
  // Num is 3, taken from currentMaterial.
  EXPECT_EQ(d.asInt(PartField::Num), 3);
  EXPECT_EQ(d.asText(PartField::Name), "Cherrywd");
  EXPECT_EQ(d.asText(PartField::Zakaz), "A-17");
  // The committed segments equal the preview, each tagged with the new number 1001.
  EXPECT_EQ(tables->outlineList, importer->previewSegments());
  for (const auto& s : tables->outlineList) EXPECT_EQ(s.outline, 1001);

  // The same outline is not added a second time.
  EXPECT_FALSE(importer->addVisible());
  EXPECT_FALSE(importer->addPart());
  EXPECT_EQ(d.rowCount(), 1);
  EXPECT_EQ(tables->outlineList.size(), 11u);
}

TEST_F(DxfImportTest, DestroyedDrawingAddsNothing) {
  tables->language = Language::Russian;
  const fs::path path = write("broken.dxf", "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLINE\r\n  0\r\nENDSEC\r\n");
  // A good import fills the preview first, so the checks below show that a failed read clears it.
  addRectangle("300", "200");  // an outline in the preview before
  // The error message follows the selected language, here Russian.
  ASSERT_TRUE(importer->importDrawing(path) == false);
  EXPECT_EQ(status.text(), "Разрушен файл \"" + path.string() + "\"");
  EXPECT_EQ(status.kind(), StatusKind::Error);
  EXPECT_TRUE(importer->previewSegments().empty());
  EXPECT_FALSE(importer->addVisible());
  EXPECT_FALSE(importer->addPart());
  EXPECT_EQ(tables->partTable.rowCount(), 1);
  // The earlier part and its 11 segments are left untouched.
  EXPECT_EQ(tables->outlineList.size(), 11u);

  tables->language = Language::English;
  const fs::path missing = folder / "missing.dxf";
  // A missing file gives the same kind of message, now in English, and sets lastReadStatus to
  // Unreadable.
  EXPECT_FALSE(importer->importDrawing(missing));
  EXPECT_EQ(status.text(), "File is Destroyed \"" + missing.string() + "\"");
  EXPECT_EQ(importer->lastReadStatus(), DxfReadStatus::Unreadable);
}

TEST_F(DxfImportTest, TwoImportsOwnTheirOutlines) {
  addRectangle("300", "200");
  addRectangle("300", "200");
  const Table& d = tables->partTable;
  ASSERT_EQ(d.rowCount(), 2);
  const auto fold0 = Table::toInt(d.rowAt(0).values[PartField::Fold]);
  const auto fold1 = Table::toInt(d.rowAt(1).values[PartField::Fold]);
  // Each add draws its own number, so identical drawings never share an outline group.
  EXPECT_NE(fold0, fold1);
  ASSERT_EQ(tables->outlineList.size(), 22u);
  for (std::size_t i = 0; i < 11; ++i) {
    EXPECT_EQ(tables->outlineList[i].outline, fold0);
    EXPECT_EQ(tables->outlineList[11 + i].outline, fold1);
    // The two groups hold equal values under different numbers, 11 segments each.
    EXPECT_EQ(tables->outlineList[i].values, tables->outlineList[11 + i].values);
  }
}

TEST_F(DxfImportTest, SizesAreRoundedToTheProjectDecimalsOutlinesAreNot) {
  struct Case {
    const char* w;
    int decimals;
    double x;
  };
  // Sizes round half to even: at 0 decimals, 300.5 gives 300 and 301.5 gives 302. At 3 decimals,
  // 300.1236 gives 300.124.
  for (const Case& c : {Case{"300.4", 0, 300}, Case{"300.4", 1, 300.4}, Case{"300.5", 0, 300}, Case{"301.5", 0, 302},
                        Case{"300.1234", 3, 300.123}, Case{"300.1236", 3, 300.124}}) {
    options.decimals = static_cast<std::uint8_t>(c.decimals);
    addRectangle(c.w, "200");
    // asFloat reads the current row, which is the one just added.
    EXPECT_DOUBLE_EQ(tables->partTable.asFloat(PartField::X), c.x) << c.w << " at " << c.decimals;
    EXPECT_EQ(tables->outlineList.back().kind, 'E');
    // The newest drawing's segments are the last 11. The first of them holds w as a float,
    // unrounded even at 0 decimals.
    const OutlineSegment& head = tables->outlineList[tables->outlineList.size() - 11];
    EXPECT_EQ(head.values[0], static_cast<float>(std::stod(c.w))) << c.w;
  }
}

TEST_F(DxfImportTest, ShowTakesTheOutlineOfTheCurrentRow) {
  addRectangle("300", "200", "first.dxf");
  addRectangle("120", "80", "second.dxf");
  const OutlineList first(tables->outlineList.begin(), tables->outlineList.begin() + 11);
  Table& d = tables->partTable;
  // The first row's part is shown even though the second drawing was the last one imported.
  d.first();
  ASSERT_TRUE(DxfImport::canShowPart(d));
  importer->showCurrentPart();
  EXPECT_EQ(importer->previewSegments(), first);
  // The path shown is the row's 50-character NF, not the full file path.
  EXPECT_EQ(importer->drawingPath(), (folder / "first.dxf").string().substr(0, 50));
  EXPECT_FALSE(importer->addVisible());
  EXPECT_FALSE(importer->addPart()) << "a shown outline is never added again";
  EXPECT_EQ(d.rowCount(), 2);

  // An ordinary part: the command is disabled and shows nothing.
  ASSERT_TRUE(d.append());
  d.post();
  EXPECT_EQ(d.asText(PartField::PD), "D");
  EXPECT_FALSE(DxfImport::canShowPart(d));
  importer->showCurrentPart();
  EXPECT_TRUE(importer->previewSegments().empty());
  EXPECT_TRUE(importer->drawingPath().empty());

  // An imported part whose outline is gone shows an empty picture.
  d.first();
  // Fold 5 names no group in outlineList.
  d.setValue(PartField::Fold, std::int64_t{5});
  d.post();
  importer->showCurrentPart();
  EXPECT_TRUE(importer->previewSegments().empty());
  // The path still comes from the row, even though no outline is found.
  EXPECT_FALSE(importer->drawingPath().empty());
}

TEST_F(DxfImportTest, ShowIsDisabledOnAnEmptyTable) {
  // With no current row, the command is disabled and the preview stays empty.
  EXPECT_FALSE(DxfImport::canShowPart(tables->partTable));
  importer->showCurrentPart();
  EXPECT_TRUE(importer->previewSegments().empty());
}

}  // namespace
}  // namespace tesselo
