#include "data/NumberText.h"

#include <bit>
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

// The fraction of a text with two or three decimals, with its point, as
// the bytes of one word (the point lowest): ".05" for 5 with two decimals.
template <int Decimals>
struct Fractions {
  uint32_t text[Decimals == 2 ? 100 : 1000];
};
template <int Decimals>
constexpr Fractions<Decimals> MakeFractions() {
  Fractions<Decimals> table{};
  for (uint32_t n = 0; n < std::size(table.text); ++n) {
    uint32_t word = '.';
    uint32_t rest = n;
    for (int place = Decimals; place >= 1; --place) {
      word |= ('0' + rest % 10) << (8 * place);
      rest /= 10;
    }
    table.text[n] = word;
  }
  return table;
}
template <int Decimals>
constexpr Fractions<Decimals> kFractions = MakeFractions<Decimals>();
template <int Decimals>
constexpr uint64_t kScale = Decimals == 2 ? 100 : 1000;
// Texts with a whole part of up to four digits take the short way.
template <int Decimals>
constexpr uint64_t kShortLimit = 10000 * kScale<Decimals>;

// Two digits as the bytes of a word.
uint64_t DigitPair(uint64_t n) {
  return uint64_t{static_cast<unsigned char>(kDigitPairs[2 * n])} |
         uint64_t{static_cast<unsigned char>(kDigitPairs[2 * n + 1])} << 8;
}

// The same text as WriteScaled, for a whole part below 10000 and two or
// three decimals, made as one word and stored at once at `out`: the whole
// part's digits by pairs, the fraction and its point from a table, the sign
// put in front. The length follows from comparisons a branch predictor
// learns (a table's numbers repeat their shapes), not from the digits, so
// that what comes after the text need not wait for it. Returns the length;
// 0 for a text longer than the word (then nothing is written).
template <int Decimals>
size_t WriteShort(char* out, bool negative, uint64_t scaled) {
  const uint64_t whole = scaled / kScale<Decimals>;
  const uint64_t fraction = kFractions<Decimals>.text[scaled - whole * kScale<Decimals>];
  uint64_t text;
  int length;
  if (whole < 10) {
    text = '0' + whole;
    length = 1;
  } else if (whole < 100) {
    text = DigitPair(whole);
    length = 2;
  } else {
    const uint64_t high = whole / 100;
    const bool one_digit = high < 10;
    text = (one_digit ? '0' + high : DigitPair(high)) | DigitPair(whole - high * 100)
                                                            << (one_digit ? 8 : 16);
    length = one_digit ? 3 : 4;
  }
  text |= fraction << (8 * length);
  // The sign without a branch: signs come in no order a branch could learn.
  const int minus = negative && scaled != 0;
  length += 1 + Decimals + minus;
  if (length > 8) return 0;
  text = text << (8 * minus) | uint64_t{'-'} * static_cast<uint64_t>(minus);
  std::memcpy(out, &text, 8);
  return static_cast<size_t>(length);
}

// Exact for every double below 2^53 in magnitude: the value is m * 2^e with
// an integer m below 2^53, so value * 10^d = m * 5^d * 2^(e + d), and
// m * 5^d fits into 64 bits for d up to 3.
// The text is written into the buffer. False for NaN and the infinities
// too.
template <int Decimals>
bool FormatFast(FixedText& buffer, std::string_view& text, double value) {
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
  if constexpr (Decimals >= 2) {
    if (scaled < kShortLimit<Decimals>) {
      if (const size_t length = WriteShort<Decimals>(buffer.bytes, negative, scaled)) {
        text = std::string_view(buffer.bytes, length);
        return true;
      }
    }
  }
  char* const end = buffer.bytes + sizeof buffer.bytes;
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

std::string_view FormatFixedInto(FixedText& buffer, double value, int decimals) {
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
