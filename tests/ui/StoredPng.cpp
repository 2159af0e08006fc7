#include "StoredPng.h"

#include <fstream>
#include <sstream>
#include <string>

namespace kestrin::test {

namespace {

uint32_t Get32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (size_t k = 0; k < 4; ++k) value = (value << 8) | static_cast<unsigned char>(bytes[at + k]);
  return value;
}

}  // namespace

bool ReadStoredPng(const std::filesystem::path& file, RgbPicture& picture) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream read;
  read << in.rdbuf();
  const std::string bytes = read.str();
  if (bytes.size() < 8 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return false;
  std::string zlib;
  size_t at = 8;
  bool header = false;
  while (at + 12 <= bytes.size()) {
    const uint32_t length = Get32(bytes, at);
    if (length > bytes.size() - at - 12) return false;
    const std::string type = bytes.substr(at + 4, 4);
    const std::string data = bytes.substr(at + 8, length);
    if (type == "IHDR") {
      if (length != 13 || data.compare(8, 5, std::string("\x08\x02\x00\x00\x00", 5)) != 0) {
        return false;
      }
      picture.width = static_cast<int>(Get32(data, 0));
      picture.height = static_cast<int>(Get32(data, 4));
      header = true;
    } else if (type == "IDAT") {
      zlib += data;
    }
    at += 12 + length;
  }
  if (!header || zlib.size() < 2 || picture.width <= 0 || picture.height <= 0) return false;
  // Stored blocks: a header byte, LEN and NLEN, then LEN bytes.
  std::string raw;
  size_t pos = 2;
  for (bool last = false; !last;) {
    if (pos + 5 > zlib.size() || (zlib[pos] & 0x06) != 0) return false;
    last = (zlib[pos] & 1) != 0;
    const size_t n = static_cast<unsigned char>(zlib[pos + 1]) |
                     (static_cast<size_t>(static_cast<unsigned char>(zlib[pos + 2])) << 8);
    pos += 5;
    if (n > zlib.size() - pos) return false;
    raw.append(zlib, pos, n);
    pos += n;
  }
  const size_t row = 1 + 3 * static_cast<size_t>(picture.width);
  if (raw.size() != row * static_cast<size_t>(picture.height)) return false;
  picture.rgb.clear();
  for (int y = 0; y < picture.height; ++y) {
    const size_t start = static_cast<size_t>(y) * row;
    if (raw[start] != 0) return false;  // a row filter
    picture.rgb.insert(picture.rgb.end(), raw.begin() + static_cast<std::ptrdiff_t>(start + 1),
                       raw.begin() + static_cast<std::ptrdiff_t>(start + row));
  }
  return true;
}

}  // namespace kestrin::test
