/*
 * Fills a three-column flat list with one row per TotalAreas row, kept in the given order. Each
 * row shows the material name and the ready-made sheet-area and part-area texts, centred. A row
 * gets its material's picture only when that index is inside the picture list. The first row is
 * selected, and the dialog is sized to the fixed column widths.
 */
#include "output/ui/total_areas_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "output/total_areas.h"

namespace texts = tesselo::total_area_texts;

namespace {

QString in(const tesselo::BiText& text, tesselo::Language language) {
  return QString::fromStdString(text.in(language));
}

}  // namespace

TotalAreasWindow::TotalAreasWindow(const tesselo::TotalAreas& areas, const std::vector<QPixmap>& pictures, tesselo::Language language,
                 QWidget* parent)
    : QDialog(parent) {
  setObjectName("TotalAreasWindow");
  setModal(true);
  setWindowTitle(in(texts::dialogTitle, language));

  list_ = new QTreeWidget(this);
  list_->setObjectName("sumList");
  // No root decoration and no expansion, so the tree behaves as a plain list.
  list_->setRootIsDecorated(false);
  list_->setItemsExpandable(false);
  list_->setColumnCount(3);
  list_->setHeaderLabels(
      {in(texts::materialColumn, language), in(texts::sheetColumn, language), in(texts::partColumn, language)});
  // The last column keeps its set width instead of stretching, so the sizing below matches the
  // columns.
  list_->header()->setStretchLastSection(false);
  list_->header()->setDefaultAlignment(Qt::AlignCenter);
  list_->setColumnWidth(MaterialColumn, texts::materialColumnWidth);
  list_->setColumnWidth(SheetAreaColumn, texts::areaColumnWidth);
  list_->setColumnWidth(PartAreaColumn, texts::areaColumnWidth);
  list_->setIconSize(QSize(16, 16));

  for (const tesselo::TotalAreaRow& row : areas.rows) {
    auto* item = new QTreeWidgetItem(list_);
    item->setText(MaterialColumn, QString::fromStdString(row.name));
    item->setText(SheetAreaColumn, QString::fromStdString(row.sheetText));
    item->setText(PartAreaColumn, QString::fromStdString(row.partText));
    item->setTextAlignment(SheetAreaColumn, Qt::AlignCenter);
    item->setTextAlignment(PartAreaColumn, Qt::AlignCenter);
    // A negative material, or an index past the end of the pictures, leaves the row without an
    // icon.
    if (row.material >= 0 && static_cast<std::size_t>(row.material) < pictures.size()) {
      item->setIcon(MaterialColumn, QIcon(pictures[static_cast<std::size_t>(row.material)]));
    }
  }
  // With no rows, nothing is selected.
  if (list_->topLevelItemCount() > 0) list_->setCurrentItem(list_->topLevelItem(0));

  ok_ = new QPushButton(in(texts::okButton, language), this);
  ok_->setObjectName("sumOk");
  ok_->setDefault(true);
  // Accepting is the only action; the dialog returns no choice.
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);
  // For example, a material column of 150 and area columns of 100 give a 350-wide list. The window
  // is that width plus twice the left margin plus 4, and starts 260 high.
  const int listWidth = texts::materialColumnWidth + 2 * texts::areaColumnWidth;
  resize(listWidth + 2 * layout->contentsMargins().left() + 4, 260);
}
