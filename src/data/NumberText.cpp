#include "data/NumberText.h"

#include <bit>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>

namespace kestrin {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

double SlowValue(std::string_view body) {
  double value = 0;
  auto result = std::from_chars(body.data(), body.data() + body.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // Out of the range of double: strtod gives the infinity or the zero.
    std::string copy(body);
    value = std::strtod(copy.c_str(), nullptr);
  }
  return value;
}

}  // namespace

std::optional<double> ParseAnyNumber(std::string_view text) {
  const size_t n = text.size();
  size_t i = 0;
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const size_t body_begin = i;
  uint64_t mantissa = 0;
  int significant = 0;  // digits taken into the mantissa, leading zeros skipped
  int scale = 0;        // decimal exponent correction for fraction digits
  bool exact = true;    // all digits fit into the mantissa
  int digits = 0;
  for (; i < n && IsDigit(text[i]); ++i, ++digits) {
    if (mantissa == 0 && text[i] == '0') continue;
    if (significant < 19) {
      mantissa = mantissa * 10 + static_cast<uint64_t>(text[i] - '0');
      ++significant;
    } else {
      exact = false;
    }
  }
  if (i < n && text[i] == '.') {
    ++i;
    for (; i < n && IsDigit(text[i]); ++i, ++digits) {
      if (mantissa == 0 && text[i] == '0') {
        --scale;
        continue;
      }
      if (significant < 19) {
        mantissa = mantissa * 10 + static_cast<uint64_t>(text[i] - '0');
        ++significant;
        --scale;
      } else {
        exact = false;
      }
    }
  }
  if (digits == 0) return std::nullopt;
  int exponent = 0;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    bool exp_negative = false;
    if (j < n && (text[j] == '+' || text[j] == '-')) {
      exp_negative = text[j] == '-';
      ++j;
    }
    if (j >= n || !IsDigit(text[j])) return std::nullopt;
    for (; j < n && IsDigit(text[j]); ++j) {
      if (exponent < 100000) exponent = exponent * 10 + (text[j] - '0');
    }
    if (exp_negative) exponent = -exponent;
    i = j;
  }
  const size_t body_end = i;
  while (i < n && text[i] == ' ') ++i;
  if (i != n) return std::nullopt;

  double value;
  const int power = scale + exponent;
  if (mantissa == 0) {
    value = 0.0;
  } else if (exact && mantissa <= (uint64_t{1} << 53) && power >= -22 && power <= 22) {
    // Both operands are exact, so one multiplication or division is
    // correctly rounded.
    const double m = static_cast<double>(mantissa);
    value =
        power >= 0 ? m * number_text::kExactPowers[power] : m / number_text::kExactPowers[-power];
  } else {
    value = SlowValue(text.substr(body_begin, body_end - body_begin));
  }
  return negative ? -value : value;
}

void ThrowNotANumber(std::string_view text) {
  throw ConversionError("\"" + std::string(text) + "\" 不是有效的数值。");
}

namespace {

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the text backwards so that it ends at `end`; returns its start:
// "-", the whole part (at least "0"), ".", the fraction padded with zeros to
// `Decimals` digits.
template <int Decimals>
char* WriteScaled(char* end, bool negative, uint64_t scaled) {
  char* p = end;
  const bool minus = negative && scaled != 0;
  int places = Decimals;
  while (places > 0) {
    if (places >= 2) {
      const size_t pair = static_cast<size_t>(scaled % 100) * 2;
      scaled /= 100;
      *--p = kDigitPairs[pair + 1];
      *--p = kDigitPairs[pair];
      places -= 2;
    } else {
      *--p = static_cast<char>('0' + scaled % 10);
      scaled /= 10;
      places -= 1;
    }
  }
  if (Decimals > 0) *--p = '.';
  do {
    if (scaled >= 10) {
      const size_t pair = static_cast<size_t>(scaled % 100) * 2;
      scaled /= 100;
      *--p = kDigitPairs[pair + 1];
      *--p = kDigitPairs[pair];
    } else {
      *--p = static_cast<char>('0' + scaled);
      scaled = 0;
    }
  } while (scaled != 0);
  if (minus) *--p = '-';
  return p;
}

// The text for every double below 9e14 in magnitude, written backwards
// into the buffer. False for larger values, NaN and the infinities.
template <int Decimals>
bool FormatFast(FixedText& buffer, std::string_view& text, double value) {
  bool negative;
  uint64_t scaled;
  if (!number_text::ScaledFixed<Decimals>(value, negative, scaled)) return false;
  char* const end = buffer.bytes + FixedText::kRoom;
  const char* const start = WriteScaled<Decimals>(end, negative, scaled);
  text = std::string_view(start, static_cast<size_t>(end - start));
  return true;
}

// Any finite double: the exact decimal expansion is printed far enough to
// tell an exact half from a value next to it, then rounded half away.
void FormatSlow(std::string& out, double value, int decimals) {
  char buffer[400];
  const int extra = 25;
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                 decimals + extra);
  (void)ec;
  std::string text(buffer, end);
  bool negative = !text.empty() && text[0] == '-';
  if (negative) text.erase(0, 1);
  const size_t point = text.find('.');
  const size_t keep = point + 1 + static_cast<size_t>(decimals);
  const bool round_up = text[keep] >= '5';
  text.resize(decimals == 0 ? point : keep);
  bool carry = round_up;
  for (size_t k = text.size(); carry && k > 0; --k) {
    char& digit = text[k - 1];
    if (digit == '.') continue;
    carry = digit == '9';
    digit = carry ? '0' : static_cast<char>(digit + 1);
  }
  if (carry) text.insert(text.begin(), '1');
  bool zero = true;
  for (char c : text) {
    if (c != '0' && c != '.') zero = false;
  }
  if (negative && !zero) out.push_back('-');
  out.append(text);
}

}  // namespace

std::string_view FormatAnyFixedInto(FixedText& buffer, double value, int decimals) {
  assert(decimals >= 0 && decimals <= 30);
  std::string_view text;
  bool fast = false;
  switch (decimals) {
    case 0:
      fast = FormatFast<0>(buffer, text, value);
      break;
    case 1:
      fast = FormatFast<1>(buffer, text, value);
      break;
    case 2:
      fast = FormatFast<2>(buffer, text, value);
      break;
    case 3:
      fast = FormatFast<3>(buffer, text, value);
      break;
    default:
      break;
  }
  if (fast) return text;
  if (std::isnan(value)) {
    text = "NAN";
  } else if (std::isinf(value)) {
    text = value > 0 ? "INF" : "-INF";
  } else {
    buffer.large.clear();
    FormatSlow(buffer.large, value, decimals);
    text = buffer.large;
  }
  // A short text goes into the bytes, like every other short text.
  if (text.size() >= 8) return text;
  std::memcpy(buffer.bytes, text.data(), text.size());
  return std::string_view(buffer.bytes, text.size());
}

void FormatFixedTo(std::string& out, double value, int decimals) {
  FixedText buffer;
  out.assign(FormatFixedInto(buffer, value, decimals));
}

std::string FormatFixed(double value, int decimals) {
  std::string out;
  FormatFixedTo(out, value, decimals);
  return out;
}

}  // namespace kestrin
