#include "data/NumberText.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace kestrin {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Powers of ten that a double holds exactly.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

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

namespace {

// The usual shape of a table's number -- a sign, at most 15 digits with
// perhaps a point among them, nothing else -- in one pass. Its mantissa is
// below 2^53, so one division by an exact power of ten rounds correctly.
bool ParsePlainNumber(std::string_view text, double& value) {
  const char* p = text.data();
  const char* const end = p + text.size();
  if (p == end) return false;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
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
  value = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace

std::optional<double> ParseNumber(std::string_view text) {
  if (double value; ParsePlainNumber(text, value)) return value;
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
    value = power >= 0 ? m * kExactPowers[power] : m / kExactPowers[-power];
  } else {
    value = SlowValue(text.substr(body_begin, body_end - body_begin));
  }
  return negative ? -value : value;
}

double ConvertNumber(std::string_view text) {
  if (const auto value = ParseNumber(text)) return *value;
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

// Exact for every double below 2^53 in magnitude: the value is m * 2^e with
// an integer m below 2^53, so value * 10^d = m * 5^d * 2^(e + d), and
// m * 5^d fits into 64 bits for d up to 3.
// The text ends at `end`; `start` is set to its start. False for NaN and
// the infinities too.
template <int Decimals>
bool FormatFast(char* end, char*& start, double value) {
  static_assert(Decimals >= 0 && Decimals <= 3);
  const double magnitude = std::fabs(value);
  if (!(magnitude < 9.0e14)) return false;
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  uint64_t m = bits & ((uint64_t{1} << 52) - 1);
  int e;
  if (biased == 0) {
    e = -1074;
  } else {
    m |= uint64_t{1} << 52;
    e = biased - 1075;
  }
  uint64_t n = m;
  for (int k = 0; k < Decimals; ++k) n *= 5;
  const int shift = e + Decimals;
  uint64_t scaled;
  if (shift >= 0) {
    scaled = n << shift;  // below 9e14 * 10^3, so it fits
  } else {
    const int k = -shift;
    if (k >= 64) {
      scaled = 0;  // n < 2^63 <= half
    } else {
      const uint64_t whole = n >> k;
      const uint64_t rest = n & ((uint64_t{1} << k) - 1);
      const uint64_t half = uint64_t{1} << (k - 1);
      scaled = rest >= half ? whole + 1 : whole;
    }
  }
  start = WriteScaled<Decimals>(end, negative, scaled);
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

std::string_view FormatFixedInto(FixedText& buffer, double value, int decimals) {
  char* const end = buffer.bytes + sizeof buffer.bytes;
  char* start = end;
  bool fast = false;
  switch (decimals) {
    case 0:
      fast = FormatFast<0>(end, start, value);
      break;
    case 1:
      fast = FormatFast<1>(end, start, value);
      break;
    case 2:
      fast = FormatFast<2>(end, start, value);
      break;
    case 3:
      fast = FormatFast<3>(end, start, value);
      break;
    default:
      break;
  }
  if (fast) return std::string_view(start, static_cast<size_t>(end - start));
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  buffer.large.clear();
  FormatSlow(buffer.large, value, decimals);
  return buffer.large;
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
