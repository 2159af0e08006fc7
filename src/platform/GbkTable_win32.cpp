#include <windows.h>

#include "platform/GbkTable.h"

namespace kestrin {

namespace {
char16_t Convert(const char* bytes, int length) {
  wchar_t out[4];
  const int n = MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, bytes, length, out, 4);
  return n == 1 ? static_cast<char16_t>(out[0]) : char16_t{0xFFFD};
}
}  // namespace

void FillGbkPairTable(char16_t* pairs, char16_t* single80) {
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      pairs[(lead - 0x81) * 191 + (trail - 0x40)] = Convert(pair, 2);
    }
  }
  const char euro = static_cast<char>(0x80);
  *single80 = Convert(&euro, 1);
}

}  // namespace kestrin
