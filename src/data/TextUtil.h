// Byte-wise text helpers. Text is GBK bytes in std::string, never converted.
#pragma once

#include <charconv>
#include <string>
#include <string_view>
#include <system_error>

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

// Reads a whole number: decimal digits only (a minus sign first for a signed
// type), nothing before or after them. False when the text is not one or
// the number does not fit; `value` is then unchanged.
template <class Integer>
bool ParseWholeNumber(std::string_view text, Integer& value) {
  Integer read{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return false;
  value = read;
  return true;
}

}  // namespace kestrin
