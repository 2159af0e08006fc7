#include <iconv.h>

#include <cstring>

#include "platform/GbkTable.h"

namespace kestrin {

namespace {
char16_t Convert(iconv_t cd, const char* bytes, size_t length) {
  char in[2];
  std::memcpy(in, bytes, length);
  unsigned char out[8];
  char* in_ptr = in;
  size_t in_left = length;
  char* out_ptr = reinterpret_cast<char*>(out);
  size_t out_left = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<size_t>(-1) ||
      in_left != 0 || sizeof out - out_left != 2) {
    return 0xFFFD;
  }
  return static_cast<char16_t>(out[0] | (out[1] << 8));
}
}  // namespace

void FillGbkPairTable(char16_t* pairs, char16_t* single80) {
  iconv_t cd = iconv_open("UTF-16LE", "CP936");
  if (cd == reinterpret_cast<iconv_t>(-1)) return;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      pairs[(lead - 0x81) * 191 + (trail - 0x40)] = Convert(cd, pair, 2);
    }
  }
  const char euro = static_cast<char>(0x80);
  *single80 = Convert(cd, &euro, 1);
  iconv_close(cd);
}

}  // namespace kestrin
