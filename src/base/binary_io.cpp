/*
 * Packs and unpacks fixed-size record fields in little-endian order, whatever the host's byte
 * order, and converts counted strings between UTF-8 and Windows-1251 through the codec. The writer
 * fills the zeroed buffer it was built with and never grows it; the reader treats anything past
 * its view as zero. The file helpers tell a missing file from an unreadable one, and they write by
 * filling a temporary file, syncing it and renaming it over the target, after first sweeping
 * temporaries left by dead processes.
 */
#include "base/binary_io.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "base/codec.h"

namespace tesselo {
namespace {

static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big);

// Bytes that would fall past the buffer end are dropped. An i32 written two bytes before the end
// stores only its low two bytes.
template <typename T>
void putLittle(std::string& bytes, std::size_t offset, T value) {
  using U = std::make_unsigned_t<T>;
  // The unsigned copy makes the right shift logical. An int16 of -2 becomes 0xFE, 0xFF.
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
    // Bytes beyond the view count as zero. A u16 read at the last byte, 0x12, gives 0x0012.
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
  // The length byte cannot count past 255. Windows-1251 uses one byte per character, so the cut is
  // by characters.
  capacity = std::min<std::size_t>(capacity, 255);
  if (text.size() > capacity) text.resize(capacity);
  // A slot that does not fit with its length byte is left untouched, which is zeros in a fresh
  // writer.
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
  // This guard keeps `bytes_.size() - offset - 1` below from wrapping around.
  if (offset >= bytes_.size()) return {};
  // A length byte of 40 with capacity 30 and 10 bytes left in the record reads 10 bytes.
  std::size_t length = std::min<std::size_t>(u8(offset), capacity);
  length = std::min(length, bytes_.size() - offset - 1);
  return fromCp1251(bytes_.substr(offset + 1, length));
}

FileContent readWholeFile(const std::filesystem::path& path) {
  FileContent content;
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  // A status error is reported the same way as absence: Missing, the default.
  if (ec || !std::filesystem::exists(status)) return content;  // Missing
  content.status = FileReadStatus::Error;
  if (std::filesystem::is_directory(status)) return content;
  std::ifstream in(path, std::ios::binary);
  if (!in) return content;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Only the bad bit marks a failed read here; running out of bytes at the end of the file does
  // not.
  if (in.bad()) return content;
  content.status = FileReadStatus::Ok;
  content.bytes = std::move(bytes);
  return content;
}

namespace {

// The failing call may leave errno at 0, so the caller's fallback code is used instead.
std::error_code lastError(int fallback) { return std::error_code(errno != 0 ? errno : fallback, std::generic_category()); }

bool isDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Temporary files "<name>.tmp<pid>_<n>" that a program killed while writing
// `path` left behind: removed once their program is gone, so they never pile up.
void removeStaleTemporaries(const std::filesystem::path& path) {
  const std::string prefix = path.filename().string() + ".tmp";
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string_view rest = std::string_view(name).substr(prefix.size());
    const std::size_t split = rest.find('_');
    // The name must be exactly the prefix, then digits, "_" and digits; anything else is not ours
    // to remove.
    if (split == std::string_view::npos || !isDigits(rest.substr(0, split)) || !isDigits(rest.substr(split + 1))) continue;
    const long pid = std::strtol(std::string(rest.substr(0, split)).c_str(), nullptr, 10);
    if (pid <= 0 || pid == ::getpid()) continue;
    // Signal 0 only probes for the process. Only ESRCH proves the owner is gone; EPERM means it is
    // alive under another user, so the file is kept.
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    std::error_code ignored;
    std::filesystem::remove(it->path(), ignored);
  }
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A write of zero bytes would loop forever, so it is reported as a full disk.
    if (written == 0) {
      errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::error_code* error) {
  // The per-process counter keeps temporary names distinct across calls and threads.
  static std::atomic<unsigned> counter{0};
  removeStaleTemporaries(path);
  std::filesystem::path temp = path;
  temp += ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
  auto fail = [&](std::error_code ec) {
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    if (error) *error = ec;
    return false;
  };
  // Cleared so that lastError can tell whether open set a reason.
  errno = 0;
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return fail(lastError(EACCES));
  // The bytes reach the disk before the name does, so even a power cut
  // leaves either the old file or the whole new one.
  const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
  // Taken before close, which may overwrite errno.
  const std::error_code writeError = lastError(EIO);
  const bool closed = ::close(fd) == 0;
  if (!written) return fail(writeError);
  if (!closed) return fail(lastError(EIO));
  std::error_code ec;
  // The rename replaces an existing target in one step.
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
    // CR LF counts as one break, so "a\r\nb\n" gives "a" and "b", and "a\n\nb" gives "a", "" and
    // "b". An end at the very end of the text adds no empty line, and empty text gives no lines.
    start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
  }
  return lines;
}

}  // namespace tesselo
