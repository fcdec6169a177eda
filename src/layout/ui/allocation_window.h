#pragma once
// "Allocation of Parts": for every part-table row of the shown layout, its
// material (name and picture), row number, size, quantity, how many pieces
// were placed and its notes; an "Ok" button closes it.

#include <QDialog>
#include <QPixmap>
#include <vector>

#include "base/bitext.h"

class QPushButton;
class QTreeWidget;

namespace tesselo {
struct AppSession;
struct HistoryEntry;
}  // namespace tesselo

class AllocationWindow : public QDialog {
  Q_OBJECT

 public:
  enum Column { MaterialColumn, NumberColumn, SizeColumn, QuantityColumn, PlacedColumn, NotesColumn, ColumnCount };

  // The session must outlive the window.
  explicit AllocationWindow(tesselo::AppSession& session, QWidget* parent = nullptr);

  void applyLanguage(tesselo::Language language);
  // The rows of `entry`, replacing what the list showed. The entry's part
  // arrays are left sorted by row number.
  void fill(tesselo::HistoryEntry& entry);

  QTreeWidget* list() const { return list_; }
  QPushButton* okButton() const { return ok_; }
  // The 16 x 16 picture of every material, by index.
  const std::vector<QPixmap>& imageList() const { return imLM_; }

 private:
  tesselo::AppSession& session_;
  std::vector<QPixmap> imLM_;
  QTreeWidget* list_ = nullptr;
  QPushButton* ok_ = nullptr;
};
