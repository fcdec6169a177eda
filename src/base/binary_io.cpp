#include "base/binary_io.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <unistd.h>

#include "base/codec.h"

namespace tesselo {
namespace {

static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big);

template <typename T>
void putLittle(std::string& bytes, std::size_t offset, T value) {
  using U = std::make_unsigned_t<T>;
  U u = static_cast<U>(value);
  for (std::size_t i = 0; i < sizeof(T) && offset + i < bytes.size(); ++i) {
    bytes[offset + i] = static_cast<char>(u & 0xFF);
    u = static_cast<U>(u >> 8);
  }
}

template <typename U>
U getLittle(std::string_view bytes, std::size_t offset) {
  U u = 0;
  for (std::size_t i = 0; i < sizeof(U); ++i) {
    const std::size_t at = offset + i;
    const U b = at < bytes.size() ? static_cast<U>(static_cast<unsigned char>(bytes[at])) : U{0};
    u = static_cast<U>(u | static_cast<U>(b << (8 * i)));
  }
  return u;
}

}  // namespace

void RecordWriter::u8(std::size_t offset, std::uint8_t v) { putLittle(bytes_, offset, v); }
void RecordWriter::i16(std::size_t offset, std::int16_t v) { putLittle(bytes_, offset, v); }
void RecordWriter::i32(std::size_t offset, std::int32_t v) { putLittle(bytes_, offset, v); }
void RecordWriter::i64(std::size_t offset, std::int64_t v) { putLittle(bytes_, offset, v); }
void RecordWriter::f32(std::size_t offset, float v) { putLittle(bytes_, offset, std::bit_cast<std::uint32_t>(v)); }

void RecordWriter::str(std::size_t offset, std::size_t capacity, std::string_view utf8) {
  std::string text = toCp1251(utf8);
  capacity = std::min<std::size_t>(capacity, 255);
  if (text.size() > capacity) text.resize(capacity);
  if (offset + 1 + text.size() > bytes_.size()) return;
  bytes_[offset] = static_cast<char>(text.size());
  std::memcpy(bytes_.data() + offset + 1, text.data(), text.size());
}

std::uint8_t RecordReader::u8(std::size_t offset) const { return getLittle<std::uint8_t>(bytes_, offset); }
std::uint16_t RecordReader::u16(std::size_t offset) const { return getLittle<std::uint16_t>(bytes_, offset); }
std::int32_t RecordReader::i32(std::size_t offset) const {
  return static_cast<std::int32_t>(getLittle<std::uint32_t>(bytes_, offset));
}
std::int64_t RecordReader::i64(std::size_t offset) const {
  return static_cast<std::int64_t>(getLittle<std::uint64_t>(bytes_, offset));
}
float RecordReader::f32(std::size_t offset) const { return std::bit_cast<float>(getLittle<std::uint32_t>(bytes_, offset)); }

std::string RecordReader::str(std::size_t offset, std::size_t capacity) const {
  if (offset >= bytes_.size()) return {};
  std::size_t length = std::min<std::size_t>(u8(offset), capacity);
  length = std::min(length, bytes_.size() - offset - 1);
  return fromCp1251(bytes_.substr(offset + 1, length));
}

FileContent readWholeFile(const std::filesystem::path& path) {
  FileContent content;
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) return content;  // Missing
  content.status = FileReadStatus::Error;
  if (std::filesystem::is_directory(status)) return content;
  std::ifstream in(path, std::ios::binary);
  if (!in) return content;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return content;
  content.status = FileReadStatus::Ok;
  content.bytes = std::move(bytes);
  return content;
}

bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::error_code* error) {
  static std::atomic<unsigned> counter{0};
  std::filesystem::path temp = path;
  temp += ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
  auto fail = [&](std::error_code ec) {
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    if (error) *error = ec;
    return false;
  };
  {
    errno = 0;
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    // The stream keeps no reason; errno still holds the one open() gave.
    if (!out) return fail(std::error_code(errno != 0 ? errno : EACCES, std::generic_category()));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) return fail(std::error_code(errno != 0 ? errno : EIO, std::generic_category()));
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) return fail(ec);
  if (error) error->clear();
  return true;
}

std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
  }
  return lines;
}

}  // namespace tesselo
