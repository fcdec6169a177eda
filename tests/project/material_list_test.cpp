/*
 * Checks the material list: the built-in materials and their 32 and 16 pixel pictures, picture
 * scaling by area averaging, JPEG decoding with its size reduction, colour kinds and damaged
 * files, and loading extra materials from folders of .jpg files. The helpers build JPEGs in memory
 * with libjpeg's compressor and write them into a fresh folder that TempFolder makes for each
 * test. Decoded pixels are then compared with expected colours, within a tolerance per channel.
 * Pixels are 32-bit words with alpha in the top byte and red, green and blue below it.
 */
#include "project/material_list.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "project/builtin_pictures.h"
#include "project/jpeg_picture.h"

namespace tesselo {
namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------- helpers

struct Rgb {
  int r, g, b;
};

// Splits a 0xAARRGGBB word into its three colour bytes and drops alpha; for example 0xFF800000
// gives (128, 0, 0).
Rgb rgbOf(std::uint32_t pixel) {
  return {static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF), static_cast<int>(pixel & 0xFF)};
}

::testing::AssertionResult near(std::uint32_t pixel, Rgb want, int tolerance) {
  // Each channel is checked on its own against the same tolerance. Returning an AssertionResult
  // lets a failing EXPECT_TRUE print both colours instead of just "false".
  const Rgb got = rgbOf(pixel);
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance && std::abs(got.b - want.b) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << "), want (" << want.r << ","
                                       << want.g << "," << want.b << ") +-" << tolerance;
}

// Mean colour of a picture, channels in 0..255.
std::array<double, 3> meanColour(const Image& image) {
  // Sums each channel over every pixel and divides by the pixel count, so the result is a plain
  // average with no weighting.
  std::array<double, 3> sum{0, 0, 0};
  for (const std::uint32_t p : image.pixels) {
    const Rgb c = rgbOf(p);
    sum[0] += c.r;
    sum[1] += c.g;
    sum[2] += c.b;
  }
  for (double& s : sum) s /= static_cast<double>(image.pixels.size());
  return sum;
}

double luminance(const Image& image) {
  const auto m = meanColour(image);
  // Rec. 601 luma weights on the mean colour. Pure red (255, 0, 0) gives 76.2, and mid grey (128,
  // 128, 128) gives 128.
  return 0.299 * m[0] + 0.587 * m[1] + 0.114 * m[2];
}

using Bytes = std::vector<unsigned char>;
using PixelFn = std::function<void(int x, int y, JSAMPLE* out)>;

// None is for RGB and grey files. AdobeYcck keeps libjpeg's default for CMYK input, which stores
// YCCK with the Adobe marker. Adobe forces plain CMYK storage but keeps the marker. Plain stores
// CMYK with no marker and with the inks not inverted.
enum class Inks { None, Adobe, AdobeYcck, Plain };

// A JPEG made by libjpeg's compressor. `inks` chooses four-channel files:
// Adobe ones (with the APP14 marker) hold the inks inverted, as Adobe's
// programs write them; plain ones hold them as they are and have no marker.
Bytes makeJpeg(int width, int height, J_COLOR_SPACE space, const PixelFn& pixel, Inks inks = Inks::None) {
  // The compressor writes into a buffer that jpeg_mem_dest allocates with malloc. Errors go to
  // libjpeg's standard handler, which ends the process rather than returning.
  jpeg_compress_struct c{};
  jpeg_error_mgr errors{};
  c.err = jpeg_std_error(&errors);
  jpeg_create_compress(&c);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &buffer, &size);
  c.image_width = static_cast<JDIMENSION>(width);
  c.image_height = static_cast<JDIMENSION>(height);
  c.in_color_space = space;
  // The sample count per pixel must match in_color_space before jpeg_set_defaults runs: 1 for
  // grey, 4 for CMYK and 3 for anything else, which here means RGB.
  c.input_components = space == JCS_GRAYSCALE ? 1 : space == JCS_CMYK ? 4 : 3;
  jpeg_set_defaults(&c);  // CMYK input defaults to YCCK with the Adobe marker
  // jpeg_set_colorspace must come after jpeg_set_defaults, or the defaults would put the YCCK
  // choice back. For AdobeYcck neither of these two lines changes anything.
  if (inks == Inks::Adobe || inks == Inks::Plain) jpeg_set_colorspace(&c, JCS_CMYK);
  if (inks == Inks::Plain) c.write_Adobe_marker = FALSE;
  // Quality 92, with baseline forced so every quantisation value fits in 8 bits.
  jpeg_set_quality(&c, 92, TRUE);
  jpeg_start_compress(&c, TRUE);
  // One scanline buffer is reused for every row, holding width times components samples.
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width * c.input_components));
  while (c.next_scanline < c.image_height) {
    const int y = static_cast<int>(c.next_scanline);
    // Each pixel writes its samples at x times components. For example, at width 100 in RGB, x =
    // 20 fills samples 60 to 62.
    for (int x = 0; x < width; ++x) pixel(x, y, &row[static_cast<std::size_t>(x * c.input_components)]);
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  // The bytes are copied out before the buffer is released with free, because the buffer came from
  // malloc inside jpeg_mem_dest.
  Bytes bytes(buffer, buffer + size);
  std::free(buffer);
  jpeg_destroy_compress(&c);
  return bytes;
}

// Left half red, right half blue.
Bytes redBlueJpeg(int width, int height) {
  // At width 100, columns 0 to 49 are red and 50 to 99 are blue. For an odd width the extra column
  // goes to the blue side.
  return makeJpeg(width, height, JCS_RGB, [width](int x, int, JSAMPLE* out) {
    const bool left = x < width / 2;
    out[0] = left ? 255 : 0;
    out[1] = 0;
    out[2] = left ? 0 : 255;
  });
}

Bytes greyJpeg(int width, int height, int level) {
  // Every sample is the same level, so a decoded picture should come back uniform at that grey.
  return makeJpeg(width, height, JCS_GRAYSCALE, [level](int, int, JSAMPLE* out) { out[0] = static_cast<JSAMPLE>(level); });
}

// Left half full cyan ink; right half full yellow ink over half black.
Bytes inkJpeg(int width, int height, Inks inks) {
  // Adobe kinds store 255 minus each ink. The left side (c 255, m 0, y 0, k 0) is stored as 0,
  // 255, 255, 255. The right side (0, 0, 255, 128) is stored as 255, 255, 0, 127. Full yellow
  // under half black is expected to decode to about (127, 127, 0).
  return makeJpeg(width, height, JCS_CMYK, [width, inks](int x, int, JSAMPLE* out) {
    const bool left = x < width / 2;
    const int c = left ? 255 : 0, m = 0, y = left ? 0 : 255, k = left ? 0 : 128;
    const bool inverted = inks != Inks::Plain;
    out[0] = static_cast<JSAMPLE>(inverted ? 255 - c : c);
    out[1] = static_cast<JSAMPLE>(inverted ? 255 - m : m);
    out[2] = static_cast<JSAMPLE>(inverted ? 255 - y : y);
    out[3] = static_cast<JSAMPLE>(inverted ? 255 - k : k);
  }, inks);
}

void writeFile(const fs::path& file, const Bytes& bytes) {
  std::ofstream out(file, std::ios::binary);
  // Binary mode, so the bytes land unchanged. An empty vector still creates an empty file, which
  // the tests use for empty and broken pictures.
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes randomBytes(std::size_t count) {
  // A fixed seed of 7 gives the same noise on every run. Each byte is the low 8 bits of one draw.
  std::mt19937 random(7);
  Bytes bytes(count);
  for (auto& b : bytes) b = static_cast<unsigned char>(random() & 0xFF);
  return bytes;
}

// A JPEG cut halfway through its compressed picture data: the headers are
// whole, the bottom half of the rows is missing.
Bytes truncatedHalfway(const Bytes& jpeg) {
  // Finds the last Start of Scan marker, FF DA, and keeps the bytes up to halfway between it and
  // the end of the file. For a marker at 600 in a 2000-byte file, 600 + 700 = 1300 bytes are kept.
  // If no marker is found, scan stays 0 and the EXPECT_GT reports it.
  std::size_t scan = 0;
  for (std::size_t i = 0; i + 1 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) scan = i;
  }
  EXPECT_GT(scan, 0u);
  return Bytes(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(scan + (jpeg.size() - scan) / 2));
}

// A fresh folder per test, removed afterwards.
class TempFolder : public ::testing::Test {
 protected:
  // The folder name joins the process id, suite name and test name, so parallel runs and different
  // tests never share a folder. Slashes, which parameterised test names can contain, are replaced
  // so the name stays one path component. Any leftover folder from an earlier run is removed
  // first.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("tesselo_materials_") + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    root = fs::temp_directory_path() / name;
    fs::remove_all(root);
    fs::create_directories(root);
  }
  void TearDown() override {
    // The error_code overload keeps a failed cleanup from throwing out of TearDown.
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  fs::path root;
};

// ---------------------------------------------------------- built-in list

TEST(MaterialListBuiltIn, TwentyFiveNamedMaterialsInOrder) {
  // Sixteen woods come first, at indices 0 to 15, then nine plain colours at 16 to 24. Later tests
  // depend on this order.
  const std::vector<std::string> expected = {
      "Bkwalnut", "Brett",   "Cherry",   "Cherrywd", "Eichesil", "Eichgepl", "Eurooak", "Kiefer", "Kirschb",
      "Mahagoni", "Mahogony", "Maple",   "Nussbhl",  "Redoak",   "Tutash",   "Ashsen",  "Maroon", "Green",
      "Olive",    "Navy",     "Purple",  "Teal",     "Gray",     "Silver",   "Blue"};
  EXPECT_EQ(MaterialList::builtInNames(), expected);

  // A default-constructed list holds only the built-ins. Each one is decoded, comes from no file,
  // and has both pictures at full size and fully opaque.
  const MaterialList list;
  ASSERT_EQ(list.count(), MaterialList::builtInCount);
  ASSERT_EQ(list.count(), 25);
  for (int i = 0; i < list.count(); ++i) {
    const Material& m = list.at(i);
    SCOPED_TRACE(m.name);
    EXPECT_EQ(m.name, expected[static_cast<std::size_t>(i)]);
    EXPECT_TRUE(m.builtIn);
    EXPECT_TRUE(m.pictureDecoded);
    EXPECT_TRUE(m.file.empty());
    EXPECT_EQ(m.picture32.width, 32);
    EXPECT_EQ(m.picture32.height, 32);
    EXPECT_EQ(m.picture32.pixels.size(), 32u * 32u);
    EXPECT_EQ(m.picture16.width, 16);
    EXPECT_EQ(m.picture16.height, 16);
    EXPECT_EQ(m.picture16.pixels.size(), 16u * 16u);
    const auto opaque = [](std::uint32_t p) { return (p >> 24) == 0xFF; };
    EXPECT_TRUE(std::all_of(m.picture32.pixels.begin(), m.picture32.pixels.end(), opaque));
    EXPECT_TRUE(std::all_of(m.picture16.pixels.begin(), m.picture16.pixels.end(), opaque));
  }
}

TEST(MaterialListBuiltIn, PlainColoursAreSolidFills) {
  const struct {
    const char* name;
    std::uint32_t colour;
  } cases[] = {{"Maroon", 0xFF800000u}, {"Green", 0xFF008000u}, {"Olive", 0xFF808000u},
               {"Navy", 0xFF000080u},   {"Purple", 0xFF800080u}, {"Teal", 0xFF008080u},
               {"Gray", 0xFF808080u},   {"Silver", 0xFFC0C0C0u}, {"Blue", 0xFF0000FFu}};
  const MaterialList list;
  // Starts at 16 because the plain colours follow the sixteen woods.
  int index = 16;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Material& m = list.at(index);
    EXPECT_EQ(m.name, c.name);
    EXPECT_EQ(builtInPlainColour(index), c.colour);
    for (const Image* picture : {&m.picture32, &m.picture16}) {
      EXPECT_TRUE(std::all_of(picture->pixels.begin(), picture->pixels.end(), [&](std::uint32_t p) { return p == c.colour; }));
    }
    ++index;
  }
  EXPECT_EQ(builtInPlainColour(0), 0u);   // a wood
  EXPECT_EQ(builtInPlainColour(25), 0u);  // past the list
}

TEST(MaterialListBuiltIn, WoodsShowGrainInTheirOwnTone) {
  const MaterialList list;
  std::vector<std::array<double, 3>> means;
  // For each wood the test checks that the picture has grain, a warm tone, a matching small
  // picture, repeatable drawing and a mean colour that no other wood shares.
  for (int i = 0; i < kBuiltInWoodCount; ++i) {
    const Material& m = list.at(i);
    SCOPED_TRACE(m.name);
    // Grain, not a fill: the picture has light and dark parts.
    int darkest = 255 * 3, lightest = 0;
    for (const std::uint32_t p : m.picture32.pixels) {
      const Rgb c = rgbOf(p);
      // Brightness here is r + g + b, from 0 to 765, so the required spread of more than 40 is on
      // that scale.
      darkest = std::min(darkest, c.r + c.g + c.b);
      lightest = std::max(lightest, c.r + c.g + c.b);
    }
    EXPECT_GT(lightest - darkest, 40);
    // Wood is warm or neutral, never blue or green.
    const auto mean = meanColour(m.picture32);
    // Red at least green, and green at least blue, rules out blue and green tints.
    EXPECT_GE(mean[0], mean[1]);
    EXPECT_GE(mean[1], mean[2]);
    // The small picture is the same wood.
    const auto small = meanColour(m.picture16);
    // The 16-pixel picture's mean must be within 4 per channel of the 32-pixel one.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(small[static_cast<std::size_t>(c)], mean[static_cast<std::size_t>(c)], 4.0);
    // Drawn the same way each time.
    EXPECT_EQ(builtInPicture(i, 32).pixels, m.picture32.pixels);
    // Comparing with every earlier mean makes every pair of woods differ, not just neighbours.
    for (const auto& other : means) EXPECT_NE(other, mean);
    means.push_back(mean);
  }

  // Looks a name up in builtInNames and uses its position as the list index, which works because
  // the default list keeps that order.
  const auto byName = [&](const std::string& name) {
    const auto& names = MaterialList::builtInNames();
    return list.at(static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin())).picture32;
  };
  // Dark walnut, mid oak, pale pine and maple.
  EXPECT_LT(luminance(byName("Bkwalnut")), 75.0);
  EXPECT_LT(luminance(byName("Mahagoni")), luminance(byName("Eurooak")));
  EXPECT_LT(luminance(byName("Eurooak")), luminance(byName("Kiefer")));
  EXPECT_GT(luminance(byName("Kiefer")), 170.0);
  EXPECT_GT(luminance(byName("Maple")), 180.0);
  // Cherry and mahogany are red: far more red than green; pine is yellow.
  for (const char* red : {"Cherry", "Mahagoni", "Mahogony"}) {
    const auto m = meanColour(byName(red));
    // Red must be more than 1.6 times green. For example, (180, 100, 60) passes, and (180, 120,
    // 60) fails.
    EXPECT_GT(m[0], 1.6 * m[1]) << red;
  }
  const auto pine = meanColour(byName("Kiefer"));
  // Pine must have red and green within 45 of each other, and green more than 30 above blue, which
  // reads as yellow.
  EXPECT_LT(pine[0] - pine[1], 45.0);
  EXPECT_GT(pine[1] - pine[2], 30.0);
}

TEST(BuiltInPicture, PlainPictureAndOddArguments) {
  // The border is 0xFF404040 and the inside 0xFF808080. At size 2 every pixel is border, and at
  // size 3 only the centre is inside.
  for (const int size : {2, 3, 16, 32}) {
    SCOPED_TRACE(size);
    const Image picture = plainPicture(size);
    ASSERT_EQ(picture.width, size);
    ASSERT_EQ(picture.height, size);
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const bool border = x == 0 || y == 0 || x == size - 1 || y == size - 1;
        EXPECT_EQ(picture.at(x, y), border ? 0xFF404040u : 0xFF808080u) << x << "," << y;
      }
    }
  }
  // Size 0 gives a null image. Indices outside 0 to 24 fall back to the plain picture, and sizes
  // other than 16 and 32 are still drawn.
  EXPECT_TRUE(plainPicture(0).isNull());
  EXPECT_TRUE(builtInPicture(3, 0).isNull());
  EXPECT_EQ(builtInPicture(-1, 16).pixels, plainPicture(16).pixels);
  EXPECT_EQ(builtInPicture(25, 16).pixels, plainPicture(16).pixels);
  EXPECT_EQ(builtInPicture(5, 48).width, 48);
}

// ---------------------------------------------------------------- scaling

TEST(ScalePicture, AveragesTheCoveredArea) {
  // The width is the pixel count divided by the height, so four pixels with height 2 form a 2x2
  // image.
  const auto row = [](std::initializer_list<std::uint32_t> pixels, int height = 1) {
    Image image(static_cast<int>(pixels.size()) / height, height);
    image.pixels.assign(pixels);
    return image;
  };
  // Worked values: 2x2 to 1x1 gives red (200 + 0 + 0 + 40) / 4 = 60 = 0x3C, green 140 / 4 = 35 =
  // 0x23 and blue 80 / 4 = 20 = 0x14. For 3 to 2 each output covers 1.5 pixels, so (0 + 0.5 × 90)
  // / 1.5 = 30 and (0.5 × 90 + 180) / 1.5 = 150. Colour is weighted by alpha, so a transparent red
  // adds nothing, and the mean alpha of 127.5 rounds to 0x80.
  const struct {
    const char* what;
    Image source;
    int width, height;
    std::vector<std::uint32_t> expected;
  } cases[] = {
      {"2x2 to 1x1", row({0xFFC80000u, 0xFF006400u, 0xFF000028u, 0xFF282828u}, 2), 1, 1, {0xFF3C2314u}},
      {"3 to 2: a half pixel each", row({0xFF000000u, 0xFF5A5A5Au, 0xFFB4B4B4u}), 2, 1, {0xFF1E1E1Eu, 0xFF969696u}},
      {"2 to 4 stretches", row({0xFF102030u, 0xFF405060u}), 4, 1, {0xFF102030u, 0xFF102030u, 0xFF405060u, 0xFF405060u}},
      {"2 to 3 blends the middle", row({0xFF000000u, 0xFF646464u}), 3, 1, {0xFF000000u, 0xFF323232u, 0xFF646464u}},
      {"1 to 2x2", row({0xFF123456u}), 2, 2, {0xFF123456u, 0xFF123456u, 0xFF123456u, 0xFF123456u}},
      {"transparent colour counts for nothing", row({0x00FF0000u, 0xFF0000FFu}), 1, 1, {0x800000FFu}},
      {"all transparent", row({0x00FF0000u, 0x0000FF00u}), 1, 1, {0x00000000u}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Image scaled = scalePicture(c.source, c.width, c.height);
    EXPECT_EQ(scaled.width, c.width);
    EXPECT_EQ(scaled.height, c.height);
    EXPECT_EQ(scaled.pixels, c.expected);
  }
}

TEST(ScalePicture, ShrinksBigPicturesWithoutAliasing) {
  // A one-pixel checkerboard must come out grey; picking every other pixel
  // would give all black or all white.
  Image checker(64, 64);
  for (int y = 0; y < 64; ++y) {
    // Alternating pixels average to 127.5 over each 2x2 block, which is expected to round to 0x80.
    for (int x = 0; x < 64; ++x) checker.at(x, y) = (x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u;
  }
  const Image grey = scalePicture(checker, 32, 32);
  EXPECT_TRUE(std::all_of(grey.pixels.begin(), grey.pixels.end(), [](std::uint32_t p) { return p == 0xFF808080u; }));

  // Non-square to square: red and blue halves stay apart.
  Image halves(320, 200);
  // Going from 320 to 32 columns, each output column covers exactly 10 source columns. The seam at
  // 160 falls on output column 16, so no column mixes the two colours.
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) halves.at(x, y) = x < 160 ? 0xFFFF0000u : 0xFF0000FFu;
  }
  const Image square = scalePicture(halves, 32, 32);
  ASSERT_EQ(square.width, 32);
  ASSERT_EQ(square.height, 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) ASSERT_EQ(square.at(x, y), x < 16 ? 0xFFFF0000u : 0xFF0000FFu) << x << "," << y;
  }
}

TEST(ScalePicture, BadArgumentsGiveANullImage) {
  // A null result is expected for an empty source, a zero or negative target side, and a pixel
  // vector shorter than width times height (10 against 16).
  const Image source(4, 4, 0xFF112233u);
  EXPECT_TRUE(scalePicture(Image(), 32, 32).isNull());
  EXPECT_TRUE(scalePicture(source, 0, 32).isNull());
  EXPECT_TRUE(scalePicture(source, 32, -1).isNull());
  Image shortOfPixels(4, 4);
  shortOfPixels.pixels.resize(10);
  EXPECT_TRUE(scalePicture(shortOfPixels, 2, 2).isNull());
}

// --------------------------------------------------------------- decoding

TEST(JpegScaleDenominator, KeepsBothSidesAtLeast32) {
  // The expected denominator is the largest of 1, 2, 4 and 8 whose rounded-up quotient keeps both
  // sides at least 32. For 63 / 2 the quotient rounds up to 32, so 63x64 gets 2, while 62 / 2 = 31
  // gives 1. Also, 249 / 8 rounds up to 32 and gets 8, while 248 / 8 = 31 drops to 4.
  const struct {
    int width, height, expected;
  } cases[] = {{100, 60, 1},  {31, 4000, 1},  {62, 64, 1},   {63, 64, 2},     {64, 64, 2},  {128, 124, 2},
               {128, 128, 4}, {255, 300, 8}, {248, 4000, 4}, {249, 4000, 8}, {4000, 3000, 8}};
  for (const auto& c : cases) {
    EXPECT_EQ(jpegScaleDenominator(c.width, c.height), c.expected) << c.width << "x" << c.height;
  }
}

class JpegDecode : public TempFolder {};

TEST_F(JpegDecode, ColourKinds) {
  // Dark yellow is 127 on red and green because half black halves the full yellow.
  const Rgb red{255, 0, 0}, blue{0, 0, 255}, cyan{0, 255, 255}, darkYellow{127, 127, 0};
  const struct {
    const char* what;
    Bytes jpeg;
    Rgb left, right;
  } cases[] = {
      {"RGB", redBlueJpeg(100, 60), red, blue},
      {"grey", greyJpeg(100, 60, 200), {200, 200, 200}, {200, 200, 200}},
      {"Adobe CMYK, inverted", inkJpeg(100, 60, Inks::Adobe), cyan, darkYellow},
      {"Adobe YCCK, inverted", inkJpeg(100, 60, Inks::AdobeYcck), cyan, darkYellow},
      {"CMYK without Adobe marker", inkJpeg(100, 60, Inks::Plain), cyan, darkYellow},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = root / "picture.jpg";
    writeFile(file, c.jpeg);
    const auto image = decodeJpegFile(file);
    ASSERT_TRUE(image.has_value());
    ASSERT_EQ(image->width, 100);  // small: decoded at full size
    ASSERT_EQ(image->height, 60);
    EXPECT_TRUE(near(image->at(20, 30), c.left, 12));
    EXPECT_TRUE(near(image->at(80, 30), c.right, 12));
    // Decoded pixels are expected to be fully opaque whatever the colour kind.
    EXPECT_EQ(image->at(20, 30) >> 24, 0xFFu);
  }
}

TEST_F(JpegDecode, LargePicturesDecodeAtReducedSize) {
  const struct {
    int width, height, decodedWidth, decodedHeight;
  } cases[] = {{640, 400, 80, 50}, {300, 100, 150, 50}, {130, 1000, 33, 250}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const fs::path file = root / "big.jpg";
    writeFile(file, redBlueJpeg(c.width, c.height));
    const auto image = decodeJpegFile(file);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, c.decodedWidth);
    EXPECT_EQ(image->height, c.decodedHeight);
    // Samples two or three pixels in from each edge at mid height, away from the blurred seam. The
    // tolerance is 16.
    EXPECT_TRUE(near(image->at(2, image->height / 2), {255, 0, 0}, 16));
    EXPECT_TRUE(near(image->at(image->width - 3, image->height / 2), {0, 0, 255}, 16));
  }
}

TEST_F(JpegDecode, UnreadableFilesGiveNothing) {
  const Bytes good = redBlueJpeg(100, 60);
  // The first bytes of a PNG file: a readable picture, but not a JPEG.
  const Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"empty.jpg", {}},
      {"random.jpg", randomBytes(4000)},
      {"headonly.jpg", Bytes(good.begin(), good.begin() + 20)},
      {"png.jpg", png},
      {"soi.jpg", {0xFF, 0xD8}},
      {"noise after soi.jpg", [] { Bytes b = randomBytes(3000); b[0] = 0xFF; b[1] = 0xD8; return b; }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(root / c.name, c.bytes);
    EXPECT_FALSE(decodeJpegFile(root / c.name).has_value());
  }
  // A folder and a missing path must also give no image.
  fs::create_directory(root / "folder.jpg");
  EXPECT_FALSE(decodeJpegFile(root / "folder.jpg").has_value());
  EXPECT_FALSE(decodeJpegFile(root / "missing.jpg").has_value());
}

TEST_F(JpegDecode, FileEndingHalfwayKeepsItsTopRows) {
  const fs::path file = root / "cut.jpg";
  // A 128x96 picture decodes at 1/2, to 64x48. Cutting halfway through the scan data keeps roughly
  // the upper rows.
  writeFile(file, truncatedHalfway(redBlueJpeg(128, 96)));
  const auto image = decodeJpegFile(file);
  ASSERT_TRUE(image.has_value());
  ASSERT_EQ(image->width, 64);  // 1/2: a quarter would be only 24 high
  ASSERT_EQ(image->height, 48);
  EXPECT_TRUE(near(image->at(8, 0), {255, 0, 0}, 16));
  EXPECT_TRUE(near(image->at(56, 0), {0, 0, 255}, 16));
  // The missing rows are filled, with neither half's colour.
  EXPECT_FALSE(near(image->at(8, 47), {255, 0, 0}, 60));
  EXPECT_FALSE(near(image->at(56, 47), {0, 0, 255}, 60));
}

// ---------------------------------------------------------- loading files

class MaterialListLoad : public TempFolder {
 protected:
  // The picture folder is looked for as Materials under the folder given to load.
  fs::path materials() const { return root / "Materials"; }
  void SetUp() override {
    TempFolder::SetUp();
    fs::create_directories(materials());
  }
  static std::vector<std::string> loadedNames(const MaterialList& list) {
    std::vector<std::string> names;
    // Skips the built-in entries, which always come first, and returns only the names loaded from
    // files.
    for (int i = MaterialList::builtInCount; i < list.count(); ++i) names.push_back(list.at(i).name);
    return names;
  }
};

TEST_F(MaterialListLoad, ListsJpgFilesInFileSystemOrder) {
  // From these names the test expects only entries ending in .jpg in any case, with a non-empty
  // part before the first dot, taken straight from the folder. That includes the folder dir.jpg
  // but not sub/inner.jpg. The material name stops at the first dot, so b.light.jpg becomes b.
  for (const char* name : {"zz.jpg", "_e.jpg", "b.light.jpg", "a.jpg", "A.JPG", "broken.jpg", "x.JpG", "c.jpeg", "d.png",
                           "e.jpg.bak", "jpg", ".jpg", ".hidden.jpg", "ёлка.jpg", "аист.jpg", "Береза.jpg"}) {
    writeFile(materials() / name, {});
  }
  fs::create_directory(materials() / "dir.jpg");
  fs::create_directory(materials() / "sub");
  writeFile(materials() / "sub" / "inner.jpg", {});

  const MaterialList list = MaterialList::load(root);
  // Upper-cased: '_' sorts after the letters; Cyrillic after Latin, with
  // Ё before А and lower case among upper case; same names but for case
  // in byte order.
  const std::vector<std::string> expected = {"A", "a", "b", "broken", "dir", "x", "zz", "_e", "ёлка", "аист", "Береза"};
  EXPECT_EQ(loadedNames(list), expected);
  ASSERT_EQ(list.count(), 25 + static_cast<int>(expected.size()));
  for (int i = 0; i < 25; ++i) EXPECT_EQ(list.at(i).name, MaterialList::builtInNames()[static_cast<std::size_t>(i)]);
  // The file keeps its full path and extension, while the name drops it. A.JPG sorts before a.jpg,
  // at index 25, and b.light.jpg sits at 27.
  EXPECT_EQ(list.at(25).file, materials() / "A.JPG");
  EXPECT_EQ(list.at(27).file, materials() / "b.light.jpg");
  for (int i = 25; i < list.count(); ++i) {
    EXPECT_FALSE(list.at(i).builtIn);
    EXPECT_FALSE(list.at(i).pictureDecoded);  // all empty or a folder
  }
}

TEST_F(MaterialListLoad, DecodesPicturesAndKeepsBrokenFiles) {
  // a and e are red and blue, with e large enough to be decoded reduced and then scaled. b is
  // noise, c is non-square grey 60, d is empty, and f is Adobe CMYK.
  writeFile(materials() / "a.jpg", redBlueJpeg(100, 60));
  writeFile(materials() / "b.jpg", randomBytes(5000));
  writeFile(materials() / "c.jpg", greyJpeg(50, 80, 60));
  writeFile(materials() / "d.jpg", {});
  writeFile(materials() / "e.JPG", redBlueJpeg(1000, 600));
  writeFile(materials() / "f.jpg", inkJpeg(64, 64, Inks::Adobe));

  const MaterialList list = MaterialList::load(root);
  ASSERT_EQ(loadedNames(list), (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
  // Index i counts from the first loaded material, just after the 25 built-ins.
  const auto material = [&](int i) -> const Material& { return list.at(25 + i); };

  for (const int redBlue : {0, 4}) {
    const Material& m = material(redBlue);
    SCOPED_TRACE(m.name);
    EXPECT_TRUE(m.pictureDecoded);
    ASSERT_EQ(m.picture32.width, 32);
    ASSERT_EQ(m.picture32.height, 32);
    ASSERT_EQ(m.picture16.width, 16);
    ASSERT_EQ(m.picture16.height, 16);
    // Columns 3 and 28 at the top, middle and bottom rows stay clear of the seam at column 16.
    for (const int y : {0, 15, 31}) {
      EXPECT_TRUE(near(m.picture32.at(3, y), {255, 0, 0}, 16));
      EXPECT_TRUE(near(m.picture32.at(28, y), {0, 0, 255}, 16));
    }
    EXPECT_TRUE(near(m.picture16.at(2, 8), {255, 0, 0}, 16));
    EXPECT_TRUE(near(m.picture16.at(13, 8), {0, 0, 255}, 16));
  }
  EXPECT_TRUE(material(2).pictureDecoded);
  EXPECT_TRUE(near(material(2).picture32.at(16, 16), {60, 60, 60}, 6));
  EXPECT_TRUE(near(material(2).picture16.at(0, 0), {60, 60, 60}, 6));
  EXPECT_TRUE(material(5).pictureDecoded);
  EXPECT_TRUE(near(material(5).picture32.at(4, 16), {0, 255, 255}, 16));
  EXPECT_TRUE(near(material(5).picture32.at(27, 16), {127, 127, 0}, 16));

  // Noise and empty files stay in the list, undecoded and showing the plain picture, rather than
  // being dropped.
  for (const int broken : {1, 3}) {
    const Material& m = material(broken);
    SCOPED_TRACE(m.name);
    EXPECT_FALSE(m.pictureDecoded);
    EXPECT_FALSE(m.builtIn);
    EXPECT_EQ(m.picture32.pixels, plainPicture(32).pixels);
    EXPECT_EQ(m.picture16.pixels, plainPicture(16).pixels);
  }
}

TEST_F(MaterialListLoad, NoPictureFolderGivesTheBuiltInMaterials) {
  // A missing Materials folder, a missing program folder, an empty path, an empty folder and a
  // file named Materials are each expected to leave exactly the built-ins.
  fs::remove_all(materials());
  const auto justBuiltIn = [](const MaterialList& list) {
    std::vector<std::string> names;
    for (const Material& m : list.materials()) names.push_back(m.name);
    return names == MaterialList::builtInNames();
  };
  EXPECT_TRUE(justBuiltIn(MaterialList::load(root)));                   // no Materials folder
  EXPECT_TRUE(justBuiltIn(MaterialList::load(root / "does" / "not")));  // no program folder
  EXPECT_TRUE(justBuiltIn(MaterialList::load(fs::path())));
  fs::create_directory(materials());
  EXPECT_TRUE(justBuiltIn(MaterialList::load(root)));  // empty
  fs::remove(materials());
  writeFile(materials(), greyJpeg(40, 40, 100));  // a file, not a folder
  EXPECT_TRUE(justBuiltIn(MaterialList::load(root)));
}

TEST_F(MaterialListLoad, InstalledAndUserPicturesAreListedTogether) {
  const fs::path installed = root / "share" / "Materials";
  fs::create_directories(installed);
  writeFile(installed / "Float.jpg", greyJpeg(40, 40, 200));
  writeFile(installed / "Satin.jpg", greyJpeg(40, 40, 220));
  writeFile(materials() / "Bronze.jpg", greyJpeg(40, 40, 120));
  writeFile(materials() / "Satin.jpg", greyJpeg(40, 40, 30));  // the user's own picture of Satin

  // An empty path and a missing folder among the folders are skipped. Names from all folders are
  // sorted together, and for a name found twice, the entry from the later folder is kept.
  const MaterialList list = MaterialList::loadFolders({installed, fs::path(), materials(), root / "missing"});
  // One order over both folders; the same file name once, the user's file.
  ASSERT_EQ(loadedNames(list), (std::vector<std::string>{"Bronze", "Float", "Satin"}));
  EXPECT_EQ(list.at(25).file, materials() / "Bronze.jpg");
  EXPECT_EQ(list.at(26).file, installed / "Float.jpg");
  EXPECT_EQ(list.at(27).file, materials() / "Satin.jpg");
  // A grey of 30 shows that the user's Satin was decoded, not the installed one at 220.
  EXPECT_TRUE(near(list.at(27).picture32.at(16, 16), {30, 30, 30}, 6));
}

}  // namespace
}  // namespace tesselo
