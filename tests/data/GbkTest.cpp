#include "platform/Gbk.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

TEST(Gbk, ConvertsTheTablesTextToUtf8AndBack) {
  // Narrow literals are GBK; u8 literals are UTF-8.
  const std::string gbk = "1日内资金 浦发银行";
  const std::u8string utf8 = u8"1日内资金 浦发银行";
  const std::string expected(utf8.begin(), utf8.end());
  EXPECT_EQ(GbkToUtf8(gbk), expected);
  EXPECT_EQ(Utf8ToGbk(expected), gbk);
  EXPECT_EQ(GbkToWide(gbk), L"1日内资金 浦发银行");
  EXPECT_EQ(WideToGbk(L"提示信息"), "提示信息");
}

TEST(Gbk, BytesThatAreNotGbkBecomeReplacementCharacters) {
  // A lone lead byte at the end, a lead byte before a blank, 0xFF.
  EXPECT_EQ(GbkToUtf8("a\xd6"), "a\xef\xbf\xbd");
  EXPECT_EQ(GbkToUtf8("\xd6 "), "\xef\xbf\xbd ");
  EXPECT_EQ(GbkToUtf8("\xff"), "\xef\xbf\xbd");
  // A swapped character (a record restored wrongly) still converts safely.
  EXPECT_FALSE(GbkToUtf8("\xd0\xd6").empty());
}

}  // namespace
}  // namespace kestrin
