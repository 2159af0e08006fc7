// The upgrade window with the data service in memory.
#include <gtest/gtest.h>

#include "FakeServices.h"
#include "TempFolder.h"
#include "platform/UiHost.h"
#include "update/UpdatePage.h"
#include "update/UpgradePage.h"

namespace kestrin::test {
namespace {

class Messages : public UiHost {
 public:
  MessageAnswer ShowMessage(std::string_view, std::string_view text, MessageButtons) override {
    shown.push_back(std::string(text));
    return MessageAnswer::kOk;
  }
  void ProcessMessages() override {}
  std::vector<std::string> shown;
};

class UpgradePageTest : public ::testing::Test {
 public:
  void SetUp() override {
    SetUiHost(&messages);
    folder.Write("config.ini", "[Service]\r\nHost=127.0.0.1\r\nPublicKey=" + FakeKeyHex() + "\r\n");
    folder.Write("xqmdata.txt", "2026-12-01\r\n");
    folder.Write("xqmband.bin", "old codes");
    update.UseServices(services);
  }
  void TearDown() override { SetUiHost(nullptr); }
  std::string Read(const std::string& name) {
    std::string bytes;
    return ReadWholeFile(folder.path() / name, bytes) ? bytes : "<missing>";
  }

  TempFolder folder;
  Messages messages;
  FakeServices services;
  UpdatePage update;
};

TEST_F(UpgradePageTest, TheLogKeepsItsNewestHundredLinesWithTheLastSelected) {
  UpgradePage upgrade(update);
  for (int k = 1; k <= 150; ++k) upgrade.AddLogLine("line " + std::to_string(k));
  ASSERT_EQ(upgrade.lstDownloadLog.lines.size(), 100u);
  EXPECT_EQ(upgrade.lstDownloadLog.lines.front(), "line 51");
  EXPECT_EQ(upgrade.lstDownloadLog.selected, 99);
}

TEST_F(UpgradePageTest, ItsMakingDeletesTheResumeStateOfAnEarlierRun) {
  folder.Write("download.ini", "[DownLoad]\r\nlastByte=5\r\n");
  UpgradePage upgrade(update);
  EXPECT_EQ(Read("download.ini"), "<missing>");
}

TEST_F(UpgradePageTest, ACompletePackageThatFailsItsCheckRecordsNoDate) {
  const std::string package = MakePackage({{"xqmband.bin", "new codes"}}, "2026-12-15", 9);
  services.file.content = package;  // signed with another key
  UpgradePage upgrade(update);
  upgrade.btnDownloadClick();
  ASSERT_TRUE(upgrade.WaitIdle(30));
  EXPECT_EQ(messages.shown, std::vector<std::string>{"数据包校验失败,已删除,未进行数据更新!"});
  EXPECT_EQ(upgrade.lstDownloadLog.lines.back(), "数据未更新");
  EXPECT_EQ(Read("xqmdata.txt"), "2026-12-01\r\n");
  EXPECT_EQ(Read("xqmband.bin"), "old codes");
  EXPECT_EQ(Read("xqmdata.exe"), "<missing>");
  EXPECT_EQ(upgrade.btnDownload.caption, "自动升级");
}

TEST_F(UpgradePageTest, ASavedPositionForAnotherSizeIsNotResumed) {
  const std::string package = MakePackage({{"xqmband.bin", "new codes"}}, "2026-12-15");
  services.file.content = package;
  UpgradePage upgrade(update);
  // Left by a transfer of the same address when the file had another size.
  folder.Write("download.ini",
               "[DownLoad]\r\nlastByte=100\r\nurl=http://127.0.0.1/update/"
               "xqmdata.exe\r\nsize=" +
                   std::to_string(package.size() + 1) + "\r\n");
  upgrade.btnDownloadClick();
  ASSERT_TRUE(upgrade.WaitIdle(30));
  EXPECT_EQ(services.range_starts, std::vector<uint64_t>{0});
  EXPECT_EQ(Read("xqmband.bin"), "new codes");
  EXPECT_EQ(upgrade.lstDownloadLog.lines.back(), "数据更新完毕");
}

TEST_F(UpgradePageTest, AReleasedWorkerIsMadeAnewByTheNextClick) {
  services.file.content = MakePackage({{"xqmband.bin", "new codes"}}, "2026-12-15");
  UpgradePage upgrade(update);
  upgrade.btnFreeClick();
  EXPECT_FALSE(upgrade.HasWorker());
  upgrade.btnDownloadClick();
  ASSERT_TRUE(upgrade.WaitIdle(30));
  EXPECT_EQ(Read("xqmband.bin"), "new codes");
  EXPECT_EQ(Read("xqmdata.txt"), "2026-12-15\r\n");
  EXPECT_EQ(update.edtServer, "2026-12-15");
}

}  // namespace
}  // namespace kestrin::test
