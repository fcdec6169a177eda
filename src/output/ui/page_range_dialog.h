#pragma once
// The print dialog of the preview: all pages, the page shown, or a typed list
// of pages and ranges.

#include <QDialog>
#include <vector>

#include "base/bitext.h"

class QButtonGroup;
class QLineEdit;
class QRadioButton;

class PageRangeDialog : public QDialog {
  Q_OBJECT

 public:
  PageRangeDialog(tesselo::Language language, QWidget* parent = nullptr);

  // Back to "All" with an empty page field, as every time the dialog opens.
  void reset();

  // The pages the choice prints in a report of `pageCount` pages with page
  // `shownPage` on screen (1-based, ascending). A typed list that cannot be
  // read prints every page.
  std::vector<int> chosenPages(int pageCount, int shownPage) const;

  QRadioButton* allButton() const { return all_; }
  QRadioButton* currentButton() const { return current_; }
  QRadioButton* numbersButton() const { return numbers_; }
  QLineEdit* numbersEdit() const { return edit_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QRadioButton* all_ = nullptr;
  QRadioButton* current_ = nullptr;
  QRadioButton* numbers_ = nullptr;
  QLineEdit* edit_ = nullptr;
};
