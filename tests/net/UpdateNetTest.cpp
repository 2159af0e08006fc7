// The data update as a user's machine runs it: Winsock, WinInet, CNG and the
// real package program under Wine, against nginx for the normal paths and
// the fault server for everything that goes wrong. After every fault the
// user's files are byte for byte as before.
#include <atomic>
#include <thread>

#include "NetFixture.h"
#include "data/FileLayout.h"

namespace kestrin::test {
namespace {

TEST_F(UpdateNet, WhatThePublisherSignsTheSystemAccepts) {
  const std::string package = service->Package();
  const PackageCheckResult good =
      CheckPackage(package, service->key, PackageDates{}, SystemServices());
  EXPECT_EQ(good.verdict, PackageVerdict::kGood) << good.reason;
  EXPECT_EQ(good.date, kPublishedDate);
  // One changed byte anywhere: the program, a data file, the manifest, the
  // footer, the signature, the seal.
  for (size_t at : {size_t{0}, size_t{5000}, package.size() / 2, package.size() - 300,
                    package.size() - 100, package.size() - 60, package.size() - 3}) {
    std::string changed = package;
    changed[at] = static_cast<char>(changed[at] ^ 0x20);
    EXPECT_NE(CheckPackage(changed, service->key, PackageDates{}, SystemServices()).verdict,
              PackageVerdict::kGood)
        << "byte " << at;
  }
  std::string other_key = service->key;
  other_key[10] = other_key[10] == '0' ? '1' : '0';
  EXPECT_NE(CheckPackage(package, other_key, PackageDates{}, SystemServices()).verdict,
            PackageVerdict::kGood);
}

TEST_F(UpdateNet, TheDateQueryReadsTheAnswerOfEveryKindOfServer) {
  const struct {
    const char* name;
    uint16_t port;  // 0: the fault server in `mode`
    const char* mode;
    const char* host;
    bool finds_date;
  } cases[] = {
      {"nginx keeping the connection", service->nginx, "", "127.0.0.1", true},
      {"closing without a length", 0, "close_no_length", "127.0.0.1", true},
      {"trickling", 0, "trickle/3", "127.0.0.1", true},
      {"never answering", 0, "silent", "127.0.0.1", false},
      {"closing at once", 0, "refuse_after_accept", "127.0.0.1", false},
      {"an error page", 0, "html404", "127.0.0.1", false},
      {"reset in the middle", 0, "reset_mid/25", "127.0.0.1", false},
      {"nothing listening", 1, "", "127.0.0.1", false},
      {"an unknown host", 80, "", "no-such-host.invalid", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host.messages.clear();
    update.edtServer.clear();
    update.DownloadButton.enabled = false;
    if (c.port == 0) service->Mode(c.mode);
    UseHost(c.port == 0 ? service->fault : c.port, c.host);
    update.QueryDates();
    if (c.finds_date) {
      EXPECT_EQ(update.edtServer, kPublishedDate);
      EXPECT_TRUE(update.DownloadButton.enabled);
      EXPECT_TRUE(host.messages.empty());
    } else {
      EXPECT_EQ(host.messages,
                std::vector<std::string>{"提示信息: 网络繁忙,请5秒后再进行查询操作!"});
      EXPECT_FALSE(update.DownloadButton.enabled);
    }
    EXPECT_EQ(update.edtLocal, "2026-12-01");
  }
}

// Queries, updates, and finds the published data and date in place.
void UpdateToThePublishedData(UpdateNet& t) {
  t.update.QueryDates();
  ASSERT_EQ(t.update.edtServer, kPublishedDate);
  t.update.DownloadUpdate();
  EXPECT_EQ(t.host.messages,
            std::vector<std::string>{"提示信息: 数据包下载完毕,并且已完成数据更新,请查阅!"});
  t.ExpectPublishedData();
  EXPECT_EQ(ReadAll(t.folder.path() / layout::kDateFileName), std::string(kPublishedDate) + "\r\n");
}

TEST_F(UpdateNet, AnUpdateReplacesEveryDataFileAndRecordsTheDate) {
  UpdateToThePublishedData(*this);
  EXPECT_EQ(ReadAll(folder.path() / "xqmdata.exe"), service->Package());
  EXPECT_FALSE(update.DownloadButton.enabled);
  for (const auto& [name, bytes] : Files()) {
    EXPECT_EQ(name.find(".new"), std::string::npos) << name;
    EXPECT_EQ(name.find(".old"), std::string::npos) << name;
  }
}

TEST_F(UpdateNet, AUserWithTheDayBeforesDataGetsOnlyTheDifference) {
  for (std::string_view name : kDataFiles) {
    if (std::filesystem::exists(service->DayBefore(name))) {
      folder.Write(name, ReadAll(service->DayBefore(name)));
    }
  }
  const std::string difference = service->Difference();
  ASSERT_FALSE(difference.empty());
  EXPECT_LT(difference.size(), service->Package().size());
  UpdateToThePublishedData(*this);
  // The package run was the difference.
  EXPECT_EQ(ReadAll(folder.path() / "xqmdata.exe"), difference);
}

TEST_F(UpdateNet, ThePackageGoesToTheFolderAsItArrives) {
  // Never held whole in memory: the part written grows in the program folder
  // while the body still comes, and is gone once the package is in place.
  const std::string package = service->Package();
  UseHost(service->fault);
  update.QueryDates();
  ASSERT_EQ(update.edtServer, kPublishedDate);
  service->Mode("trickle/" + std::to_string(package.size() / 8 + 1));
  const std::filesystem::path part = folder.path() / "xqmdata.part";
  std::atomic<bool> done{false};
  std::atomic<uintmax_t> seen{0};
  std::thread watch([&] {
    while (!done) {
      std::error_code error;
      const uintmax_t size = std::filesystem::file_size(part, error);
      if (!error && size < package.size()) seen = std::max<uintmax_t>(seen, size);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  update.DownloadUpdate();
  done = true;
  watch.join();
  EXPECT_EQ(host.messages,
            std::vector<std::string>{"提示信息: 数据包下载完毕,并且已完成数据更新,请查阅!"});
  EXPECT_GT(seen.load(), 0u);
  EXPECT_FALSE(std::filesystem::exists(part));
  EXPECT_EQ(ReadAll(folder.path() / "xqmdata.exe"), package);
}

TEST_F(UpdateNet, EveryFaultOfTheDownloadLeavesTheUsersFilesAsTheyWere) {
  const std::string package = service->Package();
  std::string tampered = package;
  tampered[package.size() / 3] ^= 1;
  const struct {
    const char* name;
    const char* mode;
    std::function<void(UpdateNet&)> arrange;
    const char* message;
  } cases[] = {
      {"reset in the middle of the body", "reset_mid", nullptr, "数据包下载失败,请检查网络后再试!"},
      {"closed in the middle of the body", "truncate_mid", nullptr,
       "数据包下载失败,请检查网络后再试!"},
      {"an error page", "html404", nullptr, "数据包下载失败,请检查网络后再试!"},
      {"a body of zero bytes", "zero", nullptr, "数据包校验失败,已删除,未进行数据更新!"},
      {"more bytes than the package", "oversize", nullptr, "数据包校验失败,已删除,未进行数据更新!"},
      {"a changed byte", "normal",
       [&](UpdateNet& t) { WriteAll(t.service->FaultTree() / "xqmdata.bin", tampered); },
       "数据包校验失败,已删除,未进行数据更新!"},
      {"a cut package without a length", "close_no_length",
       [&](UpdateNet& t) {
         WriteAll(t.service->FaultTree() / "xqmdata.bin", package.substr(0, package.size() / 2));
       },
       "数据包校验失败,已删除,未进行数据更新!"},
      {"the service's date moved on", "normal",
       [](UpdateNet& t) { t.update.edtServer = "2026-12-16"; },
       "数据包的日期与服务器数据日期不符,已删除,未进行数据更新!"},
      {"a data file in use", "normal",
       [](UpdateNet& t) {
         // Held open by another program, with no sharing: it cannot be
         // replaced, so none is.
         t.locked = CreateFileW((t.folder.path() / layout::kMainForceFile.name).wstring().c_str(),
                                GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
         ASSERT_NE(t.locked, INVALID_HANDLE_VALUE);
       },
       "数据包未能完成数据更新,原有数据保持不变,请稍后再试!"},
  };
  UseHost(service->fault);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    service->Mode("normal");
    WriteAll(service->FaultTree() / "xqmdata.bin", package);
    update.QueryDates();
    ASSERT_EQ(update.edtServer, kPublishedDate);
    host.messages.clear();
    const auto before = Files();
    service->Mode(c.mode);
    if (c.arrange) c.arrange(*this);
    update.DownloadUpdate();
    if (locked != INVALID_HANDLE_VALUE) {
      CloseHandle(locked);
      locked = INVALID_HANDLE_VALUE;
    }
    EXPECT_EQ(host.messages, std::vector<std::string>{std::string("提示信息: ") + c.message});
    EXPECT_EQ(Files(), before);
    EXPECT_TRUE(update.DownloadButton.enabled);
    EXPECT_FALSE(update.WaitingLabelVisible);
  }
}

TEST_F(UpgradeNet, ACompleteDownloadIsVerifiedStartedAndRecorded) {
  folder.Write("download.ini", "[DownLoad]\r\nlastByte=777\r\n");
  UpgradePage fresh(data);  // made at start: the old state is gone
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "download.ini"));
  update.QueryDates();
  Click();
  EXPECT_EQ(upgrade.DownloadButton.caption, "下载中...");
  Wait();
  EXPECT_EQ(upgrade.downloadEXE, "othe");
  EXPECT_EQ(upgrade.downloadName, "xqmdata.exe");
  EXPECT_EQ(upgrade.downloadProc.position, service->Package().size());
  // The log keeps its newest lines.
  const auto& log = upgrade.lstDownloadLog.lines;
  EXPECT_LE(log.size(), UpgradePage::kLogLines);
  EXPECT_NE(std::find(log.begin(), log.end(),
                      "共下载 [" + std::to_string(service->Package().size()) + "]"),
            log.end());
  EXPECT_EQ(upgrade.lstDownloadLog.selected, static_cast<int>(log.size()) - 1);
  EXPECT_EQ(LastLog(), "数据更新完毕");
  EXPECT_EQ(upgrade.DownloadButton.caption, "自动升级");
  ExpectPublishedData();
  EXPECT_EQ(ReadAll(folder.path() / layout::kDateFileName), std::string(kPublishedDate) + "\r\n");
  EXPECT_FALSE(update.DownloadButton.enabled);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "download.ini"));
}

TEST_F(UpgradeNet, WithoutAQueryThePackagesOwnDateIsRecorded) {
  Click();
  Wait();
  EXPECT_EQ(update.edtServer, kPublishedDate);
  EXPECT_EQ(ReadAll(folder.path() / layout::kDateFileName), std::string(kPublishedDate) + "\r\n");
}

TEST_F(UpgradeNet, FailuresBeforeTheBodyEndAtZeroAndSaveNothing) {
  UseHost(service->fault);
  for (const char* mode : {"close_no_length", "zero", "html404", "oversize"}) {
    SCOPED_TRACE(mode);
    service->Mode(mode);
    const auto before = Files();
    Click();
    Wait();
    EXPECT_EQ(LastLog(), "暂停下载... [0]");
    EXPECT_EQ(upgrade.DownloadButton.caption, "继续下载");
    EXPECT_TRUE(upgrade.DownloadButton.enabled);
    auto after = Files();
    after.erase("xqmdata.exe");  // the part written stays for a resume
    EXPECT_EQ(after, before);
  }
}

TEST_F(UpgradeNet, ACutBodyIsResumedWithARangeAndAnIgnoredRangeStartsOver) {
  const std::string package = service->Package();
  UseHost(service->fault);
  service->Mode("truncate_mid/300000");
  Click();
  Wait();
  EXPECT_EQ(LastLog(), "暂停下载... [300000]");
  EXPECT_EQ(State("lastByte"), "300000");
  EXPECT_EQ(State("size"), std::to_string(package.size()));
  EXPECT_EQ(upgrade.downloadProc.position, 300000u);

  service->Mode("normal");
  service->ClearRequests();
  Click();
  Wait();
  EXPECT_NE(service->Requests().find("Range: bytes=300000-"), std::string::npos);
  EXPECT_EQ(LastLog(), "数据更新完毕");
  ExpectPublishedData();

  // A server that ignores the range sends the whole file: written from 0.
  for (std::string_view name : kDataFiles) folder.Write(name, "old " + std::string(name));
  folder.Write(layout::kDateFileName, "2026-12-01\r\n");
  update.edtServer.clear();
  service->Mode("truncate_mid/200000");
  Click();
  Wait();
  EXPECT_EQ(State("lastByte"), "200000");
  service->Mode("ignore_range");
  Click();
  Wait();
  EXPECT_EQ(LastLog(), "数据更新完毕");
  EXPECT_EQ(ReadAll(folder.path() / "xqmdata.exe"), package);
  ExpectPublishedData();
}

TEST_F(UpgradeNet, AStatefulOfAnotherFileIsNotResumed) {
  const std::string package = service->Package();
  folder.Write("download.ini",
               "[DownLoad]\r\nfilename=C:\\other\\xqmdata.exe\r\nlastByte=5000\r\n"
               "url=http://elsewhere/update/xqmdata.exe\r\nsize=" +
                   std::to_string(package.size()) + "\r\n");
  UseHost(service->fault);
  service->ClearRequests();
  Click();
  Wait();
  EXPECT_EQ(service->Requests().find("Range:"), std::string::npos);
  EXPECT_EQ(LastLog(), "数据更新完毕");
}

TEST_F(UpgradeNet, PauseAndResume) {
  const std::string package = service->Package();
  UseHost(service->fault);
  service->Mode("trickle/8192");
  Click();
  // Paused once some blocks have arrived.
  WaitForProgress(upgrade);
  Click();
  EXPECT_EQ(upgrade.DownloadButton.caption, "等待暂停");
  EXPECT_FALSE(upgrade.DownloadButton.enabled);
  Wait();
  EXPECT_EQ(upgrade.DownloadButton.caption, "继续下载");
  const std::string saved = State("lastByte");
  ASSERT_FALSE(saved.empty());
  EXPECT_EQ(LastLog(), "暂停下载... [" + saved + "]");

  service->Mode("normal");
  service->ClearRequests();
  Click();
  Wait();
  EXPECT_NE(service->Requests().find("Range: bytes=" + saved + "-"), std::string::npos);
  EXPECT_EQ(ReadAll(folder.path() / "xqmdata.exe"), package);
  EXPECT_EQ(LastLog(), "数据更新完毕");
}

TEST_F(UpgradeNet, ReleasingOrClosingDuringATransferStopsItAndKeepsItsPosition) {
  UseHost(service->fault);
  service->Mode("trickle/4096");
  Click();
  WaitForProgress(upgrade);
  upgrade.ReleaseDownload();
  EXPECT_TRUE(upgrade.lstDownloadLog.lines.empty());
  Wait();
  EXPECT_FALSE(upgrade.HasWorker());
  EXPECT_FALSE(State("lastByte").empty());

  // A window closed mid-transfer stops it and waits for its thread.
  {
    UpgradePage closing(data);
    closing.StartOrPauseDownload();
    WaitForProgress(closing);
  }
  EXPECT_FALSE(State("lastByte").empty());
}

}  // namespace
}  // namespace kestrin::test
