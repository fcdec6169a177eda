#pragma once
// Parts from DXF drawings: the outline shown in the preview window (read from
// a drawing, or taken from an imported part row) and the commands of the part
// grid's "AutoCad Parts" menu that fill it and turn it into a part row.

#include <filesystem>
#include <string>

#include "base/bitext.h"
#include "base/text_table.h"
#include "project/dxf_reader.h"
#include "project/outline_segment.h"

namespace tesselo {

class ProjectTables;
class Table;

namespace dxf_texts {
inline constexpr const BiText& menuHint = text(TextId::AutoCadParts);
inline constexpr const BiText& importCommand = text(TextId::AddAutoCadPart);
inline constexpr const BiText& showCommand = text(TextId::ShowAutoCadPart);
inline constexpr const BiText& openDialogTitle = text(TextId::LoadAutoCadPart);
inline constexpr const char* openDialogFilter = "dxf|*.dxf";
inline constexpr const BiText& addButton = text(TextId::Add);
inline constexpr const BiText& closeButton = text(TextId::Close);
inline constexpr const BiText& partLoaded = text(TextId::AutoCadPartLoaded);
}  // namespace dxf_texts

class DxfImport {
 public:
  explicit DxfImport(ProjectTables& tables);

  // The import command, once the user has chosen `path` (cancelling the
  // dialog does not come here). Reads the drawing into the preview and shows
  // the outcome in the status panel. True when the preview window opens,
  // with the Add button.
  bool importDrawing(const std::filesystem::path& path);

  // The preview window's Add button: appends the part row and a copy of the
  // outline to the project. True when a row was added (the window closes).
  // An outline is added once: a second call without a new import does nothing.
  bool addPart();

  // The show command: the outline of the current part row, without the Add button.
  void showCurrentPart();

  // Whether the show command is enabled when the menu opens.
  static bool canShowPart(const Table& partTable);

  // Whether the preview window shows its Add button.
  bool addVisible() const { return addVisible_; }

  const OutlineList& previewSegments() const { return previewSegments_; }
  // The drawing the preview's outline came from; empty when none is remembered.
  const std::string& drawingPath() const { return drawingPath_; }

  // Why the last import failed (Ok after a successful one).
  DxfReadStatus lastReadStatus() const { return lastStatus_; }

 private:
  ProjectTables& tables_;
  OutlineList previewSegments_;
  std::string drawingPath_;
  bool addVisible_ = false;
  DxfReadStatus lastStatus_ = DxfReadStatus::Ok;
};

}  // namespace tesselo
