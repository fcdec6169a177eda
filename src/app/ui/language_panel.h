#pragma once
// The first-start language panel: two flags with a button under each,
// "Select" for English and "Выбрать" for Russian. Pressing one hides the
// panel and hands the choice to the core (chooseLanguageAtFirstStart), which
// sets the language, seeds the demonstration data and writes the marker.

#include <QFrame>

#include "base/bitext.h"

class QPushButton;

namespace tesselo {
struct AppSession;
}

class LanguagePanel : public QFrame {
  Q_OBJECT

 public:
  // The session must outlive the panel; it is a panel inside `parent`.
  explicit LanguagePanel(tesselo::AppSession& session, QWidget* parent);

  // Shows the panel centred on `window` (a widget inside the parent, or the parent itself).
  void open(QWidget* window);

  QPushButton* englishButton() const { return english_; }
  QPushButton* russianButton() const { return russian_; }
  // Whether the marker of the last choice was made permanent.
  bool markerWritten() const { return markerWritten_; }

  // The two flag pictures, drawn here.
  static QPixmap englishFlag(QSize size);
  static QPixmap russianFlag(QSize size);

 public slots:
  void choose(tesselo::Language language);

 signals:
  // After the core has taken the choice: the window applies its texts.
  void languageChosen(tesselo::Language language);

 private:
  tesselo::AppSession& session_;
  QPushButton* english_ = nullptr;
  QPushButton* russian_ = nullptr;
  bool markerWritten_ = false;
};
