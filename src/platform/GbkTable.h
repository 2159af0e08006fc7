// The code page 936 table, one lead byte's row at a time, from the operating
// system's own converter (iconv on Linux, MultiByteToWideChar on Windows).
#pragma once

namespace kestrin {

// Fills row[trail - 0x40] for trail 0x40..0xFE with the code point of the
// two-byte sequence (lead, trail), or U+FFFD where there is none.
void FillGbkLeadRow(unsigned char lead, char16_t* row);
// The code point of the single byte 0x80, or U+FFFD.
char16_t GbkSingle80();

}  // namespace kestrin
