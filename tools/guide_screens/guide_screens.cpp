// Takes the screenshots of the user guide from the real main window: the
// demonstration project on the data page, its layout after F9 on the
// diagrams page, the preview of its cutting-diagram report, the storehouse
// and the settings page, in one language.
// Run by tools/make_guide_screenshots.sh under Xvfb.
//
// usage: guide_screens LANGUAGE(en|ru) EXAMPLES_FOLDER OUT_FOLDER

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#include "app/app_session.h"
#include "app/ui/main_window.h"
#include "app/ui/run_controller.h"
#include "base/text_table.h"
#include "layout/ui/diagrams_page.h"
#include "output/ui/print_commands.h"
#include "output/ui/preview_window.h"
#include "project/project_file.h"
#include "project/settings_store.h"

namespace {

bool save(QWidget& window, const QString& folder, const char* name) {
  QApplication::processEvents();
  QTest::qWait(300);
  const QString file = QDir(folder).filePath(QString::fromLatin1(name));
  if (!window.grab().save(file)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
    return false;
  }
  std::printf("%s\n", qPrintable(file));
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: guide_screens LANGUAGE(en|ru) EXAMPLES_FOLDER OUT_FOLDER\n");
    return 2;
  }
  const bool russian = QString::fromLocal8Bit(argv[1]) == QStringLiteral("ru");
  const QString examples = QString::fromLocal8Bit(argv[2]);
  const QString out = QString::fromLocal8Bit(argv[3]);
  QDir().mkpath(out);

  // A program of its own: data files in a temporary folder, the first start
  // (language question) already behind it.
  QTemporaryDir data;
  auto settings = std::make_unique<tesselo::MemorySettingsStore>();
  settings->setValue(tesselo::settings_keys::languageChosen, "Yes");
  const std::filesystem::path folder = data.path().toStdString();
  tesselo::AppSession session(tesselo::ProgramFolders{folder, folder}, std::move(settings));
  MainWindow window(session);
  window.resize(1180, 760);
  window.show();
  // F9 is a shortcut of the application: it needs an active window, which
  // a bare X server without a window manager does not give by itself.
  if (!QTest::qWaitForWindowExposed(&window)) return 1;
  window.activateWindow();
  QApplication::setActiveWindow(&window);
  QTest::qWait(500);

  const tesselo::Language language = russian ? tesselo::Language::Russian : tesselo::Language::English;
  session.tables.language = language;
  session.options.language = tesselo::languageNumber(language);
  window.applyLanguage(language);
  // Added once the language is set, so its message is in that language.
  tesselo::addProject(session.tables, QDir(examples).filePath(QStringLiteral("demo.spc")).toStdString());
  window.pages()->setCurrentIndex(MainWindow::PageData);
  if (!save(window, out, "data-page.png")) return 1;

  QSignalSpy finished(window.runController(), &RunController::finished);
  QTest::keyClick(&window, Qt::Key_F9);
  if (finished.isEmpty() && !finished.wait(60000)) {
    std::fprintf(stderr, "the calculation did not end\n");
    return 1;
  }
  if (!save(window, out, "diagrams-page.png")) return 1;

  // The print button's preview, shown without its modal loop so it can be grabbed.
  bool previewSaved = false;
  auto* print = window.diagramsPage()->findChild<PrintCommands*>(QStringLiteral("printCommands"));
  print->setPreviewRunner([&](PreviewWindow& preview, const PreviewWindow::Builder& builder) {
    preview.resize(1180, 760);
    preview.show();
    if (!QTest::qWaitForWindowExposed(&preview)) return;
    preview.prepare(builder);
    previewSaved = save(preview, out, "preview-window.png");
  });
  print->printDiagrams();
  if (!previewSaved) return 1;
  window.pages()->setCurrentIndex(MainWindow::PageStorehouse);
  if (!save(window, out, "storehouse-page.png")) return 1;
  window.pages()->setCurrentIndex(MainWindow::PageSettings);
  if (!save(window, out, "options-page.png")) return 1;
  return 0;
}
