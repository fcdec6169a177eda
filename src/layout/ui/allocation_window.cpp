/*
 * Shows the part allocation of a history entry as a one-level list, with a material picture,
 * number, size, quantity, placed count and notes on each row. The constructor loads a 16-pixel
 * picture for each material of the session, in material order, so fill can pick a row's icon by
 * its material index. It also builds the list and the Ok button that accepts the dialog, then
 * applies the session's language. fill clears the list, rebuilds it from partAllocation and
 * selects the first row.
 */
#include "layout/ui/allocation_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/app_session.h"
#include "layout/viewing_modes.h"
#include "project/ui/image_convert.h"

namespace texts = tesselo::viewing_texts;

namespace {

QString in(const tesselo::BiText& text, tesselo::Language language) {
  return QString::fromStdString(text.in(language));
}

// One width per column, in Column order; together they add up to 650.
constexpr int kColumnWidths[AllocationWindow::ColumnCount] = {150, 80, 120, 75, 75, 150};

}  // namespace

AllocationWindow::AllocationWindow(tesselo::AppSession& session, QWidget* parent) : QDialog(parent), session_(session) {
  setObjectName("AllocationWindow");
  for (const tesselo::Material& m : session_.materials.materials()) {
    imLM_.push_back(QPixmap::fromImage(toQImage(m.picture16)));
  }

  list_ = new QTreeWidget(this);
  list_->setObjectName("LID");
  list_->setRootIsDecorated(false);
  list_->setItemsExpandable(false);
  list_->setColumnCount(ColumnCount);
  list_->setIconSize(QSize(16, 16));
  list_->header()->setStretchLastSection(true);
  for (int c = 0; c < ColumnCount; ++c) list_->setColumnWidth(c, kColumnWidths[c]);

  ok_ = new QPushButton(QStringLiteral("Ok"), this);
  ok_->setObjectName("allocationOk");
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);
  int width = 0;
  for (int w : kColumnWidths) width += w;
  // Wide enough for every column plus the layout's margins on both sides and 24 pixels more, and
  // 360 pixels high.
  resize(width + 2 * layout->contentsMargins().left() + 24, 360);

  applyLanguage(session_.tables.language);
}

void AllocationWindow::applyLanguage(tesselo::Language language) {
  setWindowTitle(in(texts::kAllocation, language));
  list_->setHeaderLabels({in(texts::kColumnMaterial, language), in(texts::kColumnNumber, language),
                          in(texts::kColumnSize, language), in(texts::kColumnQuantity, language),
                          in(texts::kColumnPlaced, language), in(texts::kColumnNotes, language)});
}

void AllocationWindow::fill(tesselo::HistoryEntry& entry) {
  list_->clear();
  const std::vector<tesselo::AllocationRow> rows =
      tesselo::partAllocation(entry, session_.tables.materialSelector, session_.options);
  for (const tesselo::AllocationRow& row : rows) {
    auto* item = new QTreeWidgetItem(list_);
    item->setText(MaterialColumn, QString::fromStdString(row.materialName));
    item->setText(NumberColumn, QString::fromStdString(row.partNumber));
    item->setText(SizeColumn, QString::fromStdString(row.size));
    item->setText(QuantityColumn, QString::number(row.quantity));
    item->setText(PlacedColumn, QString::number(row.placed));
    item->setText(NotesColumn, QString::fromStdString(row.note));
    // A row whose material index lies outside the picture list, such as a negative one, gets no
    // icon.
    if (row.material >= 0 && static_cast<std::size_t>(row.material) < imLM_.size()) {
      item->setIcon(MaterialColumn, QIcon(imLM_[static_cast<std::size_t>(row.material)]));
    }
  }
  // An empty list is left with no current item.
  if (list_->topLevelItemCount() > 0) list_->setCurrentItem(list_->topLevelItem(0));
}
