// Conversion of the GBK (code page 936) text the tables hold into Unicode, for
// windows and for xqmtool's UTF-8 output.
#pragma once

#include <string>
#include <string_view>

namespace kestrin {

// A byte or byte pair that is not GBK becomes U+FFFD, one per byte.
std::wstring GbkToWide(std::string_view gbk);
std::string GbkToUtf8(std::string_view gbk);
// UTF-16 text (a window's) back to GBK; characters GBK lacks become "?".
std::string WideToGbk(std::wstring_view wide);
std::string Utf8ToGbk(std::string_view utf8);

}  // namespace kestrin
