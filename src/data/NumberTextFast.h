// The fast paths of the number texts: the usual shapes of a table's numbers
// parsed and written inline in the operations that convert them by the
// million. Everything else takes the general way in NumberText.cpp, which
// gives the same results.
#pragma once

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>

namespace kestrin::number_text {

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

// Exact for every double below 9e14 in magnitude: the value is m * 2^e with
// an integer m below 2^53, so value * 10^d = m * 5^d * 2^(e + d), and
// m * 5^d fits into 64 bits for d up to 3. Sets the sign and the magnitude
// times 10^Decimals rounded half away from zero; false for a larger value,
// NaN or an infinity.
template <int Decimals>
inline bool ScaledFixed(double value, bool& negative, uint64_t& scaled) {
  static_assert(Decimals >= 0 && Decimals <= 3);
  if (!(std::fabs(value) < 9.0e14)) return false;
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  negative = (bits >> 63) != 0;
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
  return true;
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
inline constexpr Fractions<Decimals> kFractions = MakeFractions<Decimals>();
template <int Decimals>
inline constexpr uint64_t kScale = Decimals == 2 ? 100 : 1000;
// Texts with a whole part of up to four digits take the short way.
template <int Decimals>
inline constexpr uint64_t kShortLimit = 10000 * kScale<Decimals>;

// Two digits as the bytes of a word: "05" for 5.
struct DigitPairs {
  uint16_t text[100];
};
constexpr DigitPairs MakeDigitPairs() {
  DigitPairs table{};
  for (uint32_t n = 0; n < 100; ++n) {
    table.text[n] = static_cast<uint16_t>(('0' + n / 10) | ('0' + n % 10) << 8);
  }
  return table;
}
inline constexpr DigitPairs kDigitPairWords = MakeDigitPairs();
inline uint64_t DigitPair(uint64_t n) {
  return kDigitPairWords.text[n];
}

// The same text as the general way writes, for a whole part below 10000 and two or
// three decimals, made as one word and stored at once at `out`: the whole
// part's digits by pairs, the fraction and its point from a table, the sign
// put in front. The length follows from comparisons a branch predictor
// learns (a table's numbers repeat their shapes), not from the digits, so
// that what comes after the text need not wait for it. Returns the length;
// 0 for a text longer than the word (then nothing is written).
template <int Decimals>
inline size_t WriteShort(char* out, bool negative, uint64_t scaled) {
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

// The text of a value with two or three decimals and a whole part below
// 10000, at most 8 bytes, written as one word at `out` (8 bytes of room);
// returns its length, or 0 for any other value or number of decimals.
inline size_t FormatShortFixed(char* out, double value, int decimals) {
  bool negative;
  uint64_t scaled;
  if (decimals == 3) {
    if (!ScaledFixed<3>(value, negative, scaled) || scaled >= kShortLimit<3>) return 0;
    return WriteShort<3>(out, negative, scaled);
  }
  if (decimals == 2) {
    if (!ScaledFixed<2>(value, negative, scaled) || scaled >= kShortLimit<2>) return 0;
    return WriteShort<2>(out, negative, scaled);
  }
  return 0;
}

}  // namespace kestrin::number_text
