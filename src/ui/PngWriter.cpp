/*
 * Turns a pixel buffer into a complete PNG in memory and hands it to ReplaceWholeFile. Rows become
 * unfiltered RGB scanlines, Zlib wraps them without compressing, and Chunk frames each part with
 * its length and checksum. The result is slightly larger than three bytes per pixel.
 */
#include "ui/PngWriter.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <filesystem>

#include "platform/FileBytes.h"

namespace kestrin::ui {

namespace {

// One table lookup per byte. The inversions at both ends let an earlier result be passed in as crc
// to continue over more data.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
  return ~crc;
}

void Put32(std::string& out, uint32_t v) {
  for (int k = 3; k >= 0; --k) out.push_back(static_cast<char>((v >> (8 * k)) & 0xff));
}

// The length counts only data, while the checksum covers the four type letters as well.
void Chunk(std::string& out, const char* type, const std::string& data) {
  Put32(out, static_cast<uint32_t>(data.size()));
  std::string body = std::string(type, 4) + data;
  out += body;
  Put32(out, Crc32(reinterpret_cast<const uint8_t*>(body.data()), body.size()));
}

// A zlib stream of stored (uncompressed) blocks.
std::string Zlib(const std::string& raw) {
  std::string out = "\x78\x01";
  size_t pos = 0;
  // A stored block holds at most 65535 bytes, so 70000 bytes become blocks of 65535 and 4465, the
  // second flagged as last. The body runs once even for empty input, because the stream needs a
  // final block.
  do {
    const size_t n = std::min<size_t>(65535, raw.size() - pos);
    const bool last = pos + n == raw.size();
    out.push_back(last ? 1 : 0);
    out.push_back(static_cast<char>(n & 0xff));
    out.push_back(static_cast<char>(n >> 8));
    out.push_back(static_cast<char>(~n & 0xff));
    out.push_back(static_cast<char>((~n >> 8) & 0xff));
    out.append(raw, pos, n);
    pos += n;
  } while (pos < raw.size());
  // Adler-32 of the uncompressed bytes, written high byte first, unlike the block lengths above.
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  Put32(out, (b << 16) | a);
  return out;
}

}  // namespace

std::string EncodePng(int width, int height, const std::vector<uint8_t>& bgrx) {
  std::string raw;
  // One filter byte plus three bytes per pixel: a row of 2 pixels takes 7.
  raw.reserve(static_cast<size_t>(height) * (1 + 3 * static_cast<size_t>(width)));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // no filter
    // Precondition: bgrx holds at least width * height * 4 bytes.
    const uint8_t* row = bgrx.data() + static_cast<size_t>(y) * width * 4;
    for (int x = 0; x < width; ++x) {
      raw.push_back(static_cast<char>(row[4 * x + 2]));
      raw.push_back(static_cast<char>(row[4 * x + 1]));
      raw.push_back(static_cast<char>(row[4 * x + 0]));
    }
  }
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  Put32(header, static_cast<uint32_t>(width));
  Put32(header, static_cast<uint32_t>(height));
  // The explicit length keeps the zero bytes, at which a plain literal would stop.
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", Zlib(raw));
  Chunk(png, "IEND", "");
  return png;
}

bool WritePng(const std::wstring& path, int width, int height, const std::vector<uint8_t>& bgrx) {
  return ReplaceWholeFile(std::filesystem::path(path), EncodePng(width, height, bgrx));
}

}  // namespace kestrin::ui
