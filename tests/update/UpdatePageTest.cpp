// The data-update page with the data service in memory: the date query, the
// download, the check and the start of the package, and after every fault
// the user's files exactly as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>

#include "ClientFixture.h"
#include "FakeServices.h"
#include "RecordingHost.h"
#include "data/FileLayout.h"
#include "package/PackageInstall.h"
#include "platform/UiHost.h"
#include "update/PackageCheck.h"
#include "update/UpdatePage.h"

namespace kestrin::test {
namespace {

std::map<std::string, std::string> Snapshot(const TempFolder& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    std::string bytes;
    ReadWholeFile(entry.path(), bytes);
    files[entry.path().filename().string()] = bytes;
  }
  return files;
}

// The bytes of the file `name` in a snapshot.
std::string FileIn(const std::map<std::string, std::string>& files, std::string_view name) {
  return files.at(std::string(name));
}

// The package ended from outside at its `renames`th rename.
void RunCutOff(const std::filesystem::path& program, int renames) {
  struct Cut {};
  std::string bytes, error;
  ReadWholeFile(program, bytes);
  int made = 0;
  try {
    InstallPackageFiles(bytes, program.parent_path(), FakeSha256, error,
                        [&](const std::filesystem::path& from, const std::filesystem::path& to,
                            std::error_code& code) {
                          if (++made == renames) throw Cut{};
                          std::filesystem::rename(from, to, code);
                        });
  } catch (const Cut&) {
  }
}

class UpdatePageTest : public ::testing::Test {
 public:
  void SetUp() override {
    f.UseServices(services);
    f.context().ui.Use(&host);
    f.folder.Write("config.ini",
                   "[Service]\r\nHost=127.0.0.1:8080\r\nPublicKey=" + FakeKeyHex() + "\r\n");
    f.folder.Write(layout::kDateFileName, "2026-12-14\r\n");
    f.folder.Write(layout::kStrengthFile.name, "old strength");
    f.folder.Write(layout::kCapitalFile.name, "old capital");
    f.Create();
  }

  UpdatePage& page() { return f.client().update; }

  // A query that finds `date`, then the service's package.
  void Query(const std::string& date = "2026-12-15") {
    services.date_answer = "HTTP/1.1 200 OK\r\n\r\nstockdatas=" + date + "=stockdatae\r\n";
    page().QueryDates();
  }
  void Serve(const std::string& package) { services.bodies["/update/xqmdata.bin"] = package; }
  std::string NewPackage(const std::string& date = "2026-12-15") {
    return MakePackage({{std::string(layout::kStrengthFile.name), "new strength"},
                        {std::string(layout::kCapitalFile.name), "new capital"}},
                       date);
  }

  ClientFixture f;
  FakeServices services;
  RecordingHost host;
};

TEST_F(UpdatePageTest, QueryAsksTheConfiguredServiceAndStopsAtTheDate) {
  services.date_answer =
      "HTTP/1.1 200 OK\r\nContent-Length: 35\r\n\r\nstockdatas=2026-12-15=stockdatae\r\n"
      "and much more that a kept-alive server might send";
  page().QueryDates();
  EXPECT_EQ(services.last_host, "127.0.0.1");
  EXPECT_EQ(services.last_port, 8080);
  EXPECT_EQ(
      services.last_request,
      "GET /update/xqmdata.txt HTTP/1.1\r\nHost:127.0.0.1:8080\r\nConnection:Keep-Alive\r\n\r\n");
  EXPECT_TRUE(services.stopped_early);
  EXPECT_EQ(page().edtLocal, "2026-12-14");
  EXPECT_EQ(page().edtServer, "2026-12-15");
  EXPECT_TRUE(page().DownloadButton.enabled);
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(UpdatePageTest, QueryAnswersThatHoldNoDateGiveTheBusyMessage) {
  const struct {
    const char* answer;
    const char* server;  // what the service box shows afterwards
  } cases[] = {
      {"", ""},                                              // no connection
      {"HTTP/1.1 200 OK\r\n\r\nstockdatas=2026-12-15", ""},  // no end marker
      {"2026-12-15=stockdatae", ""},                         // no start marker
      {"stockdatas=  \t =stockdatae", ""},                   // blank date
      {"2026-12-15=stockdatae stockdatas=", ""},             // the end before the start
      {"HTTP/1.1 404 Not Found\r\n\r\n<html><body>404</body></html>", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    host.messages.clear();
    services.date_answer = c.answer;
    page().QueryDates();
    EXPECT_EQ(host.messages, std::vector<std::string>{"提示信息: 网络繁忙,请5秒后再进行查询操作!"});
    EXPECT_EQ(page().edtServer, c.server);
    EXPECT_FALSE(page().DownloadButton.enabled);
  }
}

TEST_F(UpdatePageTest, TheDateIsReadBetweenTheStartAndTheFirstEndAfterIt) {
  const struct {
    const char* answer;
    const char* date;
  } cases[] = {
      {"x=stockdatae stockdatas=2026-12-15=stockdatae", "2026-12-15"},
      {"stockdatas=2026-12-15=stockdatae=stockdatae", "2026-12-15"},
      {"stockdatas=2026-12-15=stockdatae stockdatas=2026-12-16=stockdatae", "2026-12-15"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    services.date_answer = c.answer;
    page().QueryDates();
    EXPECT_EQ(page().edtServer, c.date);
    EXPECT_TRUE(host.messages.empty());
  }
}

TEST_F(UpdatePageTest, TheWindowGoesOnDuringAQueryButNoSecondOneStarts) {
  services.date_answer = "stockdatas=2026-12-15=stockdatae";
  int clicks = 0;
  host.on_pump = [&] {
    ++clicks;
    page().QueryDates();  // the user clicks again while the service answers
  };
  page().QueryDates();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(services.exchanges, 1);
  EXPECT_EQ(page().edtServer, "2026-12-15");
  // Closed meanwhile: nothing more is said or changed.
  host.on_pump = nullptr;
  host.quitting = true;
  page().edtServer.clear();
  page().DownloadButton.enabled = false;
  page().QueryDates();
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(page().edtServer, "");
  EXPECT_FALSE(page().DownloadButton.enabled);
}

TEST_F(UpdatePageTest, TheDateKeepsItsBlanksAndComparesTrimmed) {
  Query(" 2026-12-14 ");
  EXPECT_EQ(page().edtServer, " 2026-12-14 ");
  page().DownloadUpdate();
  EXPECT_EQ(host.messages,
            std::vector<std::string>{"提示信息: 本地数据与服务器数据日期相同,不需要下载更新!"});
  EXPECT_FALSE(page().DownloadButton.enabled);
  EXPECT_EQ(services.runs, 0);
}

TEST_F(UpdatePageTest, WithoutALocalDateFileAnyServiceDateIsNew) {
  std::filesystem::remove(f.folder.path() / layout::kDateFileName);
  Query();
  EXPECT_EQ(page().edtLocal, "");
  Serve(NewPackage());
  page().DownloadUpdate();
  EXPECT_EQ(services.runs, 1);
}

TEST_F(UpdatePageTest, AVerifiedPackageReplacesTheDataAndRecordsTheDate) {
  Query(" 2026-12-15");
  Serve(NewPackage());
  page().DownloadUpdate();
  EXPECT_EQ(host.messages,
            std::vector<std::string>{"提示信息: 数据包下载完毕,并且已完成数据更新,请查阅!"});
  const auto files = Snapshot(f.folder);
  EXPECT_EQ(FileIn(files, layout::kStrengthFile.name), "new strength");
  EXPECT_EQ(FileIn(files, layout::kCapitalFile.name), "new capital");
  // The date as shown, blanks and all.
  EXPECT_EQ(FileIn(files, layout::kDateFileName), " 2026-12-15\r\n");
  EXPECT_EQ(files.count("xqmdata.exe"), 1u);  // stays after its run
  EXPECT_EQ(files.count("xqmdata.bin"), 0u);
  EXPECT_FALSE(page().DownloadButton.enabled);
  EXPECT_FALSE(page().WaitingLabelVisible);
  EXPECT_FALSE(page().wzTimerEnabled);
}

TEST_F(UpdatePageTest, EveryFaultLeavesTheFilesAsTheyWereAndTheButtonReady) {
  std::string tampered = NewPackage();
  tampered[20] ^= 1;
  const std::string good = NewPackage();
  const struct {
    const char* name;
    std::function<void(UpdatePageTest&)> arrange;
    const char* message;
  } cases[] = {
      {"download fails", [](UpdatePageTest& t) { t.services.get_fails = true; },
       "数据包下载失败,请检查网络后再试!"},
      {"error page",
       [](UpdatePageTest& t) { t.Serve("<html><head><title>404</title></head></html>"); },
       "数据包下载失败,请检查网络后再试!"},
      {"a changed byte", [&](UpdatePageTest& t) { t.Serve(tampered); },
       "数据包校验失败,已删除,未进行数据更新!"},
      {"cut short", [&](UpdatePageTest& t) { t.Serve(good.substr(0, good.size() - 100)); },
       "数据包校验失败,已删除,未进行数据更新!"},
      {"unsigned", [&](UpdatePageTest& t) { t.Serve(good.substr(0, good.size() - 80)); },
       "数据包校验失败,已删除,未进行数据更新!"},
      {"another key",
       [](UpdatePageTest& t) {
         t.Serve(
             MakePackage({{std::string(layout::kStrengthFile.name), "forged"}}, "2026-12-15", 9));
       },
       "数据包校验失败,已删除,未进行数据更新!"},
      {"another date", [&](UpdatePageTest& t) { t.Serve(t.NewPackage("2026-12-16")); },
       "数据包的日期与服务器数据日期不符,已删除,未进行数据更新!"},
      {"no key in the settings",
       [&](UpdatePageTest& t) {
         t.f.folder.Write("config.ini", "[Service]\r\nHost=127.0.0.1:8080\r\n");
         t.Serve(good);
       },
       "数据包校验失败,已删除,未进行数据更新!"},
      {"package fails half-way",
       [&](UpdatePageTest& t) {
         t.Serve(good);
         t.services.run = [](const std::filesystem::path&) { return Exited(4); };
       },
       "数据包未能完成数据更新,原有数据保持不变,请稍后再试!"},
      {"package cannot start",
       [&](UpdatePageTest& t) {
         t.Serve(good);
         t.services.run = [](const std::filesystem::path&) { return ProgramRun{}; };
       },
       "数据包无法启动,未进行数据更新!"},
      {"another package at work in the folder",
       [&](UpdatePageTest& t) {
         t.Serve(good);
         t.services.run = [](const std::filesystem::path&) { return Exited(7); };
       },
       "另一个数据包正在更新数据,原有数据保持不变,请稍后再试!"},
      {"package ended past its time, half-way through its commit",
       [&](UpdatePageTest& t) {
         t.Serve(good);
         t.services.run = [](const std::filesystem::path& program) {
           RunCutOff(program, 2);
           return ProgramRun{ProgramRun::End::kStopped, 0};
         };
       },
       "数据包运行超过 600 秒仍未结束,已被终止,原有数据保持不变,请稍后再试!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UpdatePageTest& t = *this;
    services.bodies.clear();
    services.get_fails = false;
    services.run = nullptr;
    f.folder.Write("config.ini",
                   "[Service]\r\nHost=127.0.0.1:8080\r\nPublicKey=" + FakeKeyHex() + "\r\n");
    Query();
    host.messages.clear();
    c.arrange(t);
    auto before = Snapshot(f.folder);
    page().DownloadUpdate();
    EXPECT_EQ(host.messages, std::vector<std::string>{std::string("提示信息: ") + c.message});
    EXPECT_EQ(Snapshot(f.folder), before);  // the failed package is gone too
    EXPECT_TRUE(page().DownloadButton.enabled);
    EXPECT_FALSE(page().WaitingLabelVisible);
    EXPECT_FALSE(page().wzTimerEnabled);
    EXPECT_FALSE(page().Busy());
  }
}

TEST_F(UpdatePageTest, APackageLargerThanTheLimitIsNotKept) {
  f.folder.Write("config.ini", "[Service]\r\nHost=127.0.0.1:8080\r\nPublicKey=" + FakeKeyHex() +
                                   "\r\n[Update]\r\nMaxPackageMB=3\r\n");
  Query();
  const std::string package = NewPackage();
  // Bytes after the package fail its check, but only past the limit is it
  // not taken at all.
  const struct {
    size_t size;
    const char* message;
  } cases[] = {{size_t{3} << 20, "数据包校验失败,已删除,未进行数据更新!"},
               {(size_t{3} << 20) + 1, kPackageTooLarge}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    host.messages.clear();
    page().DownloadButton.enabled = true;
    Serve(package + std::string(c.size - package.size(), 'x'));
    const auto before = Snapshot(f.folder);
    page().DownloadUpdate();
    EXPECT_EQ(host.messages, std::vector<std::string>{std::string("提示信息: ") + c.message});
    EXPECT_EQ(Snapshot(f.folder), before);
    EXPECT_TRUE(page().DownloadButton.enabled);
    EXPECT_FALSE(page().WaitingLabelVisible);
  }
}

TEST_F(UpdatePageTest, TheLimitIsTheSettingAndNeverMoreThanTheDiskCanTake) {
  // 1 GB when not set, unless the disk has less.
  const uint64_t free = std::filesystem::space(f.folder.path()).available;
  const uint64_t reserve = uint64_t{64} << 20;
  const uint64_t room = free > reserve ? free - reserve : 0;
  EXPECT_EQ(page().Update().PackageSizeLimit(), std::min(uint64_t{1} << 30, room));
  f.folder.Write("config.ini", "[Update]\r\nMaxPackageMB=5\r\n");
  EXPECT_EQ(page().Update().PackageSizeLimit(), std::min(uint64_t{5} << 20, room));
  f.folder.Write("config.ini", "[Update]\r\nMaxPackageMB=999999999999999\r\n");
  // The disk's free space moves while other tests write: near enough.
  EXPECT_NEAR(static_cast<double>(page().Update().PackageSizeLimit()), static_cast<double>(room),
              static_cast<double>(uint64_t{256} << 20));
}

TEST_F(UpdatePageTest, ADownloadEndedByClosingTheClientSaysNothing) {
  Query();
  Serve(NewPackage());
  host.quitting = true;
  const auto before = Snapshot(f.folder);
  page().DownloadUpdate();
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(Snapshot(f.folder), before);
  EXPECT_FALSE(page().WaitingLabelVisible);
  EXPECT_FALSE(page().Busy());
}

TEST_F(UpdatePageTest, ADateThatCannotBeRecordedIsToldAndTheDataStay) {
  Query();
  Serve(NewPackage());
  // "xqmdata.txt" cannot be replaced: a folder holds its name.
  std::filesystem::remove(f.folder.path() / layout::kDateFileName);
  std::filesystem::create_directories(f.folder.path() / layout::kDateFileName / "x");
  page().DownloadUpdate();
  EXPECT_EQ(host.messages,
            (std::vector<std::string>{"提示信息: 数据包下载完毕,并且已完成数据更新,请查阅!",
                                      "提示信息: 数据已经更新,但数据日期无法写入xqmdata.txt,"
                                      "下次查询时仍会提示下载这一日期的数据!"}));
  EXPECT_EQ(FileIn(Snapshot(f.folder), layout::kCapitalFile.name), "new capital");
}

TEST_F(UpdatePageTest, NoSecondDownloadStartsWhileThePackageRuns) {
  Query();
  Serve(NewPackage());
  int clicks = 0;
  services.during_run = [&] {
    ++clicks;
    page().DownloadUpdate();  // the user clicks again while the window waits
  };
  page().DownloadUpdate();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(services.runs, 1);
  EXPECT_GT(host.pumps, 0);  // the window handled its messages meanwhile
}

TEST_F(UpdatePageTest, TheDaysDifferenceIsTakenFirst) {
  Query();
  Serve(NewPackage());
  services.bodies["/update/diff/2026-12-14.bin"] =
      MakePackage({{std::string(layout::kCapitalFile.name), "capital of the 15th"}}, "2026-12-15");
  page().DownloadUpdate();
  EXPECT_EQ(host.messages,
            std::vector<std::string>{"提示信息: 数据包下载完毕,并且已完成数据更新,请查阅!"});
  EXPECT_EQ(services.gets, std::vector<std::string>{"/update/diff/2026-12-14.bin"});
  const auto files = Snapshot(f.folder);
  EXPECT_EQ(FileIn(files, layout::kCapitalFile.name), "capital of the 15th");
  // Unchanged since: not in it.
  EXPECT_EQ(FileIn(files, layout::kStrengthFile.name), "old strength");
  EXPECT_EQ(FileIn(files, layout::kDateFileName), "2026-12-15\r\n");
}

TEST_F(UpdatePageTest, ADifferenceThatCannotBeUsedFallsBackToTheWholePackage) {
  const std::string diff =
      MakePackage({{std::string(layout::kCapitalFile.name), "from the diff"}}, "2026-12-15");
  std::string tampered = diff;
  tampered[30] ^= 1;
  const struct {
    const char* name;
    std::function<void(UpdatePageTest&)> arrange;
    int runs;
  } cases[] = {
      {"none published", [](UpdatePageTest&) {}, 1},
      {"an error page",
       [](UpdatePageTest& t) {
         t.services.bodies["/update/diff/2026-12-14.bin"] = "<html><title>404</title></html>";
       },
       1},
      {"a changed byte",
       [&](UpdatePageTest& t) { t.services.bodies["/update/diff/2026-12-14.bin"] = tampered; }, 1},
      {"signed for another date",
       [](UpdatePageTest& t) {
         t.services.bodies["/update/diff/2026-12-14.bin"] =
             MakePackage({{std::string(layout::kCapitalFile.name), "x"}}, "2026-12-16");
       },
       1},
      {"made for other files (the package refuses)",
       [&](UpdatePageTest& t) {
         t.services.bodies["/update/diff/2026-12-14.bin"] = diff;
         t.services.run = [&t, runs = 0](const std::filesystem::path& program) mutable {
           if (++runs == 1) return Exited(5);
           std::string bytes, error;
           ReadWholeFile(program, bytes);
           return Exited(static_cast<uint32_t>(
               InstallPackageFiles(bytes, program.parent_path(), FakeSha256, error)));
         };
       },
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    services.bodies.clear();
    services.gets.clear();
    services.run = nullptr;
    services.runs = 0;
    f.folder.Write(layout::kDateFileName, "2026-12-14\r\n");
    f.folder.Write(layout::kCapitalFile.name, "old capital");
    Query();
    Serve(NewPackage());
    host.messages.clear();
    c.arrange(*this);
    page().DownloadUpdate();
    // Silently: the whole package's outcome is all the user hears of.
    EXPECT_EQ(host.messages,
              std::vector<std::string>{"提示信息: 数据包下载完毕,并且已完成数据更新,请查阅!"});
    EXPECT_EQ(services.gets,
              (std::vector<std::string>{"/update/diff/2026-12-14.bin", "/update/xqmdata.bin"}));
    EXPECT_EQ(services.runs, c.runs);
    EXPECT_EQ(FileIn(Snapshot(f.folder), layout::kCapitalFile.name), "new capital");
  }
}

TEST_F(UpdatePageTest, ALocalDateThatCannotNameAFileAsksForNoDifference) {
  f.folder.Write(layout::kDateFileName, "../../etc/passwd\r\n");
  Query();
  Serve(NewPackage());
  page().DownloadUpdate();
  EXPECT_EQ(services.gets, std::vector<std::string>{"/update/xqmdata.bin"});
}

TEST_F(UpdatePageTest, TheErrorPageRuleHoldsWhereverTheBodysPiecesEnd) {
  // The body comes in pieces of 10241 bytes; a word may lie across two, and
  // the first NUL may lie in any piece.
  const std::string filler(10239, 'x');
  const struct {
    std::string body;
    const char* message;
  } cases[] = {
      {filler + "title", "数据包下载失败,请检查网络后再试!"},
      {filler + "xxhtml", "数据包下载失败,请检查网络后再试!"},
      {filler + std::string("\0ht", 3) + "ml", "数据包校验失败,已删除,未进行数据更新!"},
      {filler + "xx" + std::string("\0", 1) + "<html>", "数据包校验失败,已删除,未进行数据更新!"},
  };
  // A package kept from before is no part of a failed download.
  f.folder.Write("xqmdata.bin", "kept from before");
  Query();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body.substr(filler.size()));
    host.messages.clear();
    page().DownloadButton.enabled = true;
    Serve(c.body);
    const auto before = Snapshot(f.folder);
    page().DownloadUpdate();
    EXPECT_EQ(host.messages, std::vector<std::string>{std::string("提示信息: ") + c.message});
    if (std::string(c.message).starts_with("数据包下载失败")) {
      EXPECT_EQ(Snapshot(f.folder), before);
    }
  }
}

TEST(ErrorPageRule, JudgesOnlyTheTextBeforeTheFirstNul) {
  const struct {
    std::string answer;
    bool error_page;
  } cases[] = {
      {"<title>x</title>", true},
      {"nothing but head", true},
      {"MZ\0 head body html title", false},
      {std::string("MZ\x90\0<html>", 9), false},
      {"plain bytes", false},
      {"HTML in capitals", false},
  };
  for (const auto& c : cases) EXPECT_EQ(LooksLikeErrorPage(c.answer), c.error_page) << c.answer;
}

// A package that cannot put the data files back says so, and so does the
// client's start until they can be; then the start undoes the commit.
TEST_F(UpdatePageTest, FilesThatCannotBePutBackAreSaidUntilTheNextStartCan) {
  Query();
  Serve(NewPackage());
  const auto before = Snapshot(f.folder);
  services.run = [&](const std::filesystem::path& program) {
    RunCutOff(program, 2);  // the first data file moved aside
    // Something in the way of putting it back.
    std::filesystem::create_directories(f.folder.path() / layout::kStrengthFile.name / "x");
    return ProgramRun{ProgramRun::End::kStopped, 0};
  };
  host.messages.clear();
  page().DownloadUpdate();
  const std::string not_restored =
      "提示信息: 数据文件未能恢复到更新前的状态,请关闭其他使用数据文件的程序后重新启动本软件!";
  EXPECT_EQ(host.messages, std::vector<std::string>{not_restored});
  EXPECT_TRUE(std::filesystem::exists(f.folder.path() / "xqmdata.journal"));

  // What the client's start does first.
  host.messages.clear();
  page().Update().UndoCutUpdate();
  EXPECT_EQ(host.messages, std::vector<std::string>{not_restored});

  std::filesystem::remove_all(f.folder.path() / layout::kStrengthFile.name);
  host.messages.clear();
  page().Update().UndoCutUpdate();
  EXPECT_TRUE(host.messages.empty());
  auto now = Snapshot(f.folder);
  now.erase("xqmdata.exe");
  auto expected = before;
  expected.erase("xqmdata.exe");
  EXPECT_EQ(now, expected);
}

TEST_F(UpdatePageTest, APackageIsGivenTheTimeTheSettingsSay) {
  const struct {
    const char* setting;
    std::chrono::milliseconds limit;
  } cases[] = {
      {"", std::chrono::minutes(10)},
      {"PackageWaitSeconds=30\r\n", std::chrono::seconds(30)},
      {"PackageWaitSeconds=0\r\n", std::chrono::minutes(10)},
      {"PackageWaitSeconds=ten\r\n", std::chrono::minutes(10)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    f.folder.Write("config.ini", "[Service]\r\nHost=127.0.0.1:8080\r\nPublicKey=" + FakeKeyHex() +
                                     "\r\n[Update]\r\n" + c.setting);
    f.folder.Write(layout::kDateFileName, "2026-12-14\r\n");
    Query();
    Serve(NewPackage());
    page().DownloadUpdate();
    EXPECT_EQ(services.last_limit, c.limit);
  }
}

}  // namespace
}  // namespace kestrin::test
