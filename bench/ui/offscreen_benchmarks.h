#pragma once
// The main of the benchmarks that measure text or paint: a GUI application on
// the offscreen platform (unless another is set), then Google Benchmark.

#include <benchmark/benchmark.h>

#include <QGuiApplication>

namespace tesselo::bench {

inline int runOffscreenBenchmarks(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace tesselo::bench
