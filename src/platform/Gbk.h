// Conversion of the GBK (code page 936) text the tables hold into Unicode, for
// windows and for xqmtool's UTF-8 output.
#pragma once

#include <string>
#include <string_view>

namespace kestrin {

// A byte or byte pair that is not GBK becomes U+FFFD, one per byte (for
// window text on Windows, the system's converter decides).
std::wstring GbkToWide(std::string_view gbk);
// The same into a string kept by the caller (no allocation once it is large).
void GbkToWideInto(std::string_view gbk, std::wstring& out);
std::string GbkToUtf8(std::string_view gbk);
// UTF-16 text (a window's) back to GBK; characters GBK lacks become "?".
std::string WideToGbk(std::wstring_view wide);
std::string Utf8ToGbk(std::string_view utf8);

}  // namespace kestrin
