#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "app/app_session.h"
#include "app/ui/main_window.h"
#include "base/program_folder.h"
#include "base/program_version.h"
#include "project/settings_store.h"

int main(int argc, char* argv[]) {
  // Answered before any window system is needed, so it works without a display.
  if (argc == 2 && (std::strcmp(argv[1], "--version") == 0 || std::strcmp(argv[1], "-v") == 0)) {
    std::printf("tesselo3 %s\n", tesselo::kProgramVersion);
    return 0;
  }

  QApplication app(argc, argv);

  // One running instance per user: a second start ends at once, silently.
  // A lock left by a crashed instance is taken over.
  QString lockFolder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (lockFolder.isEmpty()) lockFolder = QDir::tempPath();
  QLockFile instance(QDir(lockFolder).filePath("Tesselo 3.lock"));
  instance.setStaleLockTime(0);
  if (!instance.tryLock(0)) return 0;

  tesselo::ProgramFolders folders = tesselo::programFolders();
  // The user's data folder may not exist yet; a failure shows later, when
  // the files cannot be read or written, with the usual messages.
  std::error_code ec;
  std::filesystem::create_directories(folders.data, ec);
  tesselo::AppSession session(std::move(folders),
                              std::make_unique<tesselo::IniSettingsStore>(tesselo::IniSettingsStore::defaultPath()));
  MainWindow window(session);
  QStringList projects = app.arguments().mid(1);
  window.setProjectsToAdd(projects);
  window.show();
  return app.exec();
}
