/*
 * Builds the print range dialog from three radio buttons, a page field and a hint, all in the
 * given language, and turns the choice into a list of page numbers. The three buttons share the
 * group box as parent, so Qt's auto-exclusive radio buttons keep exactly one checked. Focusing the
 * page field or clicking its button selects the typed-numbers choice. reset puts the dialog back
 * to All before each use, and chosenPages falls back to every page whenever the choice gives no
 * usable list.
 */
#include "output/ui/page_range_dialog.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/ui/qt_text.h"
#include "base/text_table.h"
#include "output/page_list.h"

using tesselo::TextId;

PageRangeDialog::PageRangeDialog(tesselo::Language language, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("PageRangeDialog"));
  setWindowTitle(qs(tesselo::text(TextId::Print, language)));
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(qs(tesselo::text(TextId::Pages, language)), this);
  auto* groupLayout = new QVBoxLayout(group);
  all_ = new QRadioButton(qs(tesselo::text(TextId::AllPages, language)), group);
  current_ = new QRadioButton(qs(tesselo::text(TextId::CurrentPageItem, language)), group);
  numbers_ = new QRadioButton(qs(tesselo::text(TextId::PageNumbers, language)), group);
  edit_ = new QLineEdit(group);
  edit_->setObjectName(QStringLiteral("pageNumbers"));
  edit_->installEventFilter(this);
  // Any \r\n pair in the hint text becomes a single \n, so the label breaks each line once.
  auto* hint = new QLabel(qs(tesselo::text(TextId::PageRangesHint, language)).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), group);
  groupLayout->addWidget(all_);
  groupLayout->addWidget(current_);
  auto* row = new QHBoxLayout;
  row->addWidget(numbers_);
  row->addWidget(edit_, 1);
  groupLayout->addLayout(row);
  groupLayout->addWidget(hint);
  layout->addWidget(group);
  auto* buttons = new QDialogButtonBox(this);
  // The Ok caption is not translated; as the default button it also accepts when Enter is pressed
  // in the page field.
  QPushButton* ok = buttons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("ok"));
  ok->setDefault(true);
  buttons->addButton(qs(tesselo::text(TextId::Cancel, language)), QDialogButtonBox::RejectRole)
      ->setObjectName(QStringLiteral("cancel"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // Choosing "Pages: " goes on to typing them.
  connect(numbers_, &QRadioButton::clicked, this, [this] { edit_->setFocus(); });
  // The dialog starts in the same state that reset restores before each print.
  reset();
}

void PageRangeDialog::reset() {
  all_->setChecked(true);
  edit_->clear();
}

bool PageRangeDialog::eventFilter(QObject* watched, QEvent* event) {
  // Focus on the field, whether by click or Tab, selects the typed-numbers choice so the typed
  // text is used; the event still goes on to the base class.
  if (watched == edit_ && event->type() == QEvent::FocusIn) numbers_->setChecked(true);
  return QDialog::eventFilter(watched, event);
}

std::vector<int> PageRangeDialog::chosenPages(int pageCount, int shownPage) const {
  // The fallback list 1..pageCount is built first; it is empty when pageCount is 0.
  std::vector<int> all;
  for (int p = 1; p <= pageCount; ++p) all.push_back(p);
  // The shown page counts only when it lies in 1..pageCount. Otherwise the choice falls through,
  // so "current" with shownPage 0 returns every page.
  if (current_->isChecked() && shownPage >= 1 && shownPage <= pageCount) return {shownPage};
  if (numbers_->isChecked()) {
    // parsePageList receives the page count as its limit. When it returns no value, the code falls
    // through and every page is returned; for example, 5 pages with unreadable text give 1..5.
    if (auto pages = tesselo::parsePageList(edit_->text().toStdString(), pageCount)) return *pages;
  }
  return all;
}
