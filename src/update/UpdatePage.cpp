#include "update/UpdatePage.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <fstream>
#include <system_error>

#include "data/ProgramFolder.h"
#include "data/TextUtil.h"
#include "package/CommitJournal.h"
#include "package/DataPackage.h"
#include "package/PackageInstall.h"
#include "platform/FileBytes.h"
#include "platform/IniFile.h"
#include "platform/UiHost.h"
#include "update/PackageCheck.h"

namespace kestrin {

namespace {

constexpr const char* kCaption = "提示信息";
constexpr const char* kDefaultHost = "data.lumaro.cn";
constexpr uint64_t kDefaultMaxPackageMB = 1024;
constexpr uint64_t kDefaultPackageWaitSeconds = 600;
constexpr const char* kNotRestored =
    "数据文件未能恢复到更新前的状态,请关闭其他使用数据文件的程序后重新启动本软件!";
// Left free on the program folder's disk after the largest package.
constexpr uint64_t kReserveBytes = uint64_t{64} << 20;

void RemoveQuietly(const std::filesystem::path& file) {
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
}

}  // namespace

bool LooksLikeErrorPage(std::string_view answer) {
  const std::string_view text = answer.substr(0, answer.find('\0'));
  for (std::string_view word : {"body", "html", "title", "head"}) {
    if (text.find(word) != std::string_view::npos) return true;
  }
  return false;
}

UpdatePage::UpdatePage(ProgramFolder& files, UiHost& ui, UpdateServices& services)
    : Page("frmXiaZai", "数据下载"), files_(files), ui_(ui), services_(services) {}

void UpdatePage::Tell(std::string_view text) {
  ui_.ShowMessage(kCaption, text, MessageButtons::kOk);
}

bool UpdatePage::KeepGoing() {
  ui_.ProcessMessages();
  return !ui_.Quitting();
}

std::optional<ServiceAddress> UpdatePage::ServiceHost() const {
  return ParseServiceAddress(
      ReadIniValue(files_.File("config.ini"), "Service", "Host", kDefaultHost));
}

uint64_t UpdatePage::PackageSizeLimit(const std::filesystem::path& reused) const {
  constexpr uint64_t kMB = uint64_t{1} << 20;
  uint64_t megabytes = kDefaultMaxPackageMB;
  const std::string setting =
      Trim(ReadIniValue(files_.File("config.ini"), "Update", "MaxPackageMB"));
  if (uint64_t value = 0; ParseWholeNumber(setting, value)) {
    megabytes = std::min<uint64_t>(value, UINT64_MAX / kMB);
  }
  uint64_t limit = megabytes * kMB;
  std::error_code error;
  const std::filesystem::space_info space = std::filesystem::space(files_.Path(), error);
  if (!error) {
    uint64_t free = space.available;
    if (!reused.empty()) {
      const uintmax_t kept = std::filesystem::file_size(reused, error);
      if (!error) free += kept;
    }
    limit = std::min(limit, free > kReserveBytes ? free - kReserveBytes : 0);
  }
  return limit;
}

std::optional<std::string> UpdatePage::LocalDate() const {
  std::ifstream local(files_.File("xqmdata.txt"), std::ios::binary);
  std::string line;
  if (local && std::getline(local, line)) return Trim(line);
  return std::nullopt;
}

void UpdatePage::btnQuery_1Click() {
  // The window handles its messages while the service answers: no second
  // operation starts meanwhile.
  RunGuard guard(running_);
  if (!guard.Acquired()) return;
  if (const std::optional<std::string> local = LocalDate()) edtLocal = *local;

  std::string answer;
  try {
    answer = GetServerDate();
  } catch (const std::exception& e) {
    Tell(e.what());  // a part of the system is missing
    return;
  }
  if (ui_.Quitting()) return;  // the user closed the client meanwhile
  const std::optional<std::string> date = FindServiceDate(answer);
  if (!date || IsBlank(*date)) {
    Tell("网络繁忙,请5秒后再进行查询操作!");
    return;
  }
  edtServer = *date;
  btnQuery_3.enabled = true;
}

std::string UpdatePage::GetServerDate() {
  const std::optional<ServiceAddress> address = ServiceHost();
  if (!address) return {};
  const std::string request = "GET /update/xqmdata.txt HTTP/1.1\r\nHost:" + address->HostHeader() +
                              "\r\nConnection:Keep-Alive\r\n\r\n";
  // Later bytes cannot change the date: the answer is whole once it holds it.
  return services_.TcpExchange(
      address->host, address->port, request, kNetworkTimeoutMs,
      [](std::string_view answer) { return FindServiceDate(answer).has_value(); },
      [this] { return KeepGoing(); });
}

HttpGetResult UpdatePage::HttpDownload(const std::string& path, std::string& body) {
  const std::optional<ServiceAddress> address = ServiceHost();
  if (!address) return HttpGetResult::kFailed;
  // The window handles its messages whenever some wait, and a user who
  // closes the client meanwhile ends the download.
  return services_.HttpGet(
      address->host, address->port, path, body, [this] { return KeepGoing(); }, PackageSizeLimit());
}

HttpGetResult UpdatePage::DownloadDataPackage(std::string& package) {
  const HttpGetResult result = HttpDownload("/update/xqmdata.bin", package);
  if (result == HttpGetResult::kWhole && LooksLikeErrorPage(package)) return HttpGetResult::kFailed;
  return result;
}

void UpdatePage::StopWaiting() {
  wzTimerEnabled = false;
  WaitingLabelVisible = false;
  BlinkOn = false;
}

void UpdatePage::btnQuery_3Click() {
  RunGuard guard(running_);
  if (!guard.Acquired()) return;
  if (Trim(edtLocal) == Trim(edtServer)) {
    Tell("本地数据与服务器数据日期相同,不需要下载更新!");
    btnQuery_3.enabled = false;
    return;
  }
  try {
    DownloadAndApply();
  } catch (const std::exception& e) {
    // A part of the system is missing: nothing was started.
    RemoveQuietly(files_.File("xqmdata.bin"));
    RemoveQuietly(files_.File("xqmdata.exe"));
    StopWaiting();
    Tell(e.what());
  }
}

bool UpdatePage::SavePackage(const std::string& package) {
  const std::filesystem::path bin = files_.File("xqmdata.bin");
  const std::filesystem::path exe = files_.File("xqmdata.exe");
  RemoveQuietly(bin);
  ui_.ProcessMessages();
  const bool written = ReplaceWholeFile(bin, package);
  ui_.ProcessMessages();
  std::error_code error;
  if (written) std::filesystem::rename(bin, exe, error);
  if (!written || error) {
    RemoveQuietly(bin);
    return false;
  }
  return true;
}

bool UpdatePage::TryDifferential(const PackageDates& dates, std::string& date) {
  // The date of the data the user has, as "xqmdata.txt" gives it now.
  const std::string local = LocalDate().value_or("");
  if (!IsPathSafeDate(local)) return false;
  std::string package;
  if (HttpDownload("/update/diff/" + local + ".bin", package) != HttpGetResult::kWhole ||
      LooksLikeErrorPage(package) || !SavePackage(package)) {
    return false;
  }
  return VerifyAndRunPackage(files_.File("xqmdata.exe"), dates, date, true);
}

bool UpdatePage::ApplyDifferential(const PackageDates& dates, std::string& date) {
  RunGuard guard(running_);
  if (!guard.Acquired()) return false;
  try {
    return TryDifferential(dates, date);
  } catch (const std::exception&) {
    RemoveQuietly(files_.File("xqmdata.exe"));
    return false;  // the whole package's way tells what is missing
  }
}

void UpdatePage::DownloadAndApply() {
  const std::filesystem::path exe = files_.File("xqmdata.exe");
  RemoveQuietly(exe);
  WaitingLabelVisible = true;
  wzTimerEnabled = true;
  ui_.RefreshNow();

  // The day's difference first: a few hundred kilobytes instead of the
  // whole data.
  std::string date;
  if (TryDifferential(PackageDates{edtServer, std::nullopt}, date)) {
    Tell("数据包下载完毕,并且已完成数据更新,请查阅!");
    StopWaiting();
    DownloadOK();
    return;
  }
  if (ui_.Quitting()) {
    StopWaiting();
    return;
  }
  std::string package;
  const HttpGetResult download = DownloadDataPackage(package);
  if (download != HttpGetResult::kWhole) {
    StopWaiting();
    if (download == HttpGetResult::kTooLarge) {
      Tell(kPackageTooLarge);
    } else if (download != HttpGetResult::kCancelled) {
      Tell("数据包下载失败,请检查网络后再试!");
    }
    return;
  }
  if (!SavePackage(package)) {
    StopWaiting();
    Tell("数据包无法保存到程序目录,未进行数据更新!");
    return;
  }
  if (!VerifyAndRunPackage(exe, PackageDates{edtServer, std::nullopt}, date)) {
    StopWaiting();
    return;
  }
  Tell("数据包下载完毕,并且已完成数据更新,请查阅!");
  StopWaiting();
  DownloadOK();
}

bool UpdatePage::VerifyAndRunPackage(const std::filesystem::path& program,
                                     const PackageDates& dates, std::string& date, bool quiet) {
  const auto tell = [&](std::string_view text) {
    if (!quiet) Tell(text);
  };
  std::string bytes;
  if (!ReadWholeFile(program, bytes)) {
    RemoveQuietly(program);
    tell("数据包无法读取,未进行数据更新!");
    return false;
  }
  const std::string key = ReadIniValue(files_.File("config.ini"), "Service", "PublicKey");
  const PackageCheckResult check = CheckPackage(bytes, key, dates, services_);
  if (check.verdict != PackageVerdict::kGood) {
    RemoveQuietly(program);
    tell(check.verdict == PackageVerdict::kOtherDate
             ? "数据包的日期与服务器数据日期不符,已删除,未进行数据更新!"
         : check.verdict == PackageVerdict::kNotNewer
             ? "数据包的日期不晚于本地数据的日期,已删除,未进行数据更新!"
             : "数据包校验失败,已删除,未进行数据更新!");
    return false;
  }
  date = check.date;
  const std::chrono::seconds limit = PackageWaitLimit();
  const ProgramRun run = services_.RunHidden(
      program, [this] { return KeepGoing(); },
      std::chrono::duration_cast<std::chrono::milliseconds>(limit));
  if (run.end == ProgramRun::End::kExited && run.code == 0) return true;
  RemoveQuietly(program);
  if (run.end == ProgramRun::End::kStopped) {
    // Ended where it was: its commit, if it had begun one, is undone.
    if (!UndoCutCommit()) {
      tell(kNotRestored);
    } else {
      tell("数据包运行超过 " + std::to_string(limit.count()) +
           " 秒仍未结束,已被终止,原有数据保持不变,请稍后再试!");
    }
  } else if (run.end != ProgramRun::End::kExited) {
    tell("数据包无法启动,未进行数据更新!");
  } else if (run.code == static_cast<uint32_t>(InstallResult::kNotRestored)) {
    tell(kNotRestored);
  } else if (run.code == static_cast<uint32_t>(InstallResult::kBusy)) {
    tell("另一个数据包正在更新数据,原有数据保持不变,请稍后再试!");
  } else {
    tell("数据包未能完成数据更新,原有数据保持不变,请稍后再试!");
  }
  return false;
}

std::chrono::seconds UpdatePage::PackageWaitLimit() const {
  uint64_t seconds = kDefaultPackageWaitSeconds;
  const std::string setting =
      Trim(ReadIniValue(files_.File("config.ini"), "Update", "PackageWaitSeconds"));
  if (uint64_t value = 0; ParseWholeNumber(setting, value) && value > 0) {
    seconds = std::min<uint64_t>(value, 7 * 24 * 3600);
  }
  return std::chrono::seconds(seconds);
}

bool UpdatePage::UndoCutCommit() {
  const std::unique_ptr<InstallFolder> folder = OpenSystemFolder(files_.Path());
  // Nearly always nothing to do, and nothing is written then.
  if (!folder->Exists(kCommitJournal)) return true;
  const std::unique_ptr<InstallFolder::Hold> held = folder->HoldFiles();
  // A package still at work there undoes or finishes its own commit.
  if (!held) return true;
  std::string error;
  return RecoverCommit(*folder, error) != CommitRecovery::kUnresolved;
}

void UpdatePage::UndoCutUpdate() {
  if (!UndoCutCommit()) Tell(kNotRestored);
}

bool UpdatePage::ApplyPackage(const std::filesystem::path& program, const PackageDates& dates,
                              std::string& date) {
  RunGuard guard(running_);
  if (!guard.Acquired()) return false;
  try {
    return VerifyAndRunPackage(program, dates, date);
  } catch (const std::exception& e) {
    RemoveQuietly(program);
    Tell(e.what());  // a part of the system is missing
    return false;
  }
}

void UpdatePage::DownloadOK() {
  // The one line, with the date as shown, blanks and all.
  if (!ReplaceWholeFile(files_.File("xqmdata.txt"), edtServer + "\r\n")) {
    Tell("数据已经更新,但数据日期无法写入xqmdata.txt,下次查询时仍会提示下载这一日期的数据!");
  }
  btnQuery_3.enabled = false;
}

void UpdatePage::btnUpgradeClick() {
  if (open_upgrade_) open_upgrade_();
}

void UpdatePage::wzTimerTimer() {
  BlinkOn = !BlinkOn;
}

void UpdatePage::Publish(NameDirectory& d) {
  d.AddOperation(Name + ".btnQuery_1Click", [this] { btnQuery_1Click(); });
  d.AddOperation(Name + ".btnQuery_3Click", [this] { btnQuery_3Click(); });
  d.AddOperation(Name + ".DownloadOK", [this] { DownloadOK(); });
  d.AddOperation(Name + ".wzTimerTimer", [this] { wzTimerTimer(); });
  d.AddOperation(Name + ".btnUpgradeClick", [this] { btnUpgradeClick(); });
  d.AddValue(Name + ".edtLocal", [this] { return edtLocal; });
  d.AddValue(Name + ".edtServer", [this] { return edtServer; });
  d.AddValue(Name + ".btnQuery_3.Enabled",
             [this] { return std::string(btnQuery_3.enabled ? "1" : "0"); });
  // Its operations run to their end before the next script line.
  d.AddWaiter(Name, [](double) { return std::string("nothing running"); });
  d.AddValue(Name + ".lab_1.Visible",
             [this] { return std::string(WaitingLabelVisible ? "1" : "0"); });
}

}  // namespace kestrin
