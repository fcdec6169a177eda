#include "project/jpeg_picture.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <new>
#include <vector>

#include <jpeglib.h>

namespace tesselo {
namespace {

// Largest decoded picture we accept, in pixels (64 MB as an Image). Even at
// 1/8 this is a picture of a billion pixels; anything bigger is a damaged or
// hostile header, and the material gets its plain picture instead.
constexpr std::uint64_t kMaxDecodedPixels = std::uint64_t{1} << 24;

// Memory libjpeg may use for whole-image buffers (progressive and
// multi-scan files keep all coefficients at full size). Without a limit a
// forged header could ask for gigabytes; above it libjpeg stops with an error.
constexpr long kMaxJpegMemory = 512L * 1024L * 1024L;

// libjpeg's default error_exit calls exit(): ours jumps back to the decoder.
struct ErrorManager {
  jpeg_error_mgr pub;  // first member: libjpeg only knows cinfo->err
  std::jmp_buf jump;
};

[[noreturn]] void jumpOnError(j_common_ptr cinfo) {
  auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
  std::longjmp(errors->jump, 1);
}

// Warnings and traces would go to stderr; a material picture has nowhere to
// show them, and the outcome is decided by success or failure alone.
void ignoreMessage(j_common_ptr) {}

struct Decoder {
  jpeg_decompress_struct cinfo{};
  ErrorManager errors{};
  std::FILE* file = nullptr;
  Image* out = nullptr;
};

std::uint32_t opaque(unsigned r, unsigned g, unsigned b) {
  return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// Ink amounts to screen colour, the naive way every viewer uses for
// thumbnails: each ink and the black darken their channel multiplicatively.
std::uint32_t cmykToArgb(unsigned c, unsigned m, unsigned y, unsigned k) {
  const auto channel = [k](unsigned ink) { return ((255u - ink) * (255u - k) + 127u) / 255u; };
  return opaque(channel(c), channel(m), channel(y));
}

// Runs libjpeg from d.file into *d.out. The setjmp lives here and no object
// with a destructor is alive across a libjpeg call in this function, so the
// longjmp out of libjpeg only skips libjpeg's own C frames. Everything that must survive the jump
// lives in `d`, in the caller's frame. The caller destroys the decompressor.
bool runDecoder(Decoder& d) {
  if (setjmp(d.errors.jump) != 0) return false;

  jpeg_create_decompress(&d.cinfo);
  d.cinfo.mem->max_memory_to_use = kMaxJpegMemory;
  jpeg_stdio_src(&d.cinfo, d.file);
  jpeg_read_header(&d.cinfo, TRUE);  // an error, never a suspension, with a stdio source

  // Four-channel files come out as inks; everything else (grey, YCbCr, RGB)
  // as RGB, which libjpeg converts for us.
  const bool inks = d.cinfo.jpeg_color_space == JCS_CMYK || d.cinfo.jpeg_color_space == JCS_YCCK;
  d.cinfo.out_color_space = inks ? JCS_CMYK : JCS_RGB;
  d.cinfo.scale_num = 1;
  d.cinfo.scale_denom = static_cast<unsigned>(jpegScaleDenominator(static_cast<int>(d.cinfo.image_width),
                                                                    static_cast<int>(d.cinfo.image_height)));
  jpeg_calc_output_dimensions(&d.cinfo);
  const std::uint64_t pixelCount = std::uint64_t{d.cinfo.output_width} * d.cinfo.output_height;
  if (pixelCount == 0 || pixelCount > kMaxDecodedPixels) return false;

  jpeg_start_decompress(&d.cinfo);
  const int components = d.cinfo.output_components;
  if (components != (inks ? 4 : 3)) return false;

  const int width = static_cast<int>(d.cinfo.output_width);
  const int height = static_cast<int>(d.cinfo.output_height);
  *d.out = Image(width, height);  // may throw bad_alloc; the caller catches it
  // Adobe's programs store inks inverted (0 = full ink) and say so with
  // their APP14 marker; other writers store them as they are.
  const bool invertedInks = inks && d.cinfo.saw_Adobe_marker;

  // Freed with the decompressor, so a jump out of the loop leaks nothing.
  JSAMPARRAY row = (*d.cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&d.cinfo), JPOOL_IMAGE,
                                                static_cast<JDIMENSION>(width * components), 1);
  while (d.cinfo.output_scanline < d.cinfo.output_height) {
    const int y = static_cast<int>(d.cinfo.output_scanline);
    if (jpeg_read_scanlines(&d.cinfo, row, 1) != 1) return false;
    const JSAMPLE* p = row[0];
    std::uint32_t* target = &d.out->pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)];
    for (int x = 0; x < width; ++x, p += components) {
      if (!inks) {
        target[x] = opaque(p[0], p[1], p[2]);
      } else if (invertedInks) {
        target[x] = cmykToArgb(255u - p[0], 255u - p[1], 255u - p[2], 255u - p[3]);
      } else {
        target[x] = cmykToArgb(p[0], p[1], p[2], p[3]);
      }
    }
  }
  // No jpeg_finish_decompress: every pixel is read, and whatever follows the
  // picture in the file (junk, a missing end marker) cannot change it.
  return true;
}

// For each target cell, the source cells it covers and by how much. A
// target cell spans `from` units and a source cell `to` units, so the
// overlaps are whole numbers and each target cell's weights add up to `from`.
struct Tap {
  int source;
  std::uint64_t weight;
};

std::vector<std::vector<Tap>> coverage(int from, int to) {
  std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(to));
  for (int i = 0; i < to; ++i) {
    const std::int64_t begin = std::int64_t{i} * from;
    const std::int64_t end = begin + from;
    for (std::int64_t s = begin / to; s * to < end; ++s) {
      const std::int64_t overlap = std::min(end, (s + 1) * to) - std::max(begin, s * to);
      if (overlap > 0) taps[static_cast<std::size_t>(i)].push_back({static_cast<int>(s), static_cast<std::uint64_t>(overlap)});
    }
  }
  return taps;
}

}  // namespace

std::optional<Image> decodeJpegFile(const std::filesystem::path& file) {
  Decoder d;
  d.file = std::fopen(file.c_str(), "rb");
  if (d.file == nullptr) return std::nullopt;

  Image picture;
  d.out = &picture;
  d.cinfo.err = jpeg_std_error(&d.errors.pub);
  d.errors.pub.error_exit = jumpOnError;
  d.errors.pub.output_message = ignoreMessage;

  // A file that ends early is kept: libjpeg warns, ends the data with a
  // made-up end marker and decodes the missing rows in grey. The picture's
  // top part is the real one, and a half-grey picture tells the user more
  // than the plain one; only a file libjpeg gives up on counts as undecoded.
  bool decoded = false;
  try {
    decoded = runDecoder(d);
  } catch (const std::bad_alloc&) {
    decoded = false;
  }
  jpeg_destroy_decompress(&d.cinfo);
  std::fclose(d.file);
  if (!decoded) return std::nullopt;
  return picture;
}

int jpegScaleDenominator(int width, int height, int minSide) {
  for (const int d : {8, 4, 2}) {
    // libjpeg rounds reduced sizes up.
    if ((width + d - 1) / d >= minSide && (height + d - 1) / d >= minSide) return d;
  }
  return 1;
}

Image scalePicture(const Image& source, int width, int height) {
  if (width < 1 || height < 1 || source.isNull()) return Image();
  const std::size_t sourceWidth = static_cast<std::size_t>(source.width);
  if (source.pixels.size() < sourceWidth * static_cast<std::size_t>(source.height)) return Image();

  const auto columns = coverage(source.width, width);
  const auto rows = coverage(source.height, height);

  // Sums per channel, alpha first, colours premultiplied by alpha so a
  // transparent pixel's colour counts for nothing. Whole numbers keep the
  // result exact: at most 255 * 255 * (source pixel count) per sum.
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint64_t> across(stride * static_cast<std::size_t>(source.height), 0);
  for (int y = 0; y < source.height; ++y) {
    const std::uint32_t* line = &source.pixels[static_cast<std::size_t>(y) * sourceWidth];
    std::uint64_t* sums = &across[static_cast<std::size_t>(y) * stride];
    for (int x = 0; x < width; ++x, sums += 4) {
      for (const Tap& tap : columns[static_cast<std::size_t>(x)]) {
        const std::uint32_t pixel = line[tap.source];
        const std::uint64_t a = (pixel >> 24) * tap.weight;
        sums[0] += a;
        sums[1] += ((pixel >> 16) & 0xFFu) * a;
        sums[2] += ((pixel >> 8) & 0xFFu) * a;
        sums[3] += (pixel & 0xFFu) * a;
      }
    }
  }

  Image result(width, height);
  const std::uint64_t area = static_cast<std::uint64_t>(source.width) * static_cast<std::uint64_t>(source.height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint64_t sums[4] = {0, 0, 0, 0};
      for (const Tap& tap : rows[static_cast<std::size_t>(y)]) {
        const std::uint64_t* from = &across[static_cast<std::size_t>(tap.source) * stride + static_cast<std::size_t>(x) * 4];
        for (int c = 0; c < 4; ++c) sums[c] += from[c] * tap.weight;
      }
      std::uint32_t pixel = 0;
      if (sums[0] != 0) {
        const auto alpha = static_cast<std::uint32_t>((sums[0] + area / 2) / area);
        const auto channel = [&](std::uint64_t sum) { return static_cast<std::uint32_t>((sum + sums[0] / 2) / sums[0]); };
        pixel = (alpha << 24) | (channel(sums[1]) << 16) | (channel(sums[2]) << 8) | channel(sums[3]);
      }
      result.at(x, y) = pixel;
    }
  }
  return result;
}

}  // namespace tesselo
