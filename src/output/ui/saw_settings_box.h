#pragma once
// The settings of the cutting machine programs, opened from the diagrams
// page: whether the cuts are written with G09 and whether the cut block
// ends with M02. The box shows the options each time it opens; "Ok" puts
// both switches into the options and hides it.

#include <QDialog>

#include "base/bitext.h"

class QCheckBox;
class QPushButton;
class QShowEvent;

namespace tesselo {
struct AppSession;
}

class SawSettingsBox : public QDialog {
  Q_OBJECT

 public:
  // The session must outlive the box.
  explicit SawSettingsBox(tesselo::AppSession& session, QWidget* parent = nullptr);

  void applyLanguage(tesselo::Language language);
  // The switches as the options hold them.
  void loadFromOptions();

  QCheckBox* g09Box() const { return g09_; }
  QCheckBox* m02Box() const { return m02_; }
  QPushButton* okButton() const { return ok_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void storeAndHide();

  tesselo::AppSession& session_;
  QCheckBox* g09_ = nullptr;
  QCheckBox* m02_ = nullptr;
  QPushButton* ok_ = nullptr;
};
