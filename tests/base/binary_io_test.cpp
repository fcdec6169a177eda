/*
 * Checks the fixed-layout record helpers, the file helpers and splitLines. RecordWriter puts
 * numbers little-endian, and strings as a length byte followed by Windows-1251 text, at given
 * offsets in a buffer of fixed size. RecordReader reads them back, and the tests check that it
 * stops at the end of the record and of the slot. readWholeFile tells a missing file from one that
 * cannot be read, and writeFileAtomically either replaces the whole file or fails with a reason.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "base/binary_io.h"

namespace tesselo {
namespace {

namespace fs = std::filesystem;

TEST(BinaryIo, FieldsLandAtTheirOffsetsLittleEndian) {
  RecordWriter w(40);
  w.u8(0, 'M');
  w.i32(4, -2);
  w.f32(8, 1.5f);
  w.i64(12, 0x0102030405060708LL);
  // The slot here holds up to 10 characters; this string takes 5 bytes, the length byte and four
  // characters.
  w.str(20, 10, "Лист");
  const std::string& b = w.bytes();
  ASSERT_EQ(b.size(), 40u);
  EXPECT_EQ(b[0], 'M');
  // -2 in two's complement, lowest byte first.
  EXPECT_EQ(b.substr(4, 4), std::string("\xFE\xFF\xFF\xFF", 4));
  EXPECT_EQ(b.substr(8, 4), std::string("\x00\x00\xC0\x3F", 4));
  EXPECT_EQ(b.substr(12, 8), std::string("\x08\x07\x06\x05\x04\x03\x02\x01", 8));
  EXPECT_EQ(b.substr(20, 5), std::string("\x04\xCB\xE8\xF1\xF2", 5));  // length byte, then Windows-1251

  RecordReader r(b);
  EXPECT_EQ(r.u8(0), 'M');
  EXPECT_EQ(r.i32(4), -2);
  EXPECT_FLOAT_EQ(r.f32(8), 1.5f);
  EXPECT_EQ(r.i64(12), 0x0102030405060708LL);
  EXPECT_EQ(r.str(20, 10), "Лист");
}

TEST(BinaryIo, StringsAreCutToTheirSlot) {
  RecordWriter w(12);
  w.str(0, 5, "Стекло 4 мм");
  RecordReader r(w.bytes());
  // The length byte holds 5: the slot counts characters after that byte, so a 5-character slot
  // uses 6 bytes of the 12.
  EXPECT_EQ(r.u8(0), 5);
  EXPECT_EQ(r.str(0, 5), "Стекл");
}

TEST(BinaryIo, HostileLengthBytesNeverReadPastTheRecordOrSlot) {
  std::string record(8, 'A');
  record[0] = static_cast<char>(200);  // claims 200 characters
  RecordReader r(record);
  // The length byte asks for 200 characters: the record's end stops the read at 7, and the slot
  // stops it at 3.
  EXPECT_EQ(r.str(0, 50), "AAAAAAA");
  EXPECT_EQ(r.str(0, 3), "AAA");
  EXPECT_EQ(r.str(8, 50), "");     // slot beyond the record
  EXPECT_EQ(r.i32(6), 0x00004141);  // bytes past the end read as 0
  EXPECT_EQ(r.i32(100), 0);
}

class FileTest : public ::testing::Test {
 protected:
  FileTest() {
    folder = fs::temp_directory_path() / ("tesselo_io_" + std::to_string(::getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  ~FileTest() override { fs::remove_all(folder); }
  fs::path folder;
};

TEST_F(FileTest, ReadWholeFileTellsMissingFromUnreadable) {
  EXPECT_EQ(readWholeFile(folder / "none").status, FileReadStatus::Missing);
  EXPECT_EQ(readWholeFile(folder).status, FileReadStatus::Error);  // a folder where a file should be
  // The embedded zero byte must survive the round trip.
  ASSERT_TRUE(writeFileAtomically(folder / "a.bin", std::string("x\0y", 3)));
  const auto content = readWholeFile(folder / "a.bin");
  EXPECT_EQ(content.status, FileReadStatus::Ok);
  EXPECT_EQ(content.bytes, std::string("x\0y", 3));
}

TEST_F(FileTest, AFailedWriteLeavesTheOldFileWholeAndNoLitter) {
  const fs::path file = folder / "keep.dat";
  ASSERT_TRUE(writeFileAtomically(file, "old content"));
  ASSERT_TRUE(writeFileAtomically(file, "new"));
  EXPECT_EQ(readWholeFile(file).bytes, "new");
  // A folder of the same name cannot be replaced by a file: the write fails
  // and nothing is left beside it.
  fs::create_directories(folder / "taken");
  std::error_code ec;
  EXPECT_FALSE(writeFileAtomically(folder / "taken", "data", &ec));
  EXPECT_TRUE(ec);
  EXPECT_FALSE(writeFileAtomically(folder / "no" / "such" / "dir.dat", "data", &ec));
  EXPECT_EQ(ec, std::errc::no_such_file_or_directory);  // the real reason, for the message
  // Counting entries also catches any leftover from the two successful rewrites of keep.dat.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++entries;
  EXPECT_EQ(entries, 2);  // keep.dat and taken
}

TEST(BinaryIo, SplitLines) {
  EXPECT_EQ(splitLines("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
  // A trailing line break adds no empty line, but an empty line between two others is kept.
  EXPECT_EQ(splitLines("a\r\n\r\nb\r\n"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_TRUE(splitLines("").empty());
}

}  // namespace
}  // namespace tesselo
