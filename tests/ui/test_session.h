#pragma once
// A program session in a folder of its own, with settings in memory, so a
// test can start, close and start the program again without touching the
// user's files.

#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "app/app_session.h"
#include "project/settings_store.h"

struct TestFolder {
  QTemporaryDir dir;
  std::filesystem::path path() const { return dir.path().toStdString(); }
};

inline std::unique_ptr<tesselo::AppSession> makeSession(const TestFolder& folder,
                                                        std::unique_ptr<tesselo::SettingsStore> settings = nullptr) {
  if (!settings) settings = std::make_unique<tesselo::MemorySettingsStore>();
  return std::make_unique<tesselo::AppSession>(folder.path(), std::move(settings));
}
