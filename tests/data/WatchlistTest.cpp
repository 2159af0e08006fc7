#include "data/Watchlist.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/FileBytes.h"

namespace kestrin {
namespace {

using Codes = std::vector<std::string>;

struct ReadCase {
  const char* name;
  std::string text;
  Codes codes;
  int skipped;
  bool has_section;
};

TEST(Watchlist, ReadsWhatIsSoundAndCountsTheRest) {
  const std::string garbage("\x00\xff\x1b[1=000009\x80\x00", 13);
  const ReadCase cases[] = {
      {"CR LF", "[Watchlist]\r\n1=000001\r\n2=600519\r\n", {"000001", "600519"}, 0, true},
      {"lone LF and lone CR", "[watchlist]\n1=000001\r2=000002\r\n", {"000001", "000002"}, 0, true},
      {"no line end at the end", "[Watchlist]\r\n1=000001", {"000001"}, 0, true},
      {"blanks, comments, other sections",
       "[Other]\r\n1=000005\r\n[Watchlist]\r\n\r\n; mine\r\n 1 = 000001 \r\n[Next]\r\nx=1\r\n",
       {"000001"},
       0,
       true},
      {"a code twice keeps the first place",
       "[Watchlist]\r\n1=000002\r\n2=000001\r\n3=000002\r\n",
       {"000002", "000001"},
       1,
       true},
      {"damaged lines are skipped, the rest read",
       "[Watchlist]\r\n1=000001\r\n" + garbage +
           "\r\nno equals sign\r\n=000003\r\n4=00 04\r\n"
           "5=\r\n6=1234567890123\r\n7=000007\r\n",
       {"000001", "000007"},
       6,
       true},
      {"a foreign file", "[Update]\r\nMaxPackageMB=1024\r\n", {}, 0, false},
      {"binary garbage only", garbage, {}, 0, false},
      {"empty", "", {}, 0, false},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    Watchlist::ReadReport report;
    const Watchlist list = Watchlist::FromText(c.text, &report);
    EXPECT_EQ(list.Codes(), c.codes);
    EXPECT_EQ(report.skipped, c.skipped);
    EXPECT_EQ(report.has_section, c.has_section);
  }
}

TEST(Watchlist, HoldsAtMostFiveHundredStocksWhetherAddedOrRead) {
  Watchlist list;
  std::string text = "[Watchlist]\r\n";
  for (int k = 0; k < 502; ++k) {
    char code[8];
    std::snprintf(code, sizeof code, "%06d", k);
    const Watchlist::Change expected =
        k < 500 ? Watchlist::Change::kDone : Watchlist::Change::kFull;
    EXPECT_EQ(list.Add(code), expected) << k;
    text += std::to_string(k + 1) + "=" + code + "\r\n";
  }
  EXPECT_EQ(list.Size(), 500u);
  EXPECT_EQ(list.Codes().back(), "000499");
  Watchlist::ReadReport report;
  const Watchlist read = Watchlist::FromText(text, &report);
  EXPECT_EQ(read.Codes(), list.Codes());
  EXPECT_EQ(report.skipped, 2);
  // Room again after a removal.
  EXPECT_EQ(list.Remove("000010"), Watchlist::Change::kDone);
  EXPECT_EQ(list.Add("000500"), Watchlist::Change::kDone);
  EXPECT_EQ(list.Add("000501"), Watchlist::Change::kFull);
}

TEST(Watchlist, AddsRemovesAndMovesInTheUsersOrder) {
  Watchlist list;
  EXPECT_EQ(list.Add("000003"), Watchlist::Change::kDone);
  EXPECT_EQ(list.Add("000001"), Watchlist::Change::kDone);
  EXPECT_EQ(list.Add("000002"), Watchlist::Change::kDone);
  EXPECT_EQ(list.Add("000001"), Watchlist::Change::kAlready);
  EXPECT_EQ(list.Add("00 01"), Watchlist::Change::kBadCode);
  EXPECT_EQ(list.Add(""), Watchlist::Change::kBadCode);
  EXPECT_EQ(list.Codes(), (Codes{"000003", "000001", "000002"}));
  EXPECT_FALSE(list.Move(0, -1));
  EXPECT_FALSE(list.Move(2, 1));
  EXPECT_FALSE(list.Move(3, -1));
  EXPECT_TRUE(list.Move(2, -1));
  EXPECT_EQ(list.Codes(), (Codes{"000003", "000002", "000001"}));
  EXPECT_TRUE(list.Move(0, 1));
  EXPECT_EQ(list.Codes(), (Codes{"000002", "000003", "000001"}));
  EXPECT_EQ(list.Remove("000009"), Watchlist::Change::kAbsent);
  EXPECT_EQ(list.Remove("000003"), Watchlist::Change::kDone);
  EXPECT_EQ(list.Codes(), (Codes{"000002", "000001"}));
  EXPECT_EQ(list.IndexOf("000001"), 1);
  EXPECT_EQ(Watchlist::FromText(list.Text()).Codes(), list.Codes());
  EXPECT_EQ(list.Text(), "[Watchlist]\r\n1=000002\r\n2=000001\r\n");
}

TEST(Watchlist, IsSavedWholeAndAFailedSaveKeepsTheOldFile) {
  test::TempFolder folder;
  LoadedWatchlist loaded = LoadWatchlist(folder.files());
  EXPECT_FALSE(loaded.exists);
  EXPECT_EQ(loaded.list.Size(), 0u);

  Watchlist list;
  list.Add("000001");
  ASSERT_TRUE(SaveWatchlist(folder.files(), list));
  loaded = LoadWatchlist(folder.files());
  EXPECT_TRUE(loaded.exists);
  EXPECT_EQ(loaded.list.Codes(), list.Codes());

  // A folder in the way of the temporary name makes the save fail: the old
  // file stays byte for byte.
  std::string before;
  ASSERT_TRUE(ReadWholeFile(folder.File(kWatchlistFile), before));
  const std::filesystem::path blocker = folder.File(std::string(kWatchlistFile) + ".part");
  std::filesystem::create_directories(blocker / "inside");
  list.Add("000002");
  EXPECT_FALSE(SaveWatchlist(folder.files(), list));
  std::string after;
  ASSERT_TRUE(ReadWholeFile(folder.File(kWatchlistFile), after));
  EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace kestrin
