// Servers that fall silent, and sizes no package has: whatever the server
// does, each download ends on its own within a few seconds (CTest's time-out
// for this suite is the bound), leaves the user's files as they were and the
// page ready for another try.
#include "NetFixture.h"

namespace kestrin::test {
namespace {

// The files a user has, without what a stopped upgrade keeps to resume.
std::map<std::string, std::string> UsersFiles(const UpdateNet& t) {
  auto files = t.Files();
  files.erase("xqmdata.exe");
  files.erase("download.ini");
  return files;
}

TEST_F(UpdateNet, ADownloadFromAServerThatFallsSilentEndsAsAFailure) {
  UseHost(service->fault);
  for (const char* mode : {"silent", "stall_head", "stall_mid/300000"}) {
    SCOPED_TRACE(mode);
    service->Mode("normal");
    update.QueryDates();
    ASSERT_EQ(update.edtServer, kPublishedDate);
    host.messages.clear();
    const auto before = Files();
    service->Mode(mode);
    update.DownloadUpdate();
    EXPECT_EQ(host.messages,
              std::vector<std::string>{"提示信息: 数据包下载失败,请检查网络后再试!"});
    EXPECT_EQ(Files(), before);
    EXPECT_TRUE(update.DownloadButton.enabled);
    EXPECT_FALSE(update.WaitingLabelVisible);
    EXPECT_FALSE(update.Busy());
  }
}

TEST_F(UpdateNet, AnAnnouncedSizeAboveTheLimitIsNotDownloaded) {
  UseHost(service->fault);
  update.QueryDates();
  ASSERT_EQ(update.edtServer, kPublishedDate);
  const auto before = Files();
  service->Mode("huge_length");
  update.DownloadUpdate();
  EXPECT_EQ(host.messages, std::vector<std::string>{std::string("提示信息: ") + kPackageTooLarge});
  EXPECT_EQ(Files(), before);
}

TEST_F(UpgradeNet, ATransferFromAServerThatFallsSilentStopsReadyForAnotherTry) {
  UseHost(service->fault);
  const struct {
    const char* mode;
    const char* log;  // the last line
  } cases[] = {
      {"silent", "暂停下载... [0]"},                 // not even HEAD is answered
      {"silent_get", "暂停下载... [0]"},             // HEAD, then a GET never answered
      {"stall_head", "暂停下载... [0]"},             // the GET's head, then nothing
      {"stall_mid/300000", "暂停下载... [300000]"},  // a part of the body
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    std::filesystem::remove(folder.path() / "download.ini");
    service->Mode(c.mode);
    const auto before = UsersFiles(*this);
    Click();
    Wait();
    EXPECT_EQ(LastLog(), c.log);
    EXPECT_EQ(upgrade.DownloadButton.caption, "继续下载");
    EXPECT_TRUE(upgrade.DownloadButton.enabled);
    EXPECT_FALSE(upgrade.Running());
    EXPECT_EQ(UsersFiles(*this), before);
  }
  // The part that came is kept: the next try asks for the rest.
  EXPECT_EQ(State("lastByte"), "300000");
  service->Mode("normal");
  service->ClearRequests();
  Click();
  Wait();
  EXPECT_NE(service->Requests().find("Range: bytes=300000-"), std::string::npos);
  EXPECT_EQ(LastLog(), "数据更新完毕");
  ExpectPublishedData();
}

TEST_F(UpgradeNet, AWindowClosedWhileTheServerIsSilentEndsAtOnceAndKeepsThePart) {
  UseHost(service->fault);
  service->Mode("stall_mid/300000");
  {
    UpgradePage closing(data);
    closing.StartOrPauseDownload();
    WaitForProgress(closing);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (closing.downloadProc.position < 300000 && std::chrono::steady_clock::now() < give_up) {
      closing.Posted().WaitAndRun(std::chrono::milliseconds(10));
    }
  }  // the worker's waiting read is cancelled
  EXPECT_EQ(State("lastByte"), "300000");
}

TEST_F(UpgradeNet, AnAnnouncedSizeAboveTheLimitCreatesNoFile) {
  UseHost(service->fault);
  for (const char* mode : {"huge_length", "huge_length/4294967296", "normal"}) {
    SCOPED_TRACE(mode);
    // A real package over the limit of 1 MB set here.
    if (std::string(mode) == "normal") {
      WriteAll(service->FaultTree() / "xqmdata.exe", service->LargePackage());
      folder.Write("config.ini", "[Service]\r\nHost=127.0.0.1:" + std::to_string(service->fault) +
                                     "\r\nPublicKey=" + service->key +
                                     "\r\n[Update]\r\nMaxPackageMB=1\r\n");
    }
    service->Mode(mode);
    host.messages.clear();
    Click();
    Wait();
    EXPECT_EQ(host.messages,
              std::vector<std::string>{std::string("提示信息: ") + kPackageTooLarge});
    EXPECT_EQ(LastLog(), "暂停下载... [0]");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "xqmdata.exe"));
  }
}

}  // namespace
}  // namespace kestrin::test
