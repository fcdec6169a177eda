/*
 * Checks the fixed-size binary layouts of project and outline records. ProjectRecord::encode
 * writes an 840-byte record with numbers at fixed little-endian offsets and texts in
 * length-prefixed slots, and decode reads it back. The small readers below pull raw values from
 * the encoded string, so each test compares bytes at known offsets without going through decode.
 * The bool passed to encode and decode decides whether the slot at offset 524 is kept, and both
 * sides must use the same value. Outline segments are 44-byte records, and a list of them is those
 * records placed back to back.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "base/binary_io.h"
#include "base/codec.h"
#include "project/outline_record.h"
#include "project/project_record.h"

namespace tesselo {
namespace {

// Assembles four bytes lowest first, so the encoder's numbers are read as little-endian on any
// host; each byte goes through unsigned char so bytes above 0x7F do not sign-extend into the upper
// bits.
std::uint32_t bitsAt(const std::string& bytes, std::size_t offset) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
  return v;
}
// Reinterprets the same 32 bits as a float, so exact stored patterns such as the -1 written for
// NaN can be compared.
float floatAt(const std::string& bytes, std::size_t offset) { return std::bit_cast<float>(bitsAt(bytes, offset)); }
std::int32_t intAt(const std::string& bytes, std::size_t offset) { return static_cast<std::int32_t>(bitsAt(bytes, offset)); }
// Reads a slot as its length byte followed by that many bytes, trusting the length byte as the
// encoder wrote it.
std::string slotAt(const std::string& bytes, std::size_t offset) {
  return bytes.substr(offset + 1, static_cast<unsigned char>(bytes[offset]));
}

// Every part field is set, mixing Cyrillic, ASCII and path texts so both the code-page conversion
// and plain copies are exercised; the four edge flags differ (et false, the rest true) so a
// misplaced flag byte shows up.
ProjectRecord fullPart() {
  ProjectRecord r;
  r.kind = 'D';
  r.pd = "A";
  r.x = 1250.5f;
  r.y = 640.0f;
  r.q = 3;
  r.num = 23;
  r.rotation = 2;
  r.fold = 4711;
  r.el = true;
  r.et = false;
  r.er = true;
  r.eb = true;
  r.name = "Стекло";
  r.note = "4-16-4";
  r.nameE = "Заказчик 1";
  r.nf = "/home/glass/окно.dxf";
  r.setZ = true;
  r.zakaz = "A-17";
  r.dateO = "05.03.2025";
  r.noteG = "Note 1";
  r.dist1 = "Рамка 16";
  r.dist2 = "Рамка 10";
  r.nameEL = "Кромка";
  r.nameET = "-";
  r.nameER = "Edge R";
  r.nameEB = "Edge B";
  return r;
}

// The pd and rotation values set on this sheet are not written: byte 1 and the int at 20 stay zero
// for kind 'M'.
TEST(ProjectRecord, SheetFieldsLandAtTheirOffsets) {
  ProjectRecord r;
  r.kind = 'M';
  r.x = 3210.0f;
  r.y = 2250.0f;
  r.q = 4;
  r.num = 22;
  r.name = "Серый";
  r.note = "Склад 2";
  r.pt = 0b1011;
  r.prt = 7;
  r.tl = 10.0f;
  r.tt = 6.0f;
  r.tr = 0.0f;
  r.tb = 8.5f;
  r.pd = "A";  // not part of a sheet record
  r.rotation = 2;
  const std::string b = r.encode(true);
  ASSERT_EQ(b.size(), 840u);
  EXPECT_EQ(b[0], 'M');
  EXPECT_EQ(b[1], '\0');
  // Each number takes four bytes, starting at offset 4.
  EXPECT_EQ(floatAt(b, 4), 3210.0f);
  EXPECT_EQ(floatAt(b, 8), 2250.0f);
  EXPECT_EQ(intAt(b, 12), 4);
  EXPECT_EQ(intAt(b, 16), 22);
  EXPECT_EQ(intAt(b, 20), 0);
  EXPECT_EQ(b.substr(32, 6), std::string("\x05\xD1\xE5\xF0\xFB\xE9", 6));  // length byte, then Windows-1251
  EXPECT_EQ(slotAt(b, 83), std::string("\xD1\xEA\xEB\xE0\xE4 2", 7));
  // The sheet-only fields sit past the part text slots: two ints from 240 and four floats from
  // 280.
  EXPECT_EQ(intAt(b, 240), 0b1011);
  EXPECT_EQ(intAt(b, 244), 7);
  EXPECT_EQ(floatAt(b, 280), 10.0f);
  EXPECT_EQ(floatAt(b, 284), 6.0f);
  EXPECT_EQ(floatAt(b, 288), 0.0f);
  EXPECT_EQ(floatAt(b, 292), 8.5f);
  // Everything a sheet does not use stays 0.
  for (std::size_t i : {134u, 185u, 236u, 320u, 371u, 473u, 524u, 626u, 779u, 839u}) EXPECT_EQ(b[i], '\0') << i;
}

// Text slots are 51 bytes apart (32, 83, 134, 185 and so on), one length byte then up to 50 bytes,
// while the four edge flags take one byte each from 28 to 31.
TEST(ProjectRecord, PartFieldsLandAtTheirOffsets) {
  const ProjectRecord r = fullPart();
  const std::string b = r.encode(true);
  ASSERT_EQ(b.size(), 840u);
  EXPECT_EQ(b[0], 'D');
  EXPECT_EQ(b[1], 'A');
  EXPECT_EQ(floatAt(b, 4), 1250.5f);
  EXPECT_EQ(floatAt(b, 8), 640.0f);
  EXPECT_EQ(intAt(b, 12), 3);
  EXPECT_EQ(intAt(b, 16), 23);
  EXPECT_EQ(intAt(b, 20), 2);
  EXPECT_EQ(intAt(b, 24), 4711);
  EXPECT_EQ(b.substr(28, 4), std::string("\x01\x00\x01\x01", 4));
  EXPECT_EQ(slotAt(b, 32), "\xD1\xF2\xE5\xEA\xEB\xEE");
  EXPECT_EQ(slotAt(b, 83), "4-16-4");
  EXPECT_EQ(slotAt(b, 134), "\xC7\xE0\xEA\xE0\xE7\xF7\xE8\xEA 1");
  // Only the ASCII prefix of the path is compared, since the rest is stored in the single-byte
  // code page.
  EXPECT_EQ(slotAt(b, 185).substr(0, 12), "/home/glass/");
  EXPECT_EQ(b[236], '\x01');
  EXPECT_EQ(slotAt(b, 320), "A-17");
  EXPECT_EQ(slotAt(b, 371), "05.03.2025");
  EXPECT_EQ(slotAt(b, 422), "Note 1");
  EXPECT_EQ(slotAt(b, 473), "\xD0\xE0\xEC\xEA\xE0 16");
  EXPECT_EQ(slotAt(b, 524), "\xD0\xE0\xEC\xEA\xE0 10");
  EXPECT_EQ(slotAt(b, 626), "\xCA\xF0\xEE\xEC\xEA\xE0");
  EXPECT_EQ(slotAt(b, 677), "-");
  EXPECT_EQ(slotAt(b, 728), "Edge R");
  EXPECT_EQ(slotAt(b, 779), "Edge B");
  // A part writes zero into the sheet-only fields.
  for (std::size_t i : {240u, 244u, 280u, 292u}) EXPECT_EQ(intAt(b, i), 0) << i;

  // A project file keeps no second spacer.
  const std::string spc = r.encode(false);
  // With false the slot at 524 is left as zeros while every other byte, including the slots from
  // 575 on, is unchanged, so the layout does not shift.
  EXPECT_EQ(spc[524], '\0');
  EXPECT_EQ(spc.substr(0, 524), b.substr(0, 524));
  EXPECT_EQ(spc.substr(575), b.substr(575));
}

TEST(ProjectRecord, DecodeGivesBackEveryField) {
  const ProjectRecord part = fullPart();
  // Encodes the full part and decodes it with the same flag; every field, Cyrillic texts included,
  // must come back unchanged.
  const ProjectRecord back = ProjectRecord::decode(part.encode(true), true);
  EXPECT_EQ(back.kind, 'D');
  EXPECT_EQ(back.pd, part.pd);
  EXPECT_EQ(back.x, part.x);
  EXPECT_EQ(back.y, part.y);
  EXPECT_EQ(back.q, part.q);
  EXPECT_EQ(back.num, part.num);
  EXPECT_EQ(back.rotation, part.rotation);
  EXPECT_EQ(back.fold, part.fold);
  EXPECT_EQ(std::tuple(back.el, back.et, back.er, back.eb, back.setZ), std::tuple(true, false, true, true, true));
  for (auto [got, want] : {std::pair{back.name, part.name}, {back.note, part.note}, {back.nameE, part.nameE},
                           {back.nf, part.nf}, {back.zakaz, part.zakaz}, {back.dateO, part.dateO},
                           {back.noteG, part.noteG}, {back.dist1, part.dist1}, {back.dist2, part.dist2},
                           {back.nameEL, part.nameEL}, {back.nameET, part.nameET}, {back.nameER, part.nameER},
                           {back.nameEB, part.nameEB}}) {
    EXPECT_EQ(got, want);
  }
  // Decoding with false ignores the slot at 524 even though it was written with true, so dist2
  // comes back empty.
  EXPECT_EQ(ProjectRecord::decode(part.encode(true), false).dist2, "");
}

TEST(ProjectRecord, TextsAreCutToFiftyAndHostileLengthBytesStayInTheirSlot) {
  ProjectRecord r = fullPart();
  r.dist1 = std::string(60, 'd');
  std::string b = r.encode(false);
  // The 60-character text is cut to the slot's 50 bytes, and the length byte says 50.
  EXPECT_EQ(static_cast<unsigned char>(b[473]), 50);
  b[32] = static_cast<char>(255);  // Name claims 255 characters
  b[779] = static_cast<char>(200);  // the last slot claims more than the record holds
  // Decode caps each length byte at 50, so the forged 255 in name reads only its own slot, the
  // original text and then the rest of the slot, and the 200 at 779 reads 50 bytes rather than
  // running past byte 839.
  const ProjectRecord back = ProjectRecord::decode(b, false);
  EXPECT_EQ(back.dist1, std::string(50, 'd'));
  EXPECT_EQ(utf8Length(back.name), 50u);  // the slot's 50 characters, never the next field
  EXPECT_EQ(back.name.rfind("Стекло", 0), 0u);
  EXPECT_EQ(back.nameEB.size(), 50u);
  // A record cut short reads as zeros past its end.
  const ProjectRecord cut = ProjectRecord::decode(std::string_view(b).substr(0, 100), false);
  EXPECT_EQ(cut.kind, 'D');
  // Offset 320 lies past the 100 bytes kept, so zakaz reads empty while the kind byte at 0
  // survives.
  EXPECT_EQ(cut.zakaz, "");
}

// A segment holds nine floats at 0 to 32, the kind byte at 36 followed by three zero bytes, and an
// int at 40, 44 bytes in all.
TEST(OutlineRecord, FieldsAndTheUnusedMark) {
  OutlineSegment s;
  s.kind = '2';
  s.outline = 777999111;
  s.values = {100.0f, 50.0f, 1.5f, -2.0f, std::numeric_limits<float>::quiet_NaN(), -1.0f, 3.0f, 4.0f, 25.0f};
  const std::string b = encodeOutlineSegment(s);
  ASSERT_EQ(b.size(), 44u);
  EXPECT_EQ(floatAt(b, 0), 100.0f);
  EXPECT_EQ(floatAt(b, 12), -2.0f);
  EXPECT_EQ(bitsAt(b, 16), std::bit_cast<std::uint32_t>(-1.0f));  // NaN is stored as exactly -1
  EXPECT_EQ(floatAt(b, 20), -1.0f);
  EXPECT_EQ(floatAt(b, 32), 25.0f);
  EXPECT_EQ(b[36], '2');
  EXPECT_EQ(b.substr(37, 3), std::string(3, '\0'));
  EXPECT_EQ(intAt(b, 40), 777999111);

  std::string stored = b;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::memcpy(stored.data() + 4, &nan, 4);  // a NaN in a file reads as -1 too
  const OutlineSegment back = decodeOutlineSegment(stored);
  // The stored NaN at offset 4 decodes to -1 as well, while an ordinary negative such as -2 passes
  // through.
  EXPECT_EQ(back.values[1], -1.0f);
  EXPECT_EQ(back.values[4], -1.0f);
  EXPECT_EQ(back.values[3], -2.0f);
  EXPECT_EQ(back.kind, '2');
  EXPECT_EQ(back.outline, 777999111);
}

TEST(OutlineRecord, ListRoundTripAndCutRecords) {
  OutlineList list(3);
  list[0].kind = 'b';
  list[0].outline = 5;
  list[1].kind = '1';
  list[1].outline = 5;
  list[1].startX() = 10.25f;
  list[2].kind = 'E';
  list[2].outline = 5;
  // A list has no header: its bytes are the segments back to back, so three segments take 132
  // bytes.
  const std::string bytes = encodeOutlineList(list);
  ASSERT_EQ(bytes.size(), 3 * 44u);
  EXPECT_EQ(decodeOutlineList(bytes), list);
  // An empty input decodes to an empty list, which still counts as a value.
  EXPECT_EQ(decodeOutlineList(""), OutlineList{});
  // 100 bytes are two segments plus 12 stray bytes, and such a cut input yields no value at all.
  EXPECT_FALSE(decodeOutlineList(std::string_view(bytes).substr(0, 100)).has_value());
}

}  // namespace
}  // namespace tesselo
