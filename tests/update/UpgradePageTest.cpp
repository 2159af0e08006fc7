// The upgrade window with the data service in memory.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>

#include "FakeServices.h"
#include "RecordingHost.h"
#include "TempFolder.h"
#include "data/FileLayout.h"
#include "platform/IniFile.h"
#include "platform/UiHost.h"
#include "update/PackageCheck.h"
#include "update/UpdatePage.h"
#include "update/UpgradePage.h"

namespace kestrin::test {
namespace {

class UpgradePageTest : public ::testing::Test {
 public:
  void SetUp() override {
    folder.Write("config.ini", "[Service]\r\nHost=127.0.0.1\r\nPublicKey=" + FakeKeyHex() + "\r\n");
    folder.Write(layout::kDateFileName, "2026-12-01\r\n");
    folder.Write(layout::kBandFileName, "old codes");
  }
  std::string Read(std::string_view name) {
    std::string bytes;
    return ReadWholeFile(folder.path() / name, bytes) ? bytes : "<missing>";
  }

  TempFolder folder;
  RecordingHost messages;
  FakeServices services;
  DataUpdate data{folder.files(), messages, services};
  UpdatePage update{data};
};

TEST_F(UpgradePageTest, TheLogKeepsItsNewestHundredLinesWithTheLastSelected) {
  UpgradePage upgrade(data);
  for (int k = 1; k <= 150; ++k) upgrade.AddLogLine("line " + std::to_string(k));
  ASSERT_EQ(upgrade.lstDownloadLog.lines.size(), 100u);
  EXPECT_EQ(upgrade.lstDownloadLog.lines.front(), "line 51");
  EXPECT_EQ(upgrade.lstDownloadLog.selected, 99);
}

TEST_F(UpgradePageTest, ItsMakingDeletesTheResumeStateOfAnEarlierRun) {
  folder.Write("download.ini", "[DownLoad]\r\nlastByte=5\r\n");
  UpgradePage upgrade(data);
  EXPECT_EQ(Read("download.ini"), "<missing>");
}

TEST_F(UpgradePageTest, ACompletePackageThatFailsItsCheckRecordsNoDate) {
  const std::string package =
      MakePackage({{std::string(layout::kBandFileName), "new codes"}}, "2026-12-15", 9);
  services.file.content = package;  // signed with another key
  UpgradePage upgrade(data);
  upgrade.StartOrPauseDownload();
  ASSERT_TRUE(upgrade.WaitIdle(30));
  EXPECT_EQ(messages.texts, std::vector<std::string>{"数据包校验失败,已删除,未进行数据更新!"});
  EXPECT_EQ(upgrade.lstDownloadLog.lines.back(), "数据未更新");
  EXPECT_EQ(Read(layout::kDateFileName), "2026-12-01\r\n");
  EXPECT_EQ(Read(layout::kBandFileName), "old codes");
  EXPECT_EQ(Read("xqmdata.exe"), "<missing>");
  EXPECT_EQ(upgrade.DownloadButton.caption, "自动升级");
}

TEST_F(UpgradePageTest, ASavedPositionForAnotherSizeIsNotResumed) {
  const std::string package =
      MakePackage({{std::string(layout::kBandFileName), "new codes"}}, "2026-12-15");
  services.file.content = package;
  UpgradePage upgrade(data);
  // Left by a transfer of the same address when the file had another size.
  folder.Write("download.ini",
               "[DownLoad]\r\nlastByte=100\r\nurl=http://127.0.0.1/update/"
               "xqmdata.exe\r\nsize=" +
                   std::to_string(package.size() + 1) + "\r\n");
  upgrade.StartOrPauseDownload();
  ASSERT_TRUE(upgrade.WaitIdle(30));
  EXPECT_EQ(services.range_starts, std::vector<uint64_t>{0});
  EXPECT_EQ(Read(layout::kBandFileName), "new codes");
  EXPECT_EQ(upgrade.lstDownloadLog.lines.back(), "数据更新完毕");
}

TEST_F(UpgradePageTest, AStalledTransferStopsWhereItWasAndResumesThere) {
  const std::string package =
      MakePackage({{std::string(layout::kBandFileName), std::string(30000, 'c')}}, "2026-12-15");
  services.file = {package, FakeFile::Kind::kStall, 8192};
  UpgradePage upgrade(data);
  upgrade.StartOrPauseDownload();
  ASSERT_TRUE(upgrade.WaitIdle(30));
  EXPECT_EQ(upgrade.lstDownloadLog.lines.back(), "暂停下载... [8192]");
  EXPECT_EQ(upgrade.DownloadButton.caption, "继续下载");
  EXPECT_TRUE(upgrade.DownloadButton.enabled);
  services.file.kind = FakeFile::Kind::kNormal;
  upgrade.StartOrPauseDownload();
  ASSERT_TRUE(upgrade.WaitIdle(30));
  EXPECT_EQ(services.range_starts, (std::vector<uint64_t>{0, 8192}));
  EXPECT_EQ(upgrade.lstDownloadLog.lines.back(), "数据更新完毕");
}

TEST_F(UpgradePageTest, AWindowClosedWhileATransferWaitsEndsItAndKeepsItsPlace) {
  const std::string package =
      MakePackage({{std::string(layout::kBandFileName), std::string(30000, 'c')}}, "2026-12-15");
  services.file = {package, FakeFile::Kind::kHang, 12288};
  {
    UpgradePage upgrade(data);
    upgrade.StartOrPauseDownload();
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (upgrade.downloadProc.position < 12288 && std::chrono::steady_clock::now() < give_up) {
      upgrade.Posted().WaitAndRun(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(upgrade.downloadProc.position, 12288u);
  }  // closed: the waiting read is cancelled
  EXPECT_EQ(ReadIniValue(folder.path() / "download.ini", "DownLoad", "lastByte"), "12288");
  EXPECT_EQ(Read(layout::kDateFileName), "2026-12-01\r\n");
}

TEST_F(UpgradePageTest, APackageLargerThanTheLimitCreatesNoFile) {
  folder.Write("config.ini", "[Service]\r\nHost=127.0.0.1\r\nPublicKey=" + FakeKeyHex() +
                                 "\r\n[Update]\r\nMaxPackageMB=1\r\n");
  services.file.content =
      MakePackage({{std::string(layout::kBandFileName), std::string(1 << 20, 'c')}}, "2026-12-15");
  UpgradePage upgrade(data);
  upgrade.StartOrPauseDownload();
  ASSERT_TRUE(upgrade.WaitIdle(30));
  EXPECT_EQ(messages.texts, std::vector<std::string>{kPackageTooLarge});
  EXPECT_EQ(upgrade.lstDownloadLog.lines.back(), "暂停下载... [0]");
  EXPECT_EQ(Read("xqmdata.exe"), "<missing>");
  EXPECT_EQ(Read("download.ini"), "<missing>");
}

TEST_F(UpgradePageTest, APackageOfALaterDateIsAppliedAndOneNotLaterIsRefused) {
  const struct {
    const char* name;
    const char* shown;    // the date the query found
    const char* package;  // the date the package is signed for
    bool applied;
  } cases[] = {
      {"the service moved on since the query", "2026-12-15", "2026-12-16", true},
      {"as queried", "2026-12-15", "2026-12-15", true},
      {"older than the local data", "2026-12-15", "2026-11-30", false},
      {"the local data's own date", "", "2026-12-01", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    folder.Write(layout::kDateFileName, "2026-12-01\r\n");
    folder.Write(layout::kBandFileName, "old codes");
    messages.texts.clear();
    update.edtServer = c.shown;
    services.file.content =
        MakePackage({{std::string(layout::kBandFileName), "new codes"}}, c.package);
    UpgradePage upgrade(data);
    upgrade.StartOrPauseDownload();
    ASSERT_TRUE(upgrade.WaitIdle(30));
    if (c.applied) {
      EXPECT_EQ(Read(layout::kBandFileName), "new codes");
      EXPECT_EQ(Read(layout::kDateFileName), std::string(c.package) + "\r\n");
      EXPECT_TRUE(messages.texts.empty());
    } else {
      EXPECT_EQ(Read(layout::kBandFileName), "old codes");
      EXPECT_EQ(Read(layout::kDateFileName), "2026-12-01\r\n");
      EXPECT_EQ(Read("xqmdata.exe"), "<missing>");  // the refused bytes are gone
      EXPECT_EQ(messages.texts, std::vector<std::string>{
                                    "数据包的日期不晚于本地数据的日期,已删除,未进行数据更新!"});
    }
  }
}

TEST_F(UpgradePageTest, ANewUpgradeTakesTheDaysDifferenceFirst) {
  services.bodies["/update/diff/2026-12-01.bin"] =
      MakePackage({{std::string(layout::kBandFileName), "codes by the difference"}}, "2026-12-15");
  services.file.content =
      MakePackage({{std::string(layout::kBandFileName), "new codes"}}, "2026-12-15");
  UpgradePage upgrade(data);
  upgrade.StartOrPauseDownload();
  ASSERT_TRUE(upgrade.WaitIdle(30));
  EXPECT_EQ(Read(layout::kBandFileName), "codes by the difference");
  EXPECT_EQ(Read(layout::kDateFileName), "2026-12-15\r\n");
  EXPECT_TRUE(services.range_starts.empty());  // no whole package fetched
  EXPECT_EQ(upgrade.lstDownloadLog.lines,
            (std::vector<std::string>{"数据下载完毕", "数据更新完毕"}));
  EXPECT_TRUE(messages.texts.empty());
}

TEST_F(UpgradePageTest, ADifferenceThatIsNoUpgradeFallsBackToTheWholePackage) {
  // Signed for the local data's own date: a rollback, refused quietly.
  services.bodies["/update/diff/2026-12-01.bin"] =
      MakePackage({{std::string(layout::kBandFileName), "stale codes"}}, "2026-12-01");
  services.file.content =
      MakePackage({{std::string(layout::kBandFileName), "new codes"}}, "2026-12-15");
  UpgradePage upgrade(data);
  upgrade.StartOrPauseDownload();
  ASSERT_TRUE(upgrade.WaitIdle(30));
  EXPECT_EQ(Read(layout::kBandFileName), "new codes");
  EXPECT_EQ(Read(layout::kDateFileName), "2026-12-15\r\n");
  EXPECT_FALSE(services.range_starts.empty());
  EXPECT_TRUE(messages.texts.empty());
}

TEST(PackageDates, LaterMeansLaterInItsNumbers) {
  const struct {
    const char* a;
    const char* b;
    bool later;
  } cases[] = {
      {"2026-12-16", "2026-12-15", true},
      {"2026-12-15", "2026-12-15", false},
      {" 2026-12-15 ", "2026-12-15", false},
      {"2026-12-15", "2026-12-16", false},
      {"2027-01-02", "2026-12-31", true},
      {"2026-12-9", "2026-12-10", false},
      {"2026-12-15", "", true},
      {"anything", "", true},
      {"", "", false},
      {"abc", "abd", true},
      {"99999999999999999999999", "2026-12-15", true},
  };
  for (const auto& c : cases) EXPECT_EQ(IsLaterDate(c.a, c.b), c.later) << c.a << " / " << c.b;
}

TEST_F(UpgradePageTest, AReleasedWorkerIsMadeAnewByTheNextClick) {
  services.file.content =
      MakePackage({{std::string(layout::kBandFileName), "new codes"}}, "2026-12-15");
  UpgradePage upgrade(data);
  upgrade.ReleaseDownload();
  EXPECT_FALSE(upgrade.HasWorker());
  upgrade.StartOrPauseDownload();
  ASSERT_TRUE(upgrade.WaitIdle(30));
  EXPECT_EQ(Read(layout::kBandFileName), "new codes");
  EXPECT_EQ(Read(layout::kDateFileName), "2026-12-15\r\n");
  EXPECT_EQ(update.edtServer, "2026-12-15");
}

}  // namespace
}  // namespace kestrin::test
