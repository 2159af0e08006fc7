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
  int dropped;  // lines the list's own text would not hold
};

// ASCII text as UTF-16 with its byte order mark; `wide` goes in as one
// character beyond ASCII.
std::string Utf16(std::string_view text, bool little, char wide = 0) {
  std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
  for (char c : text) {
    const char high = c == wide ? '\x4e' : '\0', low = c == wide ? '\x2d' : c;
    bytes += little ? std::string{low, high} : std::string{high, low};
  }
  return bytes;
}

TEST(Watchlist, ReadsWhatIsSoundAndCountsTheRest) {
  const std::string garbage("\x00\xff\x1b[1=000009\x80\x00", 13);
  const ReadCase cases[] = {
      {"CR LF", "[Watchlist]\r\n1=000001\r\n2=600519\r\n", {"000001", "600519"}, 0, true, 0},
      {"lone LF and lone CR",
       "[watchlist]\n1=000001\r2=000002\r\n",
       {"000001", "000002"},
       0,
       true,
       0},
      {"no line end at the end", "[Watchlist]\r\n1=000001", {"000001"}, 0, true, 0},
      {"blanks, comments, other sections",
       "[Other]\r\n1=000005\r\n[Watchlist]\r\n\r\n; mine\r\n 1 = 000001 \r\n[Next]\r\nx=1\r\n",
       {"000001"},
       0,
       true,
       5},
      {"a code twice keeps the first place",
       "[Watchlist]\r\n1=000002\r\n2=000001\r\n3=000002\r\n",
       {"000002", "000001"},
       1,
       true,
       1},
      {"damaged lines are skipped, the rest read",
       "[Watchlist]\r\n1=000001\r\n" + garbage +
           "\r\nno equals sign\r\n=000003\r\n4=00 04\r\n"
           "5=\r\n6=1234567890123\r\n7=000007\r\n",
       {"000001", "000007"},
       6,
       true,
       6},
      {"the section twice",
       "[Watchlist]\n1=000001\n[Watchlist]\n2=000002\n",
       {"000001", "000002"},
       0,
       true,
       1},
      {"a foreign file", "[Update]\r\nMaxPackageMB=1024\r\n", {}, 0, false, 2},
      {"binary garbage only", garbage, {}, 0, false, 1},
      {"empty", "", {}, 0, false, 0},
      // As Notepad saves it.
      {"a UTF-8 byte order mark",
       "\xEF\xBB\xBF[Watchlist]\r\n1=000001\r\n",
       {"000001"},
       0,
       true,
       0},
      {"UTF-16, little end first",
       Utf16("[Watchlist]\r\n1=000001\r\n2=600519\r\n", true),
       {"000001", "600519"},
       0,
       true,
       0},
      {"UTF-16, big end first",
       Utf16("[Watchlist]\r\n1=600519\r\n", false),
       {"600519"},
       0,
       true,
       0},
      {"UTF-16 with a character beyond ASCII",
       Utf16("[Watchlist]\r\n1=000001\r\n2=00000#\r\n", true, '#'),
       {"000001"},
       1,
       true,
       1},
      {"UTF-16 cut in a character",
       Utf16("[Watchlist]\r\n1=000001\r\n", true) + "1",
       {"000001"},
       1,
       true,
       1},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    Watchlist::ReadReport report;
    const Watchlist list = Watchlist::FromText(c.text, &report);
    EXPECT_EQ(list.Codes(), c.codes);
    EXPECT_EQ(report.skipped, c.skipped);
    EXPECT_EQ(report.has_section, c.has_section);
    EXPECT_EQ(report.dropped, c.dropped);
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
  // A full list still knows what it holds.
  EXPECT_EQ(list.Add("000499"), Watchlist::Change::kAlready);
  EXPECT_EQ(list.Add("00 01"), Watchlist::Change::kBadCode);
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
  ASSERT_EQ(SaveWatchlist(folder.files(), list, loaded), WatchlistSave::kSaved);
  loaded = LoadWatchlist(folder.files());
  EXPECT_TRUE(loaded.exists);
  EXPECT_EQ(loaded.list.Codes(), list.Codes());

  // A save that fails leaves the old file byte for byte, and no temporary
  // file: here the file changed since it was read, and a folder is in the
  // way of its copy.
  ASSERT_TRUE(ReplaceWholeFile(folder.File(kWatchlistFile), "[Watchlist]\r\n1=000003\r\n"));
  std::string before;
  ASSERT_TRUE(ReadWholeFile(folder.File(kWatchlistFile), before));
  std::filesystem::create_directories(folder.File(kWatchlistBackup) + "/inside");
  list.Add("000002");
  EXPECT_EQ(SaveWatchlist(folder.files(), list, loaded), WatchlistSave::kFailed);
  std::string after;
  ASSERT_TRUE(ReadWholeFile(folder.File(kWatchlistFile), after));
  EXPECT_EQ(after, before);
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    EXPECT_FALSE(entry.path().string().ends_with(".part")) << entry.path();
  }
}

// A file is saved over only when all it held is in the list's own text, and
// it is still what was read; otherwise it is kept whole as watchlist.bak
// first, and a file that cannot be read is never saved over.
TEST(Watchlist, NeverSavesOverWhatItCouldNotReadWithoutKeepingIt) {
  const std::string ours = "[Watchlist]\r\n1=000001\r\n";
  const struct {
    const char* name;
    std::string file;  // as it was read ("" and no file: none)
    bool exists;
    std::string changed_to;  // written after the read ("": not changed)
    WatchlistSave result;
  } cases[] = {
      {"no file", "", false, "", WatchlistSave::kSaved},
      {"its own text", ours, true, "", WatchlistSave::kSaved},
      {"a byte order mark, nothing dropped", "\xEF\xBB\xBF" + ours, true, "",
       WatchlistSave::kSaved},
      {"a line skipped", ours + "2=not a code\r\n", true, "", WatchlistSave::kSavedWithBackup},
      {"a foreign file", "[Update]\r\nMaxPackageMB=10\r\n", true, "",
       WatchlistSave::kSavedWithBackup},
      {"another section", ours + "[Mine]\r\nx=1\r\n", true, "", WatchlistSave::kSavedWithBackup},
      {"changed since it was read", ours, true, ours + "2=600519\r\n",
       WatchlistSave::kSavedWithBackup},
      {"made since it was read", "", false, ours, WatchlistSave::kSavedWithBackup},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder folder;
    if (c.exists) folder.Write(kWatchlistFile, c.file);
    LoadedWatchlist loaded = LoadWatchlist(folder.files());
    if (!c.changed_to.empty()) folder.Write(kWatchlistFile, c.changed_to);
    std::string before;
    const bool had = ReadWholeFile(folder.File(kWatchlistFile), before);
    loaded.list.Add("600000");
    EXPECT_EQ(SaveWatchlist(folder.files(), loaded.list, loaded), c.result);
    std::string now, kept;
    ASSERT_TRUE(ReadWholeFile(folder.File(kWatchlistFile), now));
    EXPECT_EQ(now, loaded.list.Text());
    if (c.result == WatchlistSave::kSavedWithBackup) {
      ASSERT_TRUE(had);
      ASSERT_TRUE(ReadWholeFile(folder.File(kWatchlistBackup), kept));
      EXPECT_EQ(kept, before);
    } else {
      EXPECT_FALSE(std::filesystem::exists(folder.File(kWatchlistBackup)));
    }
  }
}

TEST(Watchlist, LeavesAFileItCannotReadOrKeepAsItIs) {
  // Unreadable when it was read (a folder in its place stands for a locked
  // or denied file): nothing is written.
  {
    test::TempFolder folder;
    std::filesystem::create_directories(folder.File(kWatchlistFile));
    LoadedWatchlist loaded = LoadWatchlist(folder.files());
    EXPECT_TRUE(loaded.unreadable);
    loaded.list.Add("600000");
    EXPECT_EQ(SaveWatchlist(folder.files(), loaded.list, loaded), WatchlistSave::kUnreadable);
    EXPECT_TRUE(std::filesystem::is_directory(folder.File(kWatchlistFile)));
    EXPECT_FALSE(std::filesystem::exists(folder.File(kWatchlistBackup)));
  }
  // Unreadable when it is saved.
  {
    test::TempFolder folder;
    folder.Write(kWatchlistFile, "[Watchlist]\r\n1=000001\r\n");
    LoadedWatchlist loaded = LoadWatchlist(folder.files());
    std::filesystem::remove(folder.File(kWatchlistFile));
    std::filesystem::create_directories(folder.File(kWatchlistFile));
    EXPECT_EQ(SaveWatchlist(folder.files(), loaded.list, loaded), WatchlistSave::kUnreadable);
    EXPECT_TRUE(std::filesystem::is_directory(folder.File(kWatchlistFile)));
  }
  // The copy cannot be kept: the file stays as it was.
  {
    test::TempFolder folder;
    const std::string foreign = "[Update]\r\nMaxPackageMB=10\r\n";
    folder.Write(kWatchlistFile, foreign);
    std::filesystem::create_directories(folder.File(kWatchlistBackup) + "/inside");
    LoadedWatchlist loaded = LoadWatchlist(folder.files());
    loaded.list.Add("600000");
    EXPECT_EQ(SaveWatchlist(folder.files(), loaded.list, loaded), WatchlistSave::kFailed);
    std::string now;
    ASSERT_TRUE(ReadWholeFile(folder.File(kWatchlistFile), now));
    EXPECT_EQ(now, foreign);
  }
}

}  // namespace
}  // namespace kestrin
