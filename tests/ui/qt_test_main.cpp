// GoogleTest main for the widget tests: one QApplication for the whole run,
// headless unless the caller chose a platform.

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char* argv[]) {
  // Must precede QApplication: the platform plugin is chosen in its constructor.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
