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

namespace kestrin {

namespace number_text {

// Powers of ten that a double holds exactly.
inline constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The usual shape of a table's number -- a sign, at most 15 digits with
// perhaps a point among them, nothing else -- in one pass, made inline in
// the operations that parse a table's numbers by the million. Its mantissa
// is below 2^53, so one division by an exact power of ten rounds correctly.
inline bool ParsePlainNumber(std::string_view text, double& value) {
  const char* p = text.data();
  const char* const end = p + text.size();
  if (p == end) return false;
  // The sign without a branch: signs come in no order a branch could learn.
  const bool negative = *p == '-';
  p += static_cast<int>(negative || *p == '+');
  uint64_t mantissa = 0;
  const char* const first = p;
  for (unsigned d; p < end && (d = static_cast<unsigned>(*p) - '0') < 10; ++p) {
    mantissa = mantissa * 10 + d;
  }
  size_t digits = static_cast<size_t>(p - first);
  size_t fraction = 0;
  if (p < end && *p == '.') {
    const char* const point = ++p;
    for (unsigned d; p < end && (d = static_cast<unsigned>(*p) - '0') < 10; ++p) {
      mantissa = mantissa * 10 + d;
    }
    fraction = static_cast<size_t>(p - point);
    digits += fraction;
  }
  // Up to 15 digits: their count never overflows the mantissa, and a digit
  // past them sends the text to the general parse.
  if (p != end || digits == 0 || digits > 15) return false;
  const double magnitude = static_cast<double>(mantissa) / kExactPowers[fraction];
  value = std::bit_cast<double>(std::bit_cast<uint64_t>(magnitude) | uint64_t{negative} << 63);
  return true;
}

}  // namespace number_text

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
// NaN are written "INF", "-INF" and "NAN".
std::string FormatFixed(double value, int decimals);
void FormatFixedTo(std::string& out, double value, int decimals);

// Room for FormatFixedInto's text: a number of the usual size is written
// into `bytes`, a larger one into `large`.
struct FixedText {
  char bytes[64];
  std::string large;
};
// The same text as FormatFixed, written into the buffer; the view is valid
// until the buffer's next use.
std::string_view FormatFixedInto(FixedText& buffer, double value, int decimals);

// Running totals are 32-bit: each addition is rounded to float.
inline float AddToTotal(float total, double value) {
  return static_cast<float>(static_cast<double>(total) + value);
}

}  // namespace kestrin
