// Numbers travel through the tables as text. This is the one place that
// decides what text is a number and how a computed number is written back.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kestrin {

// A number is: optional blanks, an optional sign, digits with an optional
// point and fraction (at least one digit in all: "5." and ".5" are numbers),
// an optional exponent ("e" or "E", an optional sign, at least one digit),
// optional blanks. "", ".", "1,5", "0x10", "inf" and "nan" are not numbers.
// The value is the correctly rounded double; a value beyond the range of
// double is an infinity.
std::optional<double> ParseNumber(std::string_view text);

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
double ConvertNumber(std::string_view text);

// The number of a text, or 0 when the text is not a number.
inline double NumberOrZero(std::string_view text) {
  return ParseNumber(text).value_or(0.0);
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
