#include "service/PinyinInitials.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "SampleNames.h"
#include "platform/Gbk.h"

namespace kestrin {
namespace {

// Narrow literals are GBK, as the names in the data files are.
TEST(Abbreviation, TakesTheInitialsOfANameAsStockSoftwareWritesThem) {
  const struct {
    std::string_view name;
    std::string_view abbreviation;
  } cases[] = {
      {"浦发银行", "PFYH"},  // 行 háng in 银行 (kMandarin: xíng)
      {"平安银行", "PAYH"},
      {"成都银行", "CDYH"},  // 都 dōu/dū: the same letter
      {"行动教育", "XDJY"},  // 行 outside 银行: xíng
      {"重庆啤酒", "CQPJ"},  // 重 chóng in 重庆
      {"中国重工", "ZGZG"},  // 重 zhòng elsewhere
      {"厦门钨业", "XMWY"},  // 厦 xià in 厦门
      {"国际大厦", "GJDS"},  // 厦 shà elsewhere
      {"西藏药业", "XZYY"},  // 藏 zàng in 西藏
      {"长江电力", "CJDL"},  // 长 cháng in names (kMandarin: zhǎng)
      {"长城汽车", "CCQC"},
      {"一汽解放", "YQJF"},
      {"三六零", "SLL"},
      {"ST东北高速", "STDBGS"},
      {"*ST东北高速", "STDBGS"},
      {"S*ST前锋", "SSTQF"},
      {"*st长城", "STCC"},  // ASCII letters upper-cased
      {"万科A", "WKA"},
      {"万科Ｂ", "WKB"},  // full-width letters as ASCII, any case
      {"深振业ａ", "SZYA"},
      {"TCL科技", "TCLKJ"},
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

TEST(Abbreviation, ReadsTheFirstKMandarinReadingWithoutToneMarks) {
  const struct {
    char32_t c;
    char initial;
  } cases[] = {
      {U'行', 'X'},   // xíng háng: the table has the first; 银行 is a listed word
      {U'长', 'Z'},   // zhǎng cháng
      {U'重', 'Z'},   // zhòng
      {U'都', 'D'},   // "dōu dū"
      {U'女', 'N'},   // nǚ
      {U'绿', 'L'},   // lǜ
      {U'嗯', 'N'},   // ń
      {U'呣', 'M'},   // ḿ
      {U'哦', 'O'},   // ó
      {U'阿', 'A'},   // ā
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
