/*
 * Asks MultiByteToWideChar for code page 936 one sequence at a time, so a pair it refuses costs
 * only its own entry in the row.
 */
#include <windows.h>

#include "platform/GbkTable.h"

namespace kestrin {

namespace {
char16_t Convert(const char* bytes, int length) {
  wchar_t out[4];
  const int n = MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, bytes, length, out, 4);
  // A refused sequence gives 0 and so U+FFFD, as does a result of two units.
  return n == 1 ? static_cast<char16_t>(out[0]) : char16_t{0xFFFD};
}
}  // namespace

void FillGbkLeadRow(unsigned char lead, char16_t* row) {
  for (int trail = 0x40; trail <= 0xFE; ++trail) {
    const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    row[trail - 0x40] = trail == 0x7F ? char16_t{0xFFFD} : Convert(pair, 2);
  }
}

char16_t GbkSingle80() {
  const char euro = static_cast<char>(0x80);
  return Convert(&euro, 1);
}

}  // namespace kestrin
