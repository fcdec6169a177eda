#include "project/builtin_pictures.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "project/jpeg_picture.h"

namespace tesselo {
namespace {

struct Rgb {
  double r, g, b;
};

// One wood: the colour of its pale early wood and of its dark late-wood
// bands, how many growth rings cross the picture, how much they wander, and
// a seed that gives each wood its own piece of grain.
struct Wood {
  Rgb light;
  Rgb dark;
  double rings;
  double wave;
  std::uint32_t seed;
};

// In the order of the built-in names.
constexpr std::array<Wood, kBuiltInWoodCount> kWoods = {{
    {{96, 62, 40}, {46, 28, 17}, 5.0, 0.05, 11},       // Bkwalnut: black walnut, dark brown
    {{206, 162, 108}, {158, 110, 62}, 4.0, 0.07, 23},  // Brett: sawn board, spruce
    {{170, 86, 54}, {118, 50, 30}, 4.5, 0.04, 37},     // Cherry: reddish
    {{190, 110, 70}, {140, 70, 42}, 3.5, 0.06, 41},    // Cherrywd: lighter cherry
    {{182, 176, 164}, {124, 118, 108}, 6.0, 0.05, 53}, // Eichesil: silver-grey oak
    {{202, 164, 110}, {150, 112, 66}, 6.5, 0.08, 67},  // Eichgepl: light oak
    {{192, 150, 98}, {138, 100, 58}, 5.5, 0.06, 71},   // Eurooak: European oak
    {{232, 204, 146}, {196, 152, 92}, 3.0, 0.09, 83},  // Kiefer: pine, pale yellow
    {{178, 96, 60}, {128, 60, 36}, 4.0, 0.05, 97},     // Kirschb: cherry tree
    {{126, 54, 36}, {82, 30, 20}, 5.0, 0.03, 101},     // Mahagoni: red-brown mahogany
    {{140, 64, 42}, {94, 38, 24}, 4.5, 0.04, 113},     // Mahogony: a warmer mahogany
    {{236, 214, 178}, {208, 178, 136}, 3.5, 0.04, 127},// Maple: pale
    {{154, 112, 74}, {104, 70, 42}, 5.0, 0.06, 131},   // Nussbhl: light walnut
    {{192, 130, 94}, {142, 84, 58}, 6.0, 0.07, 149},   // Redoak: pinkish oak
    {{174, 124, 74}, {122, 82, 44}, 4.5, 0.10, 157},   // Tutash: golden brown, wild grain
    {{218, 198, 164}, {172, 148, 110}, 5.0, 0.06, 163},// Ashsen: ash, pale
}};

// Maroon, Green, Olive, Navy, Purple, Teal, Gray, Silver, Blue.
constexpr std::array<std::uint32_t, 9> kPlainColours = {
    0xFF800000u, 0xFF008000u, 0xFF808000u, 0xFF000080u, 0xFF800080u,
    0xFF008080u, 0xFF808080u, 0xFFC0C0C0u, 0xFF0000FFu,
};

constexpr double kPi = 3.14159265358979323846;

// A well-mixed 32-bit hash of a lattice point: the fixed "random" values
// the noise is made of.
std::uint32_t hash(std::int32_t x, std::int32_t y, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8DA6B343u ^ static_cast<std::uint32_t>(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

double lattice(std::int32_t x, std::int32_t y, std::uint32_t seed) {
  return static_cast<double>(hash(x, y, seed) >> 8) / static_cast<double>(1u << 24);
}

// Smooth value noise in [0, 1).
double noise(double x, double y, std::uint32_t seed) {
  const double fx = std::floor(x);
  const double fy = std::floor(y);
  const auto ix = static_cast<std::int32_t>(fx);
  const auto iy = static_cast<std::int32_t>(fy);
  const auto smooth = [](double t) { return t * t * (3.0 - 2.0 * t); };
  const double tx = smooth(x - fx);
  const double ty = smooth(y - fy);
  const double top = lattice(ix, iy, seed) + (lattice(ix + 1, iy, seed) - lattice(ix, iy, seed)) * tx;
  const double bottom = lattice(ix, iy + 1, seed) + (lattice(ix + 1, iy + 1, seed) - lattice(ix, iy + 1, seed)) * tx;
  return top + (bottom - top) * ty;
}

double smoothStep(double edge0, double edge1, double x) {
  const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

std::uint32_t toArgb(const Rgb& c) {
  const auto channel = [](double v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 255.0))); };
  return 0xFF000000u | (channel(c.r) << 16) | (channel(c.g) << 8) | channel(c.b);
}

// Plank-cut grain running from top to bottom: growth rings across the
// picture, bent by slow waves and noise, each with a dark late-wood band,
// over fine fibre streaks. u and v run from 0 to 1 whatever the size.
std::uint32_t woodPixel(const Wood& wood, double u, double v) {
  const double bend = wood.wave * std::sin(2.0 * kPi * (0.45 * v + lattice(0, 0, wood.seed))) +
                      wood.wave * (noise(0.5, 1.6 * v, wood.seed) - 0.5) +
                      0.05 * (noise(2.5 * u, 0.9 * v, wood.seed + 1) - 0.5);
  // Rings are not evenly spaced: some years grew more than others.
  const double t = (u + bend) * wood.rings + 0.8 * noise(2.0 * u * wood.rings / 4.0, 0.5, wood.seed + 3);
  const double ring = t - std::floor(t);
  const double lateWood = smoothStep(0.50, 0.72, ring) * (1.0 - smoothStep(0.82, 1.0, ring));
  const double fibre = 0.6 * noise(48.0 * u, 1.5 * v, wood.seed + 2) + 0.4 * noise(13.0 * u, 4.0 * v, wood.seed + 4);
  const double darkness = std::clamp(0.72 * lateWood + 0.28 * fibre, 0.0, 1.0);
  return toArgb({wood.light.r + (wood.dark.r - wood.light.r) * darkness,
                 wood.light.g + (wood.dark.g - wood.light.g) * darkness,
                 wood.light.b + (wood.dark.b - wood.light.b) * darkness});
}

// Drawn at twice the size (at least 64) and shrunk, so thin rings come out
// smooth instead of stair-stepped at 16 x 16.
Image woodPicture(const Wood& wood, int size) {
  const int drawn = std::max(64, 2 * size);
  Image big(drawn, drawn);
  for (int y = 0; y < drawn; ++y) {
    for (int x = 0; x < drawn; ++x) {
      big.at(x, y) = woodPixel(wood, (x + 0.5) / drawn, (y + 0.5) / drawn);
    }
  }
  return scalePicture(big, size, size);
}

}  // namespace

Image builtInPicture(int index, int size) {
  if (size < 1) return Image();
  if (index >= 0 && index < kBuiltInWoodCount) return woodPicture(kWoods[static_cast<std::size_t>(index)], size);
  const std::uint32_t colour = builtInPlainColour(index);
  if (colour != 0) return Image(size, size, colour);
  return plainPicture(size);
}

std::uint32_t builtInPlainColour(int index) {
  const int plain = index - kBuiltInWoodCount;
  if (plain < 0 || plain >= static_cast<int>(kPlainColours.size())) return 0;
  return kPlainColours[static_cast<std::size_t>(plain)];
}

Image plainPicture(int size) {
  if (size < 1) return Image();
  Image picture(size, size, 0xFF808080u);
  for (int i = 0; i < size; ++i) {
    picture.at(i, 0) = picture.at(i, size - 1) = 0xFF404040u;
    picture.at(0, i) = picture.at(size - 1, i) = 0xFF404040u;
  }
  return picture;
}

}  // namespace tesselo
