#include <QApplication>

#include "app/status_model.h"
#include "app/ui/main_window.h"
#include "app/ui/shell_texts.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);

  tesselo::StatusModel status;
  TfrmMain window(status);

  const auto language = tesselo::Language::English;
  window.applyLanguage(language);
  status.showStatus(tesselo::shell_texts::kWelcome.in(language), tesselo::StatusKind::None, 10);

  window.show();
  return app.exec();
}
