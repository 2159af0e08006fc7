#include "data/SubstringFinder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace kestrin {
namespace {

// The smallest index of a pattern found in the text by plain searching.
int NaiveFirstMatch(const std::vector<std::string>& patterns, const std::string& text) {
  for (size_t i = 0; i < patterns.size(); ++i) {
    if (text.find(patterns[i]) != std::string::npos) return static_cast<int>(i);
  }
  return -1;
}

TEST(SubstringFinder, FindsTheFirstPatternLikePlainSearching) {
  std::mt19937 rng(5);
  const std::string alphabet = std::string("0136\r\n=\xd6\xd0 ab") + '\0';
  auto random_text = [&](size_t max_length) {
    std::string s(rng() % (max_length + 1), ' ');
    for (char& c : s) c = alphabet[rng() % alphabet.size()];
    return s;
  };
  for (int round = 0; round < 3000; ++round) {
    std::vector<std::string> patterns;
    const int count = 1 + static_cast<int>(rng() % 12);
    for (int k = 0; k < count; ++k) patterns.push_back(random_text(k % 4 == 0 ? 12 : 7));
    const SubstringFinder finder(patterns);
    for (int t = 0; t < 20; ++t) {
      const std::string text = random_text(40);
      ASSERT_EQ(finder.FirstMatch(text), NaiveFirstMatch(patterns, text))
          << "round " << round << " text " << t;
    }
  }
}

TEST(SubstringFinder, ReportsEveryOccurrenceAndKeepsTheFirstIdOfARepeatedPattern) {
  const SubstringFinder finder({"600000", "000001", "600000", "60000012"});
  std::vector<int> found;
  finder.ForEachMatch("1\r\n600000\r\nx\r\n000001\r\n60000012",
                      [&](int id) { found.push_back(id); });
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<int>{0, 0, 1, 1, 3}));
  EXPECT_EQ(finder.FirstMatch("60000"), -1);                     // shorter than every pattern
  EXPECT_EQ(SubstringFinder({"abc", ""}).FirstMatch("xyz"), 1);  // the empty pattern is everywhere
}

}  // namespace
}  // namespace kestrin
