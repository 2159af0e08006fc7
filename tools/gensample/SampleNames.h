// Word pools for the sample data: Chinese words (GBK) with the initials of
// their pinyin, from which stock and sector names are made.
#pragma once

#include <string_view>
#include <vector>

namespace kestrin {

struct Word {
  std::string_view text;      // GBK
  std::string_view initials;  // pinyin initials, upper case
};

const std::vector<Word>& NamePrefixes();  // places and brands, two characters
const std::vector<Word>& NameSuffixes();  // trades and words, two characters
const std::vector<std::string_view>& IndustrySectors();
const std::vector<std::string_view>& ConceptSectors();

}  // namespace kestrin
