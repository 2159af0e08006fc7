#include "service/PinyinInitials.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "SampleNames.h"
#include "platform/Gbk.h"
#include "service/PinyinTable.h"

namespace kestrin {
namespace {

std::u16string_view Text(const pinyin::NameWord& word) {
  return word.text;
}
std::u16string_view Text(std::u16string_view text) {
  return text;
}

// Narrow literals are GBK, as the names in the data files are.
TEST(Abbreviation, TakesTheInitialsOfANameAsTheMarketWritesThem) {
  const struct {
    std::string_view name;
    std::string_view abbreviation;
  } cases[] = {
      // Words of Rime's word readings.
      {"浦发银行", "PFYH"},  // 行 háng in 银行 (most frequent: xíng)
      {"成都银行", "CDYH"},  // 都 dōu/dū: the same letter
      {"渝农商行", "YNSH"},  // 商行
      {"张家港行", "ZJGH"},  // 港行
      {"行动教育", "XDJY"},  // 行 outside those words: xíng
      {"永安行", "YAX"},
      {"重庆啤酒", "CQPJ"},  // 重 chóng in 重庆
      {"中国重工", "ZGZG"},  // 重 zhòng elsewhere
      {"西藏药业", "XZYY"},  // 藏 zàng in 西藏
      {"哈空调", "HKT"},     // 调 tiáo in 空调
      {"蔚蓝生物", "WLSW"},  // 蔚 wèi in 蔚蓝
      // Each line of pinyin_words.txt.
      {"长江电力", "CJDL"},  // 长 cháng in every name (most frequent: zhǎng)
      {"长白山", "CBS"},
      {"步长制药", "BCZY"},
      {"*st长城", "STCC"},   // ASCII letters upper-cased
      {"厦门钨业", "XMWY"},  // 厦 xià in every name ...
      {"厦钨新能", "XWXN"},
      {"厦工股份", "XGGF"},
      {"国际大厦", "GJDS"},  // ... but shà in 大厦
      {"中晟高科", "ZSGK"},  // 晟 shèng (Unihan's first: chéng)
      {"广晟有色", "GSYS"},
      {"国机重装", "GJZZ"},  // 重装 zhòng, not chóng
      {"重药控股", "CYKG"},  // 重药 chóng
      {"藏格矿业", "ZGKY"},  // 藏 zàng
      {"奇正藏药", "QZZY"},
      {"东阿阿胶", "DEEJ"},  // 阿 ē in 东阿 and 阿胶 ...
      {"阿科力", "AKL"},     // ... ā elsewhere
      {"大参林", "DSL"},     // 参 shēn
      {"朝阳科技", "ZYKJ"},  // 朝 zhāo
      {"会稽山", "KJS"},     // 会 kuài in 会稽 ...
      {"会通股份", "HTGF"},  // ... huì elsewhere
      {"华致酒行", "HZJH"},  // 行 háng in 酒行 and 联行 ...
      {"世联行", "SLH"},
      {"三人行", "SRX"},  // ... xíng in 三人行
      // Each character's most frequent reading.
      {"盛和资源", "SHZY"},  // 盛 shèng before chéng
      {"中航沈飞", "ZHSF"},
      {"乐凯胶片", "LKJP"},
      // The day's prefix.
      {"N星辰", "XC"},
      {"C润本", "RB"},
      {"XD大参林", "DSL"},
      {"XR中触媒", "ZCM"},
      {"DR长江", "CJ"},
      {"N", "N"},
      {"NBA中国", "NBAZG"},  // letters followed by letters are the name's
      {"TCL科技", "TCLKJ"},
      {"ST东北高速", "STDBGS"},
      {"*ST东北高速", "STDBGS"},
      {"S*ST前锋", "SSTQF"},
      // Other characters.
      {"三六零", "SLL"},
      {"万科A", "WKA"},
      {"万科Ｂ", "WKB"},  // full-width letters as ASCII, any case
      {"深振业ａ", "SZYA"},
      {"中证500", "ZZ500"},
      {"沪深３００", "HS300"},  // full-width digits
      {"深 发 展Ａ", "SFZA"},   // blanks left out
      {"紫晶（退）", "ZJT"},    // full-width punctuation left out
      {"华闻·传媒-Ⅱ", "HWCM"},  // other symbols left out
      {"万兙科", "WK"},         // 兙: GBK, but no Mandarin reading in Unihan
      {"\x80浦发", "PF"},       // the euro sign of code page 936
      {"\xff浦发\xd6", "PF"},   // bytes that are not GBK
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(GbkToUtf8(c.name));
    EXPECT_EQ(Abbreviation(c.name), c.abbreviation);
  }
}

TEST(Abbreviation, ReadsACharacterByItsMostFrequentReading) {
  const struct {
    char32_t c;
    char initial;
  } cases[] = {
      {U'行', 'X'},   // xíng(2943) háng(218)
      {U'重', 'Z'},   // zhòng(1823) chóng(329)
      {U'呵', 'A'},   // kHanyuPinlu ā(392) hē(64) before kMandarin hē
      {U'儿', 'E'},   // r(3254) ér(581): erhua's r is no reading of a name
      {U'长', 'C'},   // zhǎng(1879) cháng(1179), but pinyin_words.txt: C
      {U'厦', 'X'},   // shà, but pinyin_words.txt: X
      {U'晟', 'S'},   // chéng, but pinyin_words.txt: S
      {U'都', 'D'},   // "dōu dū"
      {U'女', 'N'},   // nǚ
      {U'绿', 'L'},   // lǜ
      {U'嗯', 'N'},   // ń
      {U'呣', 'M'},   // ḿ
      {U'哦', 'O'},   // ó
      {U'鄂', 'E'},   // è
      {0x3400, 'Q'},  // qiū: the table's first character
      {0x4E00, 'Y'},  // 一 yī
      {0x33FF, 0},   {0x9FFF, 0},  {U'兙', 0},
      {U'A', 0},     {0x20000, 0},  // hē, but outside the plane GBK text reaches
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.c));
    EXPECT_EQ(ReadingInitial(c.c), c.initial);
  }
}

// Whether another word of the table lies within the text (人行 in 三人行).
bool HoldsAnotherWord(std::u16string_view text) {
  const auto words = pinyin::NameWords();
  for (size_t start = 0; start < text.size(); ++start) {
    for (size_t length = 2; start + length <= text.size(); ++length) {
      if (length == text.size()) continue;
      const std::u16string_view part = text.substr(start, length);
      if (std::binary_search(words.begin(), words.end(), part,
                             [](const auto& a, const auto& b) { return Text(a) < Text(b); })) {
        return true;
      }
    }
  }
  return false;
}

// The build keeps only the words the characters would read otherwise (or
// that keep a word they hold from being read), in the order the lookup
// searches.
TEST(Abbreviation, KeepsOnlyTheWordsTheCharactersReadOtherwise) {
  const auto words = pinyin::NameWords();
  EXPECT_GT(words.size(), 100u);
  EXPECT_LT(words.size(), 1000u);
  for (size_t i = 0; i < words.size(); ++i) {
    const pinyin::NameWord& word = words[i];
    const std::wstring wide(word.text.begin(), word.text.end());
    SCOPED_TRACE(GbkToUtf8(WideToGbk(wide)));
    if (i > 0) {
      EXPECT_TRUE(words[i - 1].text < word.text);
    }
    ASSERT_GE(word.text.size(), 2u);
    ASSERT_EQ(word.initials.size(), word.text.size());
    std::string own;
    for (char16_t c : word.text) own.push_back(ReadingInitial(c));
    EXPECT_TRUE(own != word.initials || HoldsAnotherWord(word.text)) << own;
  }
}

// The sample data's words and sectors: every character has a reading, and
// the names' abbreviations are the initials written beside the words.
TEST(Abbreviation, GivesEverySampleWordItsInitials) {
  std::vector<std::string_view> names;
  for (const auto* pool : {&NamePrefixes(), &NameSuffixes()}) {
    for (const Word& word : *pool) {
      SCOPED_TRACE(GbkToUtf8(word.text));
      EXPECT_EQ(Abbreviation(word.text), word.initials);
      names.push_back(word.text);
    }
  }
  for (const auto* pool : {&IndustrySectors(), &ConceptSectors()}) {
    names.insert(names.end(), pool->begin(), pool->end());
  }
  EXPECT_GT(names.size(), 250u);
  for (std::string_view name : names) {
    SCOPED_TRACE(GbkToUtf8(name));
    const std::wstring wide = GbkToWide(name);
    for (wchar_t c : wide) EXPECT_NE(ReadingInitial(static_cast<char32_t>(c)), 0);
    EXPECT_EQ(Abbreviation(name).size(), wide.size());
  }
}

}  // namespace
}  // namespace kestrin
