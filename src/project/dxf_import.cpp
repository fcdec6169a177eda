/*
 * DxfImport keeps one preview outline and moves it between a DXF file, the preview window and the
 * project. importDrawing fills it from a drawing, addPart appends an imported part row ("A") with
 * a copy of it in the outline list, and showCurrentPart refills it from the current row.
 * addVisible_ lets one import add at most one row.
 */
#include "project/dxf_import.h"

#include "base/codec.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/text_table.h"
#include "project/project_tables.h"

namespace tesselo {

DxfImport::DxfImport(ProjectTables& tables) : tables_(tables) {}

bool DxfImport::importDrawing(const std::filesystem::path& path) {
  previewSegments_.clear();
  drawingPath_ = path.string();
  addVisible_ = false;

  // The reader takes its outline numbers from the tables' fresh numbers, so the read outline keeps
  // apart from those already in the project.
  DxfReadResult result = readDxfOutline(path, [this] { return tables_.freshOutlineNumber(); });
  lastStatus_ = result.status;
  const std::string quoted = "\"" + drawingPath_ + "\"";
  // On failure the preview stays empty and Add hidden, because both were cleared above.
  if (!result.ok()) {
    tables_.status().showStatus(messages::fileDestroyed.in(tables_.language) + " " + quoted, StatusKind::Error, 20);
    return false;
  }
  previewSegments_ = std::move(result.records);
  addVisible_ = true;
  tables_.status().showStatus(text(TextId::AutoCadPartLoaded, tables_.language) + quoted, StatusKind::Confirmation, 20);
  return true;
}

bool DxfImport::addPart() {
  if (!addVisible_ || drawingPath_.empty() || previewSegments_.empty()) return false;
  const OutlineSegment& head = previewSegments_.front();
  Table& d = tables_.partTable;
  // The segments are copied only after append succeeds, so a refused row leaves the outline list
  // unchanged.
  if (!d.append()) return false;
  tables_.outlineList.insert(tables_.outlineList.end(), previewSegments_.begin(), previewSegments_.end());
  const int decimals = tables_.options().decimals;
  d.setValue(PartField::PD, std::string("A"));
  d.setValue(PartField::Fold, std::int64_t{head.outline});
  d.setValue(PartField::NF, utf8Left(drawingPath_, 50));
  d.setValue(PartField::NameE, std::string());
  // The row's sizes come from the first two values of the first segment, rounded to the options'
  // decimals.
  d.setValue(PartField::X, roundTo(static_cast<double>(head.values[0]), decimals));
  d.setValue(PartField::Y, roundTo(static_cast<double>(head.values[1]), decimals));
  d.post();
  // The outline now belongs to this row; adding it again would give a second
  // row the same outline number.
  addVisible_ = false;
  return true;
}

void DxfImport::showCurrentPart() {
  previewSegments_.clear();
  drawingPath_.clear();
  addVisible_ = false;
  const Table& d = tables_.partTable;
  // Only imported rows own an outline, so any other row leaves the preview empty.
  if (d.isEmpty() || d.asText(PartField::PD) != "A") return;
  const std::int64_t fold = d.asInt(PartField::Fold);
  for (const OutlineSegment& s : tables_.outlineList) {
    if (s.outline == fold) previewSegments_.push_back(s);
  }
  // NF holds the drawing path cut to 50 characters by addPart, or, for a part pasted from the
  // clipboard, its note.
  drawingPath_ = d.asText(PartField::NF);
}

bool DxfImport::canShowPart(const Table& partTable) {
  return !partTable.isEmpty() && partTable.asText(PartField::PD) == "A";
}

}  // namespace tesselo
