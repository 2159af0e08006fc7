// INI text read as the Windows profile functions read it, from memory and
// from files.
#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include "TempFolder.h"

namespace kestrin {
namespace {

TEST(IniText, ReadsAsTheProfileFunctionsDo) {
  const std::string text =
      "HomePage=before any section\r\n"
      "[Service]\r\n"
      "Host=data.lumaro.cn\r\n"
      "  publickey = ab cd  \r\n"
      "no equals sign\r\n"
      "[ Site ]\n"
      "HomePage=http://www.lumaro.cn\n"
      "Empty=\n"
      "[Service]\n"
      "Host=second section of the name\n";
  const struct {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"Service", "Host", "data.lumaro.cn"},  // the first one found
      {"SERVICE", "PublicKey", "ab cd"},      // names without case, blanks trimmed
      {"Site", "HomePage", "http://www.lumaro.cn"},
      {"Site", "Empty", ""},
      {"Site", "Missing", "fallback"},
      {"Other", "Host", "fallback"},
      {"", "HomePage", "fallback"},  // a key before any section is in none
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IniTextValue(text, c.section, c.key, "fallback"), c.value)
        << c.section << "." << c.key;
  }
  EXPECT_EQ(IniTextValue("", "Site", "HomePage", "x"), "x");
  EXPECT_EQ(IniTextValue("[Site]\nHomePage=no line end", "Site", "HomePage"), "no line end");
}

TEST(IniFile, WritesKeepTheRestAndEraseWholeSections) {
  test::TempFolder folder;
  const auto file = folder.path() / "download.ini";
  folder.Write("download.ini", "[Keep]\r\nA=1\r\n[DownLoad]\r\nlastByte=5\r\n");
  EXPECT_TRUE(WriteIniValue(file, "DownLoad", "lastByte", "8192"));
  EXPECT_TRUE(WriteIniValue(file, "DownLoad", "url", "http://x/y"));
  EXPECT_TRUE(WriteIniValue(file, "New", "k", "v"));
  EXPECT_EQ(ReadIniValue(file, "download", "LASTBYTE"), "8192");
  EXPECT_EQ(ReadIniValue(file, "DownLoad", "url"), "http://x/y");
  EXPECT_EQ(ReadIniValue(file, "Keep", "A"), "1");
  EXPECT_TRUE(EraseIniSection(file, "DownLoad"));
  EXPECT_EQ(ReadIniValue(file, "DownLoad", "lastByte", "gone"), "gone");
  EXPECT_EQ(ReadIniValue(file, "New", "k"), "v");
  EXPECT_EQ(ReadIniValue(folder.path() / "missing.ini", "A", "b", "none"), "none");
}

}  // namespace
}  // namespace kestrin
