/*
 * Turns one layout history entry into fixed-size binary records and back, and saves or restores it
 * together with a file of kerf widths. encodeLayout writes sheet headers and sheets per material,
 * then part headers and parts, then offcuts and outline segments, all through one reused record
 * buffer. parseLayout detects the record size and counts the item records. It then fills
 * per-material lists whose headers bound how many items may arrive, and rejects the whole file on
 * any inconsistency. saveLayout and restoreLayout add file names, the paired write and read, and
 * status messages; a restore changes the history only after everything has parsed.
 */
#include "layout/layout_file.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "base/binary_io.h"
#include "base/codec.h"
#include "base/file_messages.h"
#include "base/pair_save.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/text_table.h"

namespace tesselo {
namespace {

namespace fs = std::filesystem;

// Status message texts; kSaved is lower-cased before it goes into the saved message.
constexpr const BiText& kLayout = text(TextId::Layout);
constexpr const BiText& kSaved = text(TextId::Saved);
constexpr const BiText& kRestored = text(TextId::LayoutOpened);

// The values of the kind byte at kKindAt, one per record kind; isKind accepts only these six.
constexpr char kSheetHeader = '1';
constexpr char kSheet = 'M';
constexpr char kPartHeader = '2';
constexpr char kPart = 'D';
constexpr char kOffcut = 'R';
constexpr char kOutline = 'A';

// kKindAt lies below the earlier 352-byte size, so both forms carry the kind byte at the same
// place; kMaterialAt, kIndexAt and kCountAt hold an item's material, its place in its list, and a
// header's item count.
constexpr std::size_t kKindAt = 101;
constexpr std::size_t kTextSize = 50;  // text50: a length byte and 50 bytes
constexpr std::size_t kDateSize = 20;  // text20
constexpr std::size_t kHeaderPieces = 4;
constexpr std::size_t kMaterialByteAt = 38;
constexpr std::size_t kMaterialAt = 308;
constexpr std::size_t kIndexAt = 312;
constexpr std::size_t kCountAt = 316;

// Offsets of the text50 slots from 102 on, 51 bytes apart.
constexpr std::size_t kText1 = 102;
constexpr std::size_t kText2 = 153;
constexpr std::size_t kText3 = 204;
constexpr std::size_t kText4 = 255;
// The four report header pieces go into these slots of every sheet header record, and parsing
// joins them in this order.
constexpr std::size_t kHeaderAt[kHeaderPieces] = {kText1, kText2, kText3, kText4};

// Edge band side names, current form only.
constexpr std::size_t kSideNameAt[4] = {349, 400, 451, 502};

// The float slots of an outline segment, in the order of OutlineSegment::values
// (width, height, start x, start y, end x, end y, centre x, centre y, radius).
constexpr std::size_t kSegmentAt[9] = {0, 4, 8, 12, 48, 52, 40, 44, 20};

bool isKind(char c) {
  return c == kSheetHeader || c == kSheet || c == kPartHeader || c == kPart || c == kOffcut || c == kOutline;
}

// The first `count` characters, trimmed: how texts go into their slots.
std::string leftTrimmed(std::string_view text, std::size_t count) { return trim(utf8Left(text, count)); }

std::string quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

// Lower case of a text in the letters Windows-1251 knows (Latin and Cyrillic).
std::string lowerCase(std::string_view utf8) {
  std::string bytes = toCp1251(utf8);
  for (char& c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    // After conversion each letter is one byte: A to Z and 0xC0 to 0xDF get 32 added, which maps
    // them onto a to z and 0xE0 to 0xFF; bytes from 0xE0 up stay as they are, and 0xA8 becomes
    // 0xB8.
    if ((b >= 'A' && b <= 'Z') || b >= 0xC0) {
      if (b < 0xE0) c = static_cast<char>(b + 32);
    } else if (b == 0xA8) {
      c = static_cast<char>(0xB8);  // Ё
    }
  }
  return fromCp1251(bytes);
}

// Writes the records into one buffer that each record reuses, so the bytes a
// kind does not use keep what the previous record left there.
class LayoutWriter {
 public:
  // Sets the kind byte and then appends a copy of the whole buffer, so each record's fields must
  // be written before its emit call.
  void emit(char kind) {
    w_.u8(kKindAt, static_cast<std::uint8_t>(kind));
    out_ += w_.bytes();
  }
  RecordWriter& w() { return w_; }
  std::string take() { return std::move(out_); }

 private:
  // Sized to the 556-byte current form; only that form is written.
  RecordWriter w_{layoutRecordSize};
  std::string out_;
};

// Stores the unsigned value's bits through the signed 16-bit writer; readers take them back with
// u16.
void u16(RecordWriter& w, std::size_t offset, std::uint16_t v) { w.i16(offset, static_cast<std::int16_t>(v)); }

// material and index go to kMaterialAt and kIndexAt, and s.Num goes to the material byte;
// parseLayout accepts the record only when that byte equals the material slot.
void writeSheet(RecordWriter& w, const SheetPiece& s, int material, int index) {
  w.f32(0, s.X);
  w.f32(4, s.Y);
  w.f32(8, s.UX);
  w.f32(12, s.UY);
  u16(w, 28, s.NC);
  w.u8(kMaterialByteAt, s.Num);
  w.f32(40, s.TL);
  w.f32(44, s.TT);
  w.f32(48, s.TR);
  w.f32(52, s.TB);
  u16(w, 56, s.PartCount);
  w.u8(58, s.InLayout ? 1 : 0);
  w.i32(68, s.PRT);
  w.f32(76, s.Area);
  w.f32(80, s.OffcutArea);
  w.f32(84, s.WasteArea);
  w.f32(88, s.CutLength);
  w.i32(92, s.Copies);
  w.i32(96, s.CopyOf);
  w.u8(100, s.Turned ? 1 : 0);
  // The note is cut to kTextSize characters and trimmed before it goes into its slot.
  w.str(kText1, kTextSize, leftTrimmed(s.Note, kTextSize));
  w.i32(kMaterialAt, material);
  w.i32(kIndexAt, index);
  w.u8(348, static_cast<std::uint8_t>(s.Pr));
}

void writePart(RecordWriter& w, const PartPiece& d, int material, int index) {
  w.f32(0, d.X);
  w.f32(4, d.Y);
  w.i32(16, d.Id);
  w.f32(20, d.PosX);
  w.f32(24, d.PosY);
  u16(w, 28, d.NC);
  w.i32(32, d.Sheet);
  w.u8(36, d.Rotation);
  w.u8(37, d.Rotated ? 1 : 0);
  w.u8(kMaterialByteAt, d.Num);
  w.u8(58, d.Placed ? 1 : 0);
  w.u8(59, d.EL ? 1 : 0);
  w.u8(60, d.ET ? 1 : 0);
  w.u8(61, d.ER ? 1 : 0);
  w.u8(62, d.EB ? 1 : 0);
  w.u8(63, static_cast<std::uint8_t>(d.PD));
  // The slot after PD held a value of the part record that means nothing
  // outside the program that wrote it; readers ignore it.
  w.i32(64, 0);
  w.i32(68, d.Fold);
  w.u8(72, d.SetZ ? 1 : 0);
  w.f32(76, d.Area);
  w.str(kText1, kTextSize, leftTrimmed(d.Note, kTextSize));
  w.str(kText2, kTextSize, leftTrimmed(d.NameE, kTextSize));
  w.str(kText3, kTextSize, leftTrimmed(d.Zakaz, kTextSize));
  w.str(kText4, kTextSize, leftTrimmed(d.NoteG, kTextSize));
  w.i32(kMaterialAt, material);
  w.i32(kIndexAt, index);
  // The order date is trimmed and cut to the 20 characters of its text20 slot.
  w.str(320, kDateSize, leftTrimmed(trim(d.DateO), kDateSize));
  w.i32(344, d.LabelNo);
  const std::string* sides[4] = {&d.NameEL, &d.NameET, &d.NameER, &d.NameEB};
  // Side names are cut but not trimmed here; readPart trims them and turns an empty one into "-".
  for (std::size_t i = 0; i < 4; ++i) w.str(kSideNameAt[i], kTextSize, utf8Left(*sides[i], kTextSize));
}

void writeOffcut(RecordWriter& w, const OffcutMark& r) {
  w.f32(0, r.PosX);
  w.f32(4, r.PosY);
  w.f32(8, r.Length);
  w.f32(12, r.Height);
  // Only the low 16 bits of the Id fit the slot: an Id of 70000 is stored as 4464, and readOffcut
  // gives back 4464.
  u16(w, 28, static_cast<std::uint16_t>(static_cast<std::uint32_t>(r.Id) & 0xFFFFu));
  w.i32(32, r.Sheet);
  w.u8(kMaterialByteAt, static_cast<std::uint8_t>(r.Num));
  w.f32(76, r.Area);
  w.i32(92, r.Copies);
  w.str(kText1, kTextSize, leftTrimmed(r.Name, kTextSize));
}

void writeSegment(RecordWriter& w, const OutlineSegment& s) {
  // NaN values are written as -1, and readSegment also turns NaN into -1, so an unused value reads
  // as -1 either way.
  for (std::size_t i = 0; i < s.values.size(); ++i) w.f32(kSegmentAt[i], std::isnan(s.values[i]) ? -1.0f : s.values[i]);
  w.u8(63, static_cast<std::uint8_t>(s.kind));
  w.i32(68, s.outline);
}

// --- reading ---

std::optional<LayoutFormat> detectFormat(std::string_view bytes) {
  const std::size_t size = bytes.size();
  if (size >= layoutRecordSize) {
    // The kind byte of the last whole 556-byte record decides first. A 1112-byte file checks
    // offset 657 and, if that byte is a kind, is Current. A 704-byte file checks offset 101 of its
    // first record; 704 is not a multiple of 556 but is one of 352, so it is Earlier.
    const std::size_t last = (size / layoutRecordSize - 1) * layoutRecordSize;
    if (isKind(bytes[last + kKindAt])) {
      if (size % layoutRecordSize == 0) return LayoutFormat::Current;
      // Cut short, unless the whole file reads as the earlier form.
      if (size % earlierLayoutRecordSize == 0) return LayoutFormat::Earlier;
      return std::nullopt;
    }
  }
  // Reached when the file is shorter than 556 bytes or its last 556-byte record has no kind byte;
  // only a nonzero multiple of 352 passes, and an empty file gives nothing.
  if (size > 0 && size % earlierLayoutRecordSize == 0) return LayoutFormat::Earlier;
  return std::nullopt;
}

// Reads one record's fields; any float that is not finite marks the layout bad.
class FieldReader {
 public:
  // bad is held by reference and shared by every reader of one parse, so a single non-finite float
  // ends the parse loop.
  FieldReader(std::string_view record, bool& bad) : r_(record), bad_(bad) {}

  // Only floats are checked for finiteness; integers and texts are taken as they are.
  float f(std::size_t offset) const {
    const float v = r_.f32(offset);
    if (!std::isfinite(v)) bad_ = true;
    return v;
  }
  std::uint8_t u8(std::size_t offset) const { return r_.u8(offset); }
  bool flag(std::size_t offset) const { return r_.u8(offset) != 0; }
  std::uint16_t u16(std::size_t offset) const { return r_.u16(offset); }
  std::int32_t i32(std::size_t offset) const { return r_.i32(offset); }
  char ch(std::size_t offset) const { return static_cast<char>(r_.u8(offset)); }
  std::string text(std::size_t offset, std::size_t capacity = kTextSize) const { return r_.str(offset, capacity); }
  std::string trimmed(std::size_t offset, std::size_t capacity = kTextSize) const {
    return trim(text(offset, capacity));
  }

 private:
  RecordReader r_;
  bool& bad_;
};

SheetPiece readSheet(const FieldReader& r, bool current) {
  SheetPiece s;
  s.X = r.f(0);
  s.Y = r.f(4);
  s.UX = r.f(8);
  s.UY = r.f(12);
  s.NC = r.u16(28);
  s.Num = r.u8(kMaterialByteAt);
  s.TL = r.f(40);
  s.TT = r.f(44);
  s.TR = r.f(48);
  s.TB = r.f(52);
  s.PartCount = r.u16(56);
  s.InLayout = r.flag(58);
  // In the current form PRT is the i32 at 68 cut to its low byte; earlier-form records give 0.
  s.PRT = current ? static_cast<std::uint8_t>(r.i32(68)) : 0;
  s.Area = r.f(76);
  s.OffcutArea = r.f(80);
  s.WasteArea = r.f(84);
  s.CutLength = r.f(88);
  s.Copies = r.i32(92);
  s.CopyOf = r.i32(96);
  s.Turned = r.flag(100);
  // The sheet note is kept untrimmed, unlike the part and offcut texts.
  s.Note = r.text(kText1);
  s.Pr = r.ch(348);
  return s;  // Id and FirstCut stay zero; the cut lines are derived again
}

PartPiece readPart(const FieldReader& r, bool current) {
  PartPiece d;
  d.X = r.f(0);
  d.Y = r.f(4);
  d.Id = r.i32(16);
  d.PosX = r.f(20);
  d.PosY = r.f(24);
  d.NC = r.u16(28);
  d.Sheet = r.i32(32);
  d.Rotation = r.u8(36);
  d.Rotated = r.flag(37);
  d.Num = r.u8(kMaterialByteAt);
  d.Placed = r.flag(58);
  d.EL = r.flag(59);
  d.ET = r.flag(60);
  d.ER = r.flag(61);
  d.EB = r.flag(62);
  d.PD = r.ch(63);
  d.Fold = r.i32(68);
  d.SetZ = r.flag(72);
  d.Area = r.f(76);
  d.Note = r.trimmed(kText1);
  d.NameE = r.trimmed(kText2);
  d.Zakaz = r.trimmed(kText3);
  d.NoteG = r.trimmed(kText4);
  d.DateO = r.trimmed(320, kDateSize);
  d.LabelNo = r.i32(344);
  std::string* sides[4] = {&d.NameEL, &d.NameET, &d.NameER, &d.NameEB};
  for (std::size_t i = 0; i < 4; ++i) {
    // Side names are not read from earlier-form records, so every side there becomes "-"; in the
    // current form an empty slot also becomes "-".
    std::string name = current ? r.trimmed(kSideNameAt[i]) : std::string();
    *sides[i] = name.empty() ? "-" : std::move(name);
  }
  return d;
}

OffcutMark readOffcut(const FieldReader& r) {
  OffcutMark o;
  o.PosX = r.f(0);
  o.PosY = r.f(4);
  o.Length = r.f(8);
  o.Height = r.f(12);
  o.Id = r.u16(28);
  o.Sheet = r.i32(32);
  o.Num = r.u8(kMaterialByteAt);
  o.Area = r.f(76);
  o.Copies = r.i32(92);
  o.Name = r.trimmed(kText1);
  return o;
}

// Reads without FieldReader because NaN is allowed here; only infinities mark the layout bad.
OutlineSegment readSegment(std::string_view record, bool& bad) {
  const RecordReader r(record);
  OutlineSegment s;
  for (std::size_t i = 0; i < s.values.size(); ++i) {
    const float v = r.f32(kSegmentAt[i]);
    if (std::isinf(v)) bad = true;
    s.values[i] = std::isnan(v) ? -1.0f : v;  // the writer's mark of an unused value
  }
  s.kind = static_cast<char>(r.u8(63));
  s.outline = r.i32(68);
  return s;
}

// One per-material list being filled: its header was read, and which items came.
struct Slots {
  bool header = false;
  // One flag per item the header announced; the vector stays empty until the header arrives.
  std::vector<bool> filled;
};

// Takes item `index` of a list; false when it lies outside the header's count or came before.
bool take(Slots& slots, std::int32_t index) {
  // Rejects an item that comes before its header, a negative or too-large index, and a second
  // record for the same index, so each index is filled at most once.
  if (!slots.header || index < 0 || static_cast<std::size_t>(index) >= slots.filled.size()) return false;
  const auto i = static_cast<std::size_t>(index);
  if (slots.filled[i]) return false;
  slots.filled[i] = true;
  return true;
}

// An unfilled slot means a header promised more items than came; a list whose header never
// appeared has no slots and passes.
bool allFilled(const std::vector<Slots>& lists) {
  for (const Slots& s : lists) {
    for (const bool f : s.filled) {
      if (!f) return false;
    }
  }
  return true;
}

// References between the records: every index a consumer follows must lead somewhere.
bool referencesHold(const HistoryEntry& e) {
  // CopyOf and a part's Sheet may be -1 or an index into the same material's sheet list; a
  // Rotation above 2 is rejected.
  for (std::size_t m = 0; m < e.sheets.size(); ++m) {
    const auto count = static_cast<std::int64_t>(e.sheets[m].size());
    for (const SheetPiece& s : e.sheets[m]) {
      if (s.CopyOf < -1 || s.CopyOf >= count) return false;
    }
    for (const PartPiece& d : e.parts[m]) {
      if (d.Sheet < -1 || d.Sheet >= count || d.Rotation > 2) return false;
    }
  }
  // Each offcut must name an existing material and a sheet that exists within that material.
  for (const OffcutMark& r : e.offcuts) {
    if (r.Num < 0 || static_cast<std::size_t>(r.Num) >= e.sheets.size()) return false;
    if (r.Sheet < 0 || static_cast<std::size_t>(r.Sheet) >= e.sheets[static_cast<std::size_t>(r.Num)].size())
      return false;
  }
  return true;
}

}  // namespace

std::string encodeLayout(const HistoryEntry& entry, int materialCount, float commonKerf,
                         std::string_view reportHeader) {
  // A record names its material in one byte: materials beyond that cannot be stored.
  const int materials = std::clamp(materialCount, 0, 256);
  // For materials the entry has no list for, these give null, and such a material gets a header
  // with count 0 and no items.
  const auto sheetsOf = [&](int m) -> const std::vector<SheetPiece>* {
    return m < static_cast<int>(entry.sheets.size()) ? &entry.sheets[static_cast<std::size_t>(m)] : nullptr;
  };
  const auto partsOf = [&](int m) -> const std::vector<PartPiece>* {
    return m < static_cast<int>(entry.parts.size()) ? &entry.parts[static_cast<std::size_t>(m)] : nullptr;
  };

  // The header in four pieces of 50 characters.
  std::string rest = utf8Left(trim(reportHeader), reportHeaderMax);
  // The trimmed header, at most 200 characters, is split into 50-character pieces, and erase
  // removes each piece's byte length so multibyte characters stay whole. A 120-character header
  // gives pieces of 50, 50 and 20 characters and an empty fourth.
  std::string pieces[kHeaderPieces];
  for (std::string& piece : pieces) {
    piece = utf8Left(rest, kTextSize);
    rest.erase(0, piece.size());
  }

  LayoutWriter out;
  RecordWriter& w = out.w();
  for (int m = 0; m < materials; ++m) {
    const auto* sheets = sheetsOf(m);
    const int count = sheets ? static_cast<int>(sheets->size()) : 0;
    // Every sheet header carries the common kerf width and the whole report header.
    w.f32(0, commonKerf);
    w.u8(kMaterialByteAt, static_cast<std::uint8_t>(m));
    for (std::size_t i = 0; i < kHeaderPieces; ++i) w.str(kHeaderAt[i], kTextSize, pieces[i]);
    // The count must match the sheet records that follow, because parseLayout requires every
    // announced index to be filled.
    w.i32(kCountAt, count);
    out.emit(kSheetHeader);
    for (int j = 0; j < count; ++j) {
      writeSheet(w, (*sheets)[static_cast<std::size_t>(j)], m, j);
      out.emit(kSheet);
    }
  }
  for (int m = 0; m < materials; ++m) {
    const auto* parts = partsOf(m);
    const int count = parts ? static_cast<int>(parts->size()) : 0;
    // Part headers set only the material byte and the count; the other bytes keep what the last
    // sheet record left.
    w.u8(kMaterialByteAt, static_cast<std::uint8_t>(m));
    w.i32(kCountAt, count);
    out.emit(kPartHeader);
    for (int j = 0; j < count; ++j) {
      writePart(w, (*parts)[static_cast<std::size_t>(j)], m, j);
      out.emit(kPart);
    }
  }
  // Offcuts and outline segments have no header, and the parser appends them in file order.
  for (const OffcutMark& r : entry.offcuts) {
    writeOffcut(w, r);
    out.emit(kOffcut);
  }
  for (const OutlineSegment& s : entry.outlines) {
    writeSegment(w, s);
    out.emit(kOutline);
  }
  return out.take();
}

std::optional<ParsedLayout> parseLayout(std::string_view bytes, int materialCount) {
  const auto format = detectFormat(bytes);
  if (!format) return std::nullopt;
  const bool current = *format == LayoutFormat::Current;
  const std::size_t size = current ? layoutRecordSize : earlierLayoutRecordSize;
  // detectFormat guarantees that the size is a whole multiple of the chosen record size.
  const std::size_t records = bytes.size() / size;
  const auto record = [&](std::size_t i) { return bytes.substr(i * size, size); };

  // Item records first counted, so that no header count can make the lists
  // larger than the file could fill.
  std::size_t sheetItems = 0;
  std::size_t partItems = 0;
  // A pass over the kind bytes alone: an unknown kind rejects the file before any list is sized,
  // and the item totals bound the header counts below.
  for (std::size_t i = 0; i < records; ++i) {
    const char kind = record(i)[kKindAt];
    if (!isKind(kind)) return std::nullopt;
    sheetItems += kind == kSheet ? 1 : 0;
    partItems += kind == kPart ? 1 : 0;
  }

  const int materials = std::max(materialCount, 0);
  const auto ms = static_cast<std::size_t>(materials);
  ParsedLayout parsed;
  parsed.format = *format;
  HistoryEntry& e = parsed.entry;
  e.reset(materials);
  std::vector<Slots> sheetSlots(ms);
  std::vector<Slots> partSlots(ms);
  std::size_t sheetsClaimed = 0;
  std::size_t partsClaimed = 0;
  bool bad = false;

  // A header opens the list of its material once, for at most the items the file still holds.
  const auto openList = [&](Slots& slots, std::int32_t count, std::size_t& claimed, std::size_t items) {
    // Rejects a second header for the same material, a negative count, or a count larger than the
    // unclaimed items. With three sheet records, a header claiming 2 leaves 1, so a later header
    // claiming 2 fails.
    if (slots.header || count < 0 || static_cast<std::size_t>(count) > items - claimed) return false;
    claimed += static_cast<std::size_t>(count);
    slots.header = true;
    slots.filled.assign(static_cast<std::size_t>(count), false);
    return true;
  };
  // The material an item record names, checked against the list and against its own Num byte.
  const auto itemMaterial = [&](const FieldReader& r) -> int {
    // The i32 material slot must name a material below materialCount and must equal the one-byte
    // material field.
    const std::int32_t m = r.i32(kMaterialAt);
    if (m < 0 || m >= materials || r.u8(kMaterialByteAt) != m) return -1;
    return m;
  };

  // Records are handled in file order, so a header must come before its items, or take fails.
  for (std::size_t i = 0; i < records && !bad; ++i) {
    const std::string_view rec = record(i);
    const FieldReader r(rec, bad);
    switch (rec[kKindAt]) {
      case kSheetHeader: {
        // Headers name their material by the byte alone.
        const int m = r.u8(kMaterialByteAt);
        if (m >= materials) return std::nullopt;
        const std::int32_t count = r.i32(kCountAt);
        if (!openList(sheetSlots[static_cast<std::size_t>(m)], count, sheetsClaimed, sheetItems)) return std::nullopt;
        // The list is sized here and filled by index; any slot left unfilled is caught by
        // allFilled after the loop.
        e.sheets[static_cast<std::size_t>(m)].resize(static_cast<std::size_t>(count));
        // Each sheet header overwrites commonKerf and the report header, so the last one read
        // wins.
        parsed.commonKerf = r.f(0);
        if (current) {
          std::string header;
          for (const std::size_t at : kHeaderAt) header += r.text(at);
          parsed.reportHeader = trim(header);
        }
        break;
      }
      case kSheet: {
        const int m = itemMaterial(r);
        if (m < 0) return std::nullopt;
        const std::int32_t index = r.i32(kIndexAt);
        if (!take(sheetSlots[static_cast<std::size_t>(m)], index)) return std::nullopt;
        e.sheets[static_cast<std::size_t>(m)][static_cast<std::size_t>(index)] = readSheet(r, current);
        break;
      }
      case kPartHeader: {
        const int m = r.u8(kMaterialByteAt);
        if (m >= materials) return std::nullopt;
        const std::int32_t count = r.i32(kCountAt);
        if (!openList(partSlots[static_cast<std::size_t>(m)], count, partsClaimed, partItems)) return std::nullopt;
        e.parts[static_cast<std::size_t>(m)].resize(static_cast<std::size_t>(count));
        break;
      }
      case kPart: {
        const int m = itemMaterial(r);
        if (m < 0) return std::nullopt;
        const std::int32_t index = r.i32(kIndexAt);
        if (!take(partSlots[static_cast<std::size_t>(m)], index)) return std::nullopt;
        e.parts[static_cast<std::size_t>(m)][static_cast<std::size_t>(index)] = readPart(r, current);
        break;
      }
      case kOffcut:
        // Offcuts are not checked here; referencesHold checks their material and sheet after the
        // loop.
        e.offcuts.push_back(readOffcut(r));
        break;
      case kOutline:
        e.outlines.push_back(readSegment(rec, bad));
        break;
      default:
        return std::nullopt;
    }
  }
  // A file with no sheet header at all is rejected even when every other check passes.
  const bool anySheetHeader =
      std::any_of(sheetSlots.begin(), sheetSlots.end(), [](const Slots& s) { return s.header; });
  if (bad || !anySheetHeader || !allFilled(sheetSlots) || !allFilled(partSlots) || !referencesHold(e)) {
    return std::nullopt;
  }
  // A material is active only when it has both sheets and parts.
  for (std::size_t m = 0; m < ms; ++m) e.active[m] = !e.sheets[m].empty() && !e.parts[m].empty();
  return parsed;
}

// Four bytes per width, in table row order.
std::string encodeKerfFile(const std::vector<float>& kerfWidths) {
  RecordWriter w(4 * kerfWidths.size());
  for (std::size_t i = 0; i < kerfWidths.size(); ++i) w.f32(4 * i, kerfWidths[i]);
  return std::move(w.bytes());
}

std::optional<std::vector<float>> parseKerfFile(std::string_view bytes) {
  // Empty input passes and gives an empty list, which restoreLayout then pads with the common
  // kerf.
  if (bytes.size() % 4 != 0) return std::nullopt;
  const RecordReader r(bytes);
  std::vector<float> values;
  values.reserve(bytes.size() / 4);
  for (std::size_t at = 0; at < bytes.size(); at += 4) {
    const float v = r.f32(at);
    if (!std::isfinite(v) || v < 0) return std::nullopt;
    values.push_back(v);
  }
  return values;
}

fs::path kerfFilePath(const fs::path& layoutFile) {
  const std::string name = layoutFile.filename().string();
  const std::size_t length = utf8Length(name);
  // Length and cut count UTF-8 characters: "job.sl3" becomes "job.kw3", and a two-character name
  // "ab" becomes "ab.kw3".
  const std::string stem = length >= 4 ? utf8Left(name, length - 4) : name;
  return layoutFile.parent_path() / (stem + ".kw3");
}

fs::path layoutFilePath(const fs::path& chosen) {
  const std::string name = chosen.string();
  if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".sl3") == 0) return chosen;
  return fs::path(name + ".sl3");
}

SaveLayoutReport saveLayout(ProjectTables& tables, const LayoutHistory& history, const fs::path& chosen,
                            std::string_view reportHeader, const AskYesNo& ask) {
  SaveLayoutReport report;
  // An empty name returns the default Cancelled report and touches no file.
  if (chosen.empty()) return report;
  report.layoutFile = layoutFilePath(chosen);
  report.kerfFile = kerfFilePath(report.layoutFile);
  std::error_code ec;
  // A missing ask counts as No; an error from exists counts as no file, so the save goes ahead
  // without asking.
  if (fs::exists(report.layoutFile, ec) && !(ask && ask(messages::fileExistsRewrite.in(tables.language)))) {
    return report;
  }

  // The shown entry is encoded for the table's current material count, and the kerf widths are
  // taken row by row from the KW column of materialKerfTable.
  const std::string layoutBytes =
      encodeLayout(history.shown(), tables.materialCount(), history.commonKerf, reportHeader);
  std::vector<float> kerfWidths;
  kerfWidths.reserve(static_cast<std::size_t>(tables.materialKerfTable.rowCount()));
  for (int i = 0; i < tables.materialKerfTable.rowCount(); ++i) {
    kerfWidths.push_back(static_cast<float>(Table::toFloat(tables.materialKerfTable.rowAt(i).values[MaterialField::KW])));
  }

  const Language lang = tables.language;
  const PairSaveOutcome outcome =
      savePair({report.layoutFile, report.kerfFile}, layoutBytes, encodeKerfFile(kerfWidths));
  if (!outcome.saved) {
    report.result = SaveLayoutResult::Failed;
    report.message = notWrittenMessage(file_texts::LayoutNotSaved, report.layoutFile.string(), outcome.error, lang);
    // When the file that failed is not the layout file, its quoted name is added to the message.
    if (!outcome.file.empty() && outcome.file != report.layoutFile) report.message += " (" + quoted(outcome.file) + ")";
    tables.status().showStatus(report.message, StatusKind::Error, 20);
    return report;
  }
  report.result = SaveLayoutResult::Saved;
  // The saved word is lower-cased, Cyrillic included, because it follows the quoted file name.
  report.message = kLayout.in(lang) + " " + quoted(report.layoutFile) + " " + lowerCase(kSaved.in(lang));
  tables.status().showStatus(report.message, StatusKind::Confirmation, 20);
  return report;
}

RestoreLayoutReport restoreLayout(ProjectTables& tables, LayoutHistory& history, const fs::path& fileName,
                                  const std::string& reportHeader) {
  RestoreLayoutReport report;
  report.reportHeader = reportHeader;
  const FilePair pair{fileName, kerfFilePath(fileName)};
  const PairContent files = readPair(pair);
  // An interrupted pair save is reported before either file's content is looked at.
  if (files.state == PairState::Interrupted) {
    report.result = RestoreLayoutResult::Interrupted;
    report.message = interruptedSaveMessage(pair, files, tables.language);
    tables.status().showStatus(report.message, StatusKind::Error, 20);
    return report;
  }
  const FileContent& content = files.first;
  if (content.status == FileReadStatus::Missing) {
    report.result = RestoreLayoutResult::Missing;
    report.message = tables.showFileProblem(messages::fileNotFound, fileName.string());
    return report;
  }
  std::optional<ParsedLayout> parsed;
  // Any read status other than Ok or Missing leaves parsed empty and is reported as a destroyed
  // file.
  if (content.status == FileReadStatus::Ok) parsed = parseLayout(content.bytes, tables.materialCount());
  if (!parsed) {
    report.result = RestoreLayoutResult::Destroyed;
    report.message = tables.showFileProblem(messages::fileDestroyed, fileName.string());
    return report;
  }

  // Kerf widths: the kerf file's values; materials it has no value for, or
  // all of them when it is missing or unreadable, take the common kerf width.
  std::vector<float> kerf;
  const FileContent& kerfContent = files.second;
  // A kerf file that is missing or fails parseKerfFile is ignored, and kerfFileUsed stays false.
  if (kerfContent.status == FileReadStatus::Ok) {
    if (auto values = parseKerfFile(kerfContent.bytes)) {
      kerf = std::move(*values);
      report.kerfFileUsed = true;
    }
  }
  const auto rows = static_cast<std::size_t>(tables.materialKerfTable.rowCount());
  // Extra values beyond the table's rows are kept, and a short list is padded with the common
  // kerf: 2 values for 5 rows get 3 padded values.
  if (kerf.size() < rows) kerf.resize(rows, parsed->commonKerf);

  // Everything is read and checked: only now does anything change.
  report.entryIndex = history.nextMark;
  // The entry is written at nextMark before advance moves the mark, so entryIndex names the slot
  // that was written.
  history.entry(history.nextMark) = std::move(parsed->entry);
  history.kerfOf = std::move(kerf);
  history.commonKerf = parsed->commonKerf;
  history.advance();

  report.result = RestoreLayoutResult::Restored;
  report.format = parsed->format;
  // The file's header replaces the edit text only when it was read, which is only in the current
  // form.
  if (parsed->reportHeader) report.reportHeader = *parsed->reportHeader;
  report.message = kRestored.in(tables.language) + " " + quoted(fileName);
  tables.status().showStatus(report.message, StatusKind::Confirmation, 20);
  return report;
}

}  // namespace tesselo
