// The saved screens' file: read as far as it is sound, written whole, and
// never saved over without a copy when it holds what the list would drop.
#include "data/SavedScreens.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TempFolder.h"

namespace kestrin {
namespace {

using test::TempFolder;

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(SavedScreens, ReadsWhatIsSoundAndCountsTheRest) {
  const SavedScreens read = ScreensFromText(
      "\xEF\xBB\xBF; a comment\r\n[screens]\r\n强势=5日涨幅% > 5; 市场 = 沪A\r\nno equals sign\r\n"
      "=5日涨幅% > 1\r\n强势=换手率% > 1\r\n空=\r\n a[b] =x > 1\nlast=主力5日 > 0");
  ASSERT_EQ(read.screens.size(), 2u);
  EXPECT_EQ(read.screens[0].name, "强势");
  EXPECT_EQ(read.screens[0].text, "5日涨幅% > 5; 市场 = 沪A");  // the first "=" ends the name
  EXPECT_EQ(read.screens[1].name, "last");
  EXPECT_EQ(read.skipped, 5);
  EXPECT_FALSE(read.foreign);
  EXPECT_NE(read.Notice().find("5 行"), std::string::npos);
  EXPECT_FALSE(read.Lossless() && read.exists);

  EXPECT_TRUE(ScreensFromText("[Watchlist]\r\n1=600000\r\n").foreign);
  EXPECT_TRUE(ScreensFromText("\x01\x02\xFF\xFE garbage").foreign);
  EXPECT_EQ(ScreensFromText("").Notice(), "");
}

TEST(SavedScreens, TakeAHundredAndWriteThemBackAsTheyWere) {
  std::vector<SavedScreen> screens;
  for (int k = 0; k <= 100; ++k)
    screens.push_back({"方案" + std::to_string(k), "5日涨幅% > " + std::to_string(k)});
  const SavedScreens read = ScreensFromText(ScreensText(screens));
  ASSERT_EQ(read.screens.size(), kMaxScreens);
  EXPECT_EQ(read.screens.back().name, "方案99");
  EXPECT_EQ(read.skipped, 1);
  screens.pop_back();
  EXPECT_EQ(ScreensText(ScreensFromText(ScreensText(screens)).screens), ScreensText(screens));
}

TEST(SavedScreens, NamesTheFileCanHold) {
  for (const char* good :
       {"强势", "a b", "三十二个字三十二个字三十二个字三十二个字三十二个字三十二个字三十"}) {
    EXPECT_TRUE(IsGoodScreenName(good)) << good;
  }
  for (const char* bad : {"", " lead", "trail ", "a=b", "a;b", "[a]", "tab\there",
                          "三十三个字三十三个字三十三个字三十三个字三十三个字三十三个字三十三"}) {
    EXPECT_FALSE(IsGoodScreenName(bad)) << bad;
  }
}

TEST(SavedScreens, ASaveKeepsACopyOfWhatTheListWouldDrop) {
  TempFolder folder;
  const std::string file = folder.File(kScreensFile), backup = folder.File(kScreensBackup);
  // Nothing yet: written, no copy.
  SavedScreens loaded = LoadSavedScreens(folder.files());
  EXPECT_FALSE(loaded.exists);
  EXPECT_EQ(SaveScreens(folder.files(), {{"a", "5日涨幅% > 1"}}, loaded), ScreensSave::kSaved);
  EXPECT_EQ(Read(file), "[Screens]\r\na=5日涨幅% > 1\r\n");
  EXPECT_FALSE(std::filesystem::exists(backup));
  // Read back whole: saved again without a copy.
  loaded = LoadSavedScreens(folder.files());
  EXPECT_EQ(SaveScreens(folder.files(), {{"b", "换手率% > 2"}}, loaded), ScreensSave::kSaved);
  EXPECT_FALSE(std::filesystem::exists(backup));
  // A line the list would drop: the file is kept first.
  const std::string lossy = "[Screens]\r\nb=换手率% > 2\r\nbroken line\r\n";
  folder.Write(kScreensFile, lossy);
  loaded = LoadSavedScreens(folder.files());
  EXPECT_EQ(SaveScreens(folder.files(), loaded.screens, loaded), ScreensSave::kSavedWithBackup);
  EXPECT_EQ(Read(backup), lossy);
  EXPECT_EQ(Read(file), "[Screens]\r\nb=换手率% > 2\r\n");
  // Changed by someone else since it was read: kept too.
  loaded = LoadSavedScreens(folder.files());
  folder.Write(kScreensFile, "[Screens]\r\nc=5日涨幅% > 3\r\n");
  EXPECT_EQ(SaveScreens(folder.files(), loaded.screens, loaded), ScreensSave::kSavedWithBackup);
  EXPECT_EQ(Read(backup), "[Screens]\r\nc=5日涨幅% > 3\r\n");
}

}  // namespace
}  // namespace kestrin
