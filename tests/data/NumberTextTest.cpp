#include "data/NumberText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace kestrin {
namespace {

struct ParseCase {
  const char* text;
  bool number;
  double value;
};

TEST(NumberText, FollowsTheNumberGrammar) {
  const double inf = std::numeric_limits<double>::infinity();
  const ParseCase cases[] = {
      {"5", true, 5},         {" 5 ", true, 5},
      {"-5.", true, -5},      {".5", true, 0.5},
      {"+1e3", true, 1000},   {"1E-2", true, 0.01},
      {"-0.000", true, -0.0}, {"  -12.75  ", true, -12.75},
      {"1e400", true, inf},   {"-1e400", true, -inf},
      {"1e-400", true, 0},    {"", false, 0},
      {".", false, 0},        {" ", false, 0},
      {"1,5", false, 0},      {"0x10", false, 0},
      {"inf", false, 0},      {"nan", false, 0},
      {"1e", false, 0},       {"1e+", false, 0},
      {"--1", false, 0},      {"1 2", false, 0},
      {"+", false, 0},        {"abc", false, 0},
      {"12abc", false, 0},    {"e5", false, 0},
      {"1.2.3", false, 0},    {"\t5", false, 0},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parsed = ParseNumber(c.text);
    ASSERT_EQ(parsed.has_value(), c.number);
    if (c.number) {
      EXPECT_EQ(*parsed, c.value);
    }
  }
}

TEST(NumberText, ValuesAreCorrectlyRoundedLikeStrtod) {
  std::mt19937_64 rng(7);
  std::uniform_int_distribution<int> digits(1, 22), point(0, 22), exponent(-30, 30);
  for (int k = 0; k < 200000; ++k) {
    std::string text = (rng() & 1) ? "-" : "";
    const int n = digits(rng);
    const int p = point(rng) % (n + 1);
    for (int d = 0; d < n; ++d) {
      if (d == p) text += '.';
      text += static_cast<char>('0' + rng() % 10);
    }
    if (rng() % 4 == 0) text += "e" + std::to_string(exponent(rng));
    SCOPED_TRACE(text);
    const auto parsed = ParseNumber(text);
    ASSERT_TRUE(parsed.has_value());
    ASSERT_EQ(*parsed, std::strtod(text.c_str(), nullptr));
  }
}

struct FormatCase {
  double value;
  int decimals;
  const char* text;
};

TEST(NumberText, FormatsRoundingHalfAwayFromZeroOnTheExactValue) {
  const FormatCase cases[] = {
      {0.125, 2, "0.13"},  // an exact half goes away from zero
      {-0.125, 2, "-0.13"},
      {0.375, 2, "0.38"},
      {2.675, 2, "2.67"},    // 2.67499999... in binary
      {1.0005, 3, "1.000"},  // 1.000499999...
      {0.0625, 3, "0.063"},
      {-0.0004, 3, "0.000"},  // never a negative zero
      {-0.0, 2, "0.00"},
      {-0.004, 2, "0.00"},
      {0.0, 3, "0.000"},
      {5.0, 2, "5.00"},
      {-1.0, 3, "-1.000"},
      {999.995, 2, "1000.00"},  // 999.99500000000000454...
      {1.005, 2, "1.00"},       // 1.00499999999999989...
      {9.5, 0, "10"},
      {1234567.125, 2, "1234567.13"},
      {1e20, 2, "100000000000000000000.00"},
      {950000000000000.125, 2, "950000000000000.13"},  // beyond the fast path
      {-950000000000000.125, 2, "-950000000000000.13"},
      {1125899906842624.25, 2, "1125899906842624.25"},
      {9.999999e14, 3, "999999900000000.000"},
      {0.0005, 3, "0.001"},  // just above the half in binary
      {std::numeric_limits<double>::infinity(), 2, "INF"},
      {-std::numeric_limits<double>::infinity(), 3, "-INF"},
      {std::nan(""), 2, "NAN"},
      {5e-324, 3, "0.000"},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text);
  }
}

// True when the value's exact expansion ends in a 5 right after `decimals`
// digits (printf rounds those halves to even).
bool IsExactHalf(double value, int decimals) {
  char exact[1200];
  std::snprintf(exact, sizeof exact, "%.1100f", value);
  const std::string text = exact;
  const size_t digit = text.find('.') + 1 + static_cast<size_t>(decimals);
  return text[digit] == '5' && text.find_first_not_of('0', digit + 1) == std::string::npos;
}

TEST(NumberText, FormatAgreesWithPrintfExceptOnExactHalves) {
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> magnitude(-12, 17);
  for (int k = 0; k < 200000; ++k) {
    const double value = ((rng() & 1) ? -1 : 1) * std::pow(10.0, magnitude(rng));
    for (int decimals : {2, 3}) {
      char reference[512];
      std::snprintf(reference, sizeof reference, "%.*f", decimals, value);
      std::string expected = reference;
      if (expected.find_first_not_of("-0.") == std::string::npos && expected[0] == '-') {
        expected.erase(0, 1);
      }
      SCOPED_TRACE(std::to_string(value));
      const std::string text = FormatFixed(value, decimals);
      if (text != expected) {
        // printf rounds an exact half to even; we round it away from zero.
        ASSERT_TRUE(IsExactHalf(value, decimals)) << text << " vs " << expected;
      }
    }
  }
}

// A text of the shapes the tables hold -- a sign, a few digits, a point, a
// few more -- now and then with one byte changed into something that makes
// it another number or none.
std::string TableShapedText(std::mt19937_64& rng) {
  static const char kSigns[][2] = {"", "", "", "-", "-", "+"};
  std::string text = kSigns[rng() % 6];
  const int whole = static_cast<int>(rng() % 6), fraction = static_cast<int>(rng() % 7);
  for (int k = 0; k < whole; ++k) text += static_cast<char>('0' + rng() % 10);
  if (fraction > 0 || rng() % 4 == 0) text += '.';
  for (int k = 0; k < fraction; ++k) text += static_cast<char>('0' + rng() % 10);
  if (rng() % 8 == 0 && !text.empty()) {
    static const char kOthers[] = " .+-eE,x9\0\r";
    text[rng() % text.size()] = kOthers[rng() % (sizeof kOthers - 1)];
  }
  if (rng() % 16 == 0) text += rng() % 2 ? " " : "e1";
  return text;
}

// Every text of those shapes parses as the general grammar parses it (the
// shapes take a shorter way), to the same bits.
TEST(NumberText, TableShapesParseExactlyAsTheGeneralGrammarDoes) {
  std::mt19937_64 rng(23);
  for (int k = 0; k < 4000000; ++k) {
    const std::string text = TableShapedText(rng);
    const auto general = ParseAnyNumber(text);
    const auto parsed = ParseNumber(text);
    double value = 12345;
    const bool number = ParseNumberTo(text, value);
    ASSERT_EQ(parsed.has_value(), general.has_value()) << '"' << text << '"';
    ASSERT_EQ(number, general.has_value()) << '"' << text << '"';
    if (!general) continue;
    ASSERT_EQ(std::memcmp(&*parsed, &*general, sizeof(double)), 0) << '"' << text << '"';
    ASSERT_EQ(std::memcmp(&value, &*general, sizeof(double)), 0) << '"' << text << '"';
  }
}

// The exact decimal expansion, rounded half away from zero to `decimals`
// places: far enough out that no double below 10^15 is mistaken for a half.
std::string ExactFixed(double value, int decimals) {
  char buffer[512];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                    std::chars_format::fixed, decimals + 40);
  std::string digits(buffer, result.ptr);
  const size_t point = digits.find('.');
  const bool up = digits[point + 1 + static_cast<size_t>(decimals)] >= '5';
  digits.resize(decimals == 0 ? point : point + 1 + static_cast<size_t>(decimals));
  for (size_t k = digits.size(); up && k-- > 0;) {
    if (digits[k] == '.') continue;
    if (digits[k] != '9') {
      ++digits[k];
      break;
    }
    digits[k] = '0';
    if (k == 0) digits.insert(digits.begin(), '1');
  }
  if (std::signbit(value) && digits.find_first_not_of("0.") != std::string::npos) {
    digits.insert(digits.begin(), '-');
  }
  return digits;
}

// A value of the kinds the operations format: a parsed table number, a
// 32-bit running total, a ratio, one next to a half or next to where a
// text outgrows the short way, or any size at all.
double TableValue(std::mt19937_64& rng) {
  const double sign = rng() % 2 ? -1 : 1;
  const auto scaled = static_cast<double>(rng() % 100000000);
  switch (rng() % 6) {
    case 0:
      return sign * scaled / std::pow(10.0, static_cast<double>(rng() % 7));
    case 1: {
      float total = 0;
      for (int k = 0; k < 4; ++k) total = AddToTotal(total, scaled / 1e4 - 5000.0);
      return total;
    }
    case 2:
      return 10000.0 * static_cast<float>(scaled / 1e4) / static_cast<float>(1 + rng() % 500000);
    case 3: {
      // Next to a half of the third or second decimal, or to 9999.9995.
      static const double kEdges[] = {0.0005, 0.005, 9999.9995, 999.9995, 99999.995, 9999.995};
      double value = sign * (static_cast<double>(rng() % 10000) +
                             kEdges[rng() % std::size(kEdges)] * (rng() % 2 ? 1 : 0));
      for (int steps = static_cast<int>(rng() % 5) - 2; steps != 0; steps += steps < 0 ? 1 : -1) {
        value = std::nextafter(value, steps < 0 ? -INFINITY : INFINITY);
      }
      return value;
    }
    case 4:
      return sign * std::ldexp(static_cast<double>(rng() % (uint64_t{1} << 53)),
                               static_cast<int>(rng() % 70) - 80);
    default:
      return sign * std::pow(10.0, static_cast<double>(rng() % 2000) / 100.0 - 5.0);
  }
}

// Every value of those kinds is written as its exact expansion rounds.
TEST(NumberText, TableValuesFormatAsTheirExactExpansionRounds) {
  std::mt19937_64 rng(29);
  FixedText buffer;
  for (int k = 0; k < 4000000; ++k) {
    const double value = TableValue(rng);
    const int decimals = k % 8 == 0 ? static_cast<int>(rng() % 2) : 2 + static_cast<int>(rng() % 2);
    const std::string_view text = FormatFixedInto(buffer, value, decimals);
    ASSERT_EQ(text, ExactFixed(value, decimals)) << std::to_string(value) << " with " << decimals;
    // A short text has 8 bytes of the buffer from its start.
    if (text.size() < 8) {
      ASSERT_TRUE(text.data() >= buffer.bytes && text.data() + 8 <= std::end(buffer.bytes));
    }
  }
}

TEST(NumberText, ShortTextsOfEveryKindAreInTheBuffer) {
  const std::pair<double, int> cases[] = {{std::nan(""), 2}, {INFINITY, 3}, {-INFINITY, 2},
                                          {1.5, 5},          {0.25, 0},     {-3.0, 1},
                                          {12.345, 3}};
  FixedText buffer;
  for (const auto& [value, decimals] : cases) {
    const std::string_view text = FormatFixedInto(buffer, value, decimals);
    SCOPED_TRACE(std::string(text));
    ASSERT_LT(text.size(), 8u);
    EXPECT_TRUE(text.data() >= buffer.bytes && text.data() + 8 <= std::end(buffer.bytes));
  }
}

TEST(NumberText, RunningTotalsAreRoundedTo32Bits) {
  float total = 0;
  for (double v : {1.0, 2.0, 3.0, 4.0}) total = AddToTotal(total, v);
  EXPECT_EQ(FormatFixed(total, 3), "10.000");
  // 2^24 + 1 has no float: the addition is lost, as in a 32-bit total.
  float big = AddToTotal(0, 16777216.0);
  big = AddToTotal(big, 1.0);
  EXPECT_EQ(FormatFixed(big, 3), "16777216.000");
  // 0.1 held as float reads 0.100000001490116...
  EXPECT_EQ(FormatFixed(AddToTotal(0, 0.1), 3), "0.100");
  EXPECT_NE(static_cast<double>(AddToTotal(0, 0.1)), 0.1);
}

}  // namespace
}  // namespace kestrin
