#pragma once
// The dialog of "Total Areas": per material with sheets or parts, its name
// and picture, the usable sheet area and the part area as the command worked
// them out, and an "Ok" button. Made anew for every run of the command; the
// warning that a material may run short goes to the status panel.

#include <QDialog>
#include <QPixmap>
#include <vector>

#include "base/bitext.h"

class QPushButton;
class QTreeWidget;

namespace tesselo {
struct TotalAreas;
}

class TotalAreasWindow : public QDialog {
  Q_OBJECT

 public:
  enum Column { MaterialColumn, SheetAreaColumn, PartAreaColumn };

  // `pictures` holds one picture per material index; a row whose material has
  // none shows no picture.
  TotalAreasWindow(const tesselo::TotalAreas& areas, const std::vector<QPixmap>& pictures, tesselo::Language language,
          QWidget* parent = nullptr);

  QTreeWidget* list() const { return list_; }
  QPushButton* okButton() const { return ok_; }

 private:
  QTreeWidget* list_ = nullptr;
  QPushButton* ok_ = nullptr;
};
