#include "data/LineList.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "data/FileLayout.h"

namespace kestrin {
namespace {

using test::TempFolder;

struct LookupCase {
  const char* name;
  std::vector<std::string> lines;  // restored lines
  const char* code;
  std::optional<double> capital;
};

TEST(CirculatingCapital, LooksCodesUpByTheLineListRules) {
  const LookupCase cases[] = {
      {"code, capital, rest", {"600000=12.5=浦发银行"}, "600000", 12.5},
      {"one = only: the capital is empty", {"600000=12.5"}, "600000", 0.0},
      {"capital not a number", {"600000=abc=x"}, "600000", 0.0},
      {"empty capital", {"600000==x"}, "600000", 0.0},
      {"keys and codes are trimmed", {" 600000 = 7 =x"}, "600000 ", 7.0},
      {"first line of a code wins", {"600000=1=a", "600000=2=b"}, "600000", 1.0},
      {"later lines are read", {"000001=3=a", "600000=4=b"}, "600000", 4.0},
      {"not found", {"000001=3=a"}, "600000", std::nullopt},
      {"case-sensitive", {"abc=3=a"}, "ABC", std::nullopt},
      {"no = at all: empty key", {"600000"}, "600000", std::nullopt},
      {"no = at all matches the empty code", {"600000"}, "", 0.0},
      {"exponent capital", {"600000=1e3=x"}, "600000", 1000.0},
  };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CirculatingCapitalList list(EncodeLineList(c.lines));
    EXPECT_EQ(list.Find(c.code), c.capital);
  }
}

TEST(CirculatingCapital, SplitsLinesLikeRecords) {
  // Lines separated by a lone LF, a lone CR and CR LF; a NUL ends the list.
  std::string bytes = ReverseText("000001=1=a") + "\n" + ReverseText("000002=2=b") + "\r" +
                      ReverseText("000003=3=c") + "\r\n" + ReverseText("000004=4=d");
  bytes += std::string(1, '\0') + ReverseText("000005=5=e");
  const CirculatingCapitalList list(bytes);
  EXPECT_EQ(list.Find("000001"), 1.0);
  EXPECT_EQ(list.Find("000002"), 2.0);
  EXPECT_EQ(list.Find("000003"), 3.0);
  EXPECT_EQ(list.Find("000004"), 4.0);
  EXPECT_EQ(list.Find("000005"), std::nullopt);
}

TEST(CirculatingCapital, ReadsTheFileOfTheProgramFolder) {
  TempFolder folder;
  EXPECT_EQ(FindCirculatingCapital(folder.files(), "600000"), std::nullopt);
  EXPECT_FALSE(CirculatingCapitalList::Load(folder.files()).has_value());
  folder.Write(layout::kLineListFileName, EncodeLineList({"600000=3000=x"}));
  EXPECT_EQ(FindCirculatingCapital(folder.files(), "600000"), 3000.0);
}

}  // namespace
}  // namespace kestrin
