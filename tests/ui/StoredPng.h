// Reads back the pictures the client saves: 8-bit RGB PNG files whose image
// data is zlib's stored (uncompressed) blocks with no row filters. Any other
// PNG is refused.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace kestrin::test {

struct RgbPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // three bytes a pixel, from the top row down

  // The pixel's colour as 0xRRGGBB.
  uint32_t At(int x, int y) const {
    const size_t at =
        (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    return (uint32_t{rgb[at]} << 16) | (uint32_t{rgb[at + 1]} << 8) | rgb[at + 2];
  }
};

bool ReadStoredPng(const std::filesystem::path& file, RgbPicture& picture);

}  // namespace kestrin::test
