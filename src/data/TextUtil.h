// Byte-wise text helpers. Text is GBK bytes in std::string, never converted.
#pragma once

#include <string>
#include <string_view>

namespace kestrin {

// Removes the bytes with codes up to 32 (blanks and control characters) at
// both ends.
std::string_view TrimView(std::string_view text);
inline std::string Trim(std::string_view text) {
  return std::string(TrimView(text));
}

// True when the text, trimmed, is empty (a cell holding " " is empty).
inline bool IsBlank(std::string_view text) {
  return TrimView(text).empty();
}

// Turns the letters a to z into A to Z and leaves every other byte alone.
std::string UpperCase(std::string_view text);

}  // namespace kestrin
