#pragma once
// Fixed-size little-endian records, field by field at their offsets, and the
// whole-file reads and safe writes every file format uses. Texts are UTF-8 in
// memory and Windows-1251 counted strings (a length byte, then the bytes) on disk.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tesselo {

// Writes fields into a record buffer at given offsets.
class RecordWriter {
 public:
  explicit RecordWriter(std::size_t size) : bytes_(size, '\0') {}

  void u8(std::size_t offset, std::uint8_t v);
  void i16(std::size_t offset, std::int16_t v);
  void i32(std::size_t offset, std::int32_t v);
  void i64(std::size_t offset, std::int64_t v);
  void f32(std::size_t offset, float v);
  // A counted string slot of capacity + 1 bytes: the text in Windows-1251,
  // cut to `capacity` characters.
  void str(std::size_t offset, std::size_t capacity, std::string_view utf8);

  const std::string& bytes() const { return bytes_; }
  std::string& bytes() { return bytes_; }

 private:
  std::string bytes_;
};

// Reads fields of one record; a field beyond the record reads as 0 / empty.
class RecordReader {
 public:
  explicit RecordReader(std::string_view record) : bytes_(record) {}

  std::uint8_t u8(std::size_t offset) const;
  std::uint16_t u16(std::size_t offset) const;
  std::int32_t i32(std::size_t offset) const;
  std::int64_t i64(std::size_t offset) const;
  float f32(std::size_t offset) const;
  // A counted string slot; the length byte is trusted only up to `capacity`
  // and the end of the record.
  std::string str(std::size_t offset, std::size_t capacity) const;

 private:
  std::string_view bytes_;
};

enum class FileReadStatus { Ok, Missing, Error };

struct FileContent {
  FileReadStatus status = FileReadStatus::Missing;
  std::string bytes;
};

// The whole file. Missing: no such file. Error: exists but cannot be read to the end.
FileContent readWholeFile(const std::filesystem::path& path);

// Writes `bytes` to a temporary file beside `path` and renames it into place,
// so the old file stays whole when anything fails. False on failure, with the
// reason in `error` when given.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::error_code* error = nullptr);

// Splits text into lines ended by CR LF, LF or CR (the last line may lack an end).
std::vector<std::string> splitLines(std::string_view text);

}  // namespace tesselo
