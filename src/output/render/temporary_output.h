#pragma once
// A file written under a temporary name beside its target and renamed into
// place only when it is complete.

#include <filesystem>

#include "output/render/report_pdf.h"

namespace tesselo {

class TemporaryOutput {
 public:
  explicit TemporaryOutput(std::filesystem::path target);
  ~TemporaryOutput();  // removes the temporary file unless committed
  TemporaryOutput(const TemporaryOutput&) = delete;
  TemporaryOutput& operator=(const TemporaryOutput&) = delete;

  const std::filesystem::path& temporaryPath() const { return temporary_; }
  // Renames the temporary file onto the target.
  ReportWriteResult commit();

 private:
  std::filesystem::path target_;
  std::filesystem::path temporary_;
  bool committed_ = false;
};

}  // namespace tesselo
