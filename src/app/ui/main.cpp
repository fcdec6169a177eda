#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

#include "app/app_session.h"
#include "app/ui/main_window.h"
#include "project/settings_store.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);

  // One running instance per user: a second start ends at once, silently.
  // A lock left by a crashed instance is taken over.
  QString lockFolder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (lockFolder.isEmpty()) lockFolder = QDir::tempPath();
  QLockFile instance(QDir(lockFolder).filePath("Tesselo 3.lock"));
  instance.setStaleLockTime(0);
  if (!instance.tryLock(0)) return 0;

  tesselo::AppSession session(QCoreApplication::applicationDirPath().toStdString(),
                              std::make_unique<tesselo::IniSettingsStore>(tesselo::IniSettingsStore::defaultPath()));
  MainWindow window(session);
  QStringList projects = app.arguments().mid(1);
  window.setProjectsToAdd(projects);
  window.show();
  return app.exec();
}
