// Fuzz target of the material pictures (*.jpg in the folder Materials):
// libjpeg through our error handling, then the shrinking to the grid's
// pictures. Besides not crashing, a decoded picture has a size, and the
// shrunk one the size asked for.

#include "fuzz_support.h"
#include "project/jpeg_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tesselo;
  const std::filesystem::path file = fuzz::scratchFolder() / "picture.jpg";
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const std::optional<Image> picture = decodeJpegFile(file);
  if (!picture) return 0;
  fuzz::failIf(picture->width <= 0 || picture->height <= 0);
  const Image small = scalePicture(*picture, 16, 16);
  fuzz::failIf(small.width != 16 || small.height != 16);
  return 0;
}
