// Fills the code page 936 table from the operating system's own converter
// (iconv on Linux, MultiByteToWideChar on Windows): pairs[(lead - 0x81) * 191
// + (trail - 0x40)] is the code point of a two-byte sequence or U+FFFD.
#pragma once

namespace kestrin {
void FillGbkPairTable(char16_t* pairs, char16_t* single80);
}
