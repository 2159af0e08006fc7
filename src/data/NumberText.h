// Numbers travel through the tables as text. This is the one place that
// decides what text is a number and how a computed number is written back.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "data/NumberTextFast.h"

namespace kestrin {

// A number is: optional blanks, an optional sign, digits with an optional
// point and fraction (at least one digit in all: "5." and ".5" are numbers),
// an optional exponent ("e" or "E", an optional sign, at least one digit),
// optional blanks. "", ".", "1,5", "0x10", "inf" and "nan" are not numbers.
// The value is the correctly rounded double; a value beyond the range of
// double is an infinity.
std::optional<double> ParseAnyNumber(std::string_view text);
inline std::optional<double> ParseNumber(std::string_view text) {
  if (double value; number_text::ParsePlainNumber(text, value)) return value;
  return ParseAnyNumber(text);
}
// The same as a flag and a value: what a loop over a table's cells keeps in
// registers (an optional goes through memory). `value` is set only for a
// number.
// How many digits a number's text has after its point (0 without one).
inline int DecimalPlaces(std::string_view text) {
  const size_t point = text.find('.');
  return point == std::string_view::npos ? 0 : static_cast<int>(text.size() - point - 1);
}

inline bool ParseNumberTo(std::string_view text, double& value) {
  if (number_text::ParsePlainNumber(text, value)) return true;
  const auto any = ParseAnyNumber(text);
  if (any) value = *any;
  return any.has_value();
}

inline bool IsNumber(std::string_view text) {
  return ParseNumber(text).has_value();
}

// The error of a conversion that the operation does not handle: it stops the
// operation and is shown in the error box (GBK text).
class ConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The number of a text; ConversionError when the text is not a number.
[[noreturn]] void ThrowNotANumber(std::string_view text);
inline double ConvertNumber(std::string_view text) {
  double value;
  if (!ParseNumberTo(text, value)) ThrowNotANumber(text);
  return value;
}

// The number of a text, or 0 when the text is not a number.
inline double NumberOrZero(std::string_view text) {
  double value;
  return ParseNumberTo(text, value) ? value : 0.0;
}

// Fixed-point text with `decimals` digits after the point (formats "0.00" and
// "0.000"): at least one digit before the point, rounded half away from zero
// on the value's exact binary value, never a negative zero. Infinities and
// NaN are written "INF", "-INF" and "NAN". Expects decimals from 0 to 30.
// Cost: a few dozen instructions for a value below 10^15 with up to 3
// decimals; a conversion of the exact binary value otherwise.
std::string FormatFixed(double value, int decimals);
void FormatFixedTo(std::string& out, double value, int decimals);

// Room for FormatFixedInto's text: a number of the usual size is written
// into `bytes`, a larger one into `large`. A text shorter than 8 bytes is
// always in `bytes`, with 8 bytes readable from its start.
struct FixedText {
  static constexpr size_t kRoom = 64;  // texts end within it; 8 more bytes follow
  char bytes[kRoom + 8];
  std::string large;
};
// The same text as FormatFixed, written into the buffer; the view is valid
// until the buffer's next use.
std::string_view FormatAnyFixedInto(FixedText& buffer, double value, int decimals);
inline std::string_view FormatFixedInto(FixedText& buffer, double value, int decimals) {
  if (const size_t length = number_text::FormatShortFixed(buffer.bytes, value, decimals)) {
    return std::string_view(buffer.bytes, length);
  }
  return FormatAnyFixedInto(buffer, value, decimals);
}

// Running totals are 32-bit: each addition is rounded to float.
inline float AddToTotal(float total, double value) {
  return static_cast<float>(static_cast<double>(total) + value);
}

}  // namespace kestrin
