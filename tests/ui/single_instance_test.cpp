#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

// Two starts of the program: the second ends at once without a window, the
// first keeps running.
TEST(SingleInstance, ASecondStartEndsSilently) {
  QTemporaryDir runtime;
  QTemporaryDir config;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("XDG_RUNTIME_DIR", runtime.path());
  env.insert("XDG_CONFIG_HOME", config.path());

  QProcess first;
  first.setProcessEnvironment(env);
  first.start(TESSELO_APP);
  ASSERT_TRUE(first.waitForStarted(10000));
  // Give the first instance time to take its lock.
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < 1500) QThread::msleep(50);
  ASSERT_EQ(first.state(), QProcess::Running);

  QProcess second;
  second.setProcessEnvironment(env);
  second.start(TESSELO_APP);
  ASSERT_TRUE(second.waitForFinished(10000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_TRUE(second.readAllStandardOutput().isEmpty());

  EXPECT_EQ(first.state(), QProcess::Running);
  first.kill();
  first.waitForFinished(5000);

  // Once the first is gone its lock is stale: a new start runs.
  QProcess third;
  third.setProcessEnvironment(env);
  third.start(TESSELO_APP);
  ASSERT_TRUE(third.waitForStarted(10000));
  EXPECT_FALSE(third.waitForFinished(1500));
  third.kill();
  third.waitForFinished(5000);
}
