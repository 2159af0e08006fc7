#include "update/DataUpdate.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <system_error>

#include "data/FileLayout.h"
#include "data/TextUtil.h"
#include "models/Page.h"
#include "package/CommitJournal.h"
#include "package/DataPackage.h"
#include "package/PackageInstall.h"
#include "platform/FileBytes.h"
#include "platform/IniFile.h"
#include "update/BodyReader.h"

namespace kestrin {

namespace {

constexpr const char* kCaption = "提示信息";
constexpr const char* kDefaultHost = "data.lumaro.cn";
constexpr uint64_t kDefaultMaxPackageMB = 1024;
constexpr uint64_t kDefaultPackageWaitSeconds = 600;
constexpr const char* kNotRestored =
    "数据文件未能恢复到更新前的状态,请关闭其他使用数据文件的程序后重新启动本软件!";
// A package is read in pieces of this size, as the data update always has.
constexpr size_t kDownloadPiece = 10241;
// Left free on the program folder's disk after the largest package.
constexpr uint64_t kReserveBytes = uint64_t{64} << 20;

// The error-page rule over a body that arrives in pieces: whether its text
// before the first NUL byte holds "body", "html", "title" or "head".
class ErrorPageScan {
 public:
  void Take(std::string_view bytes) {
    if (decided_) return;
    if (const size_t nul = bytes.find('\0'); nul != std::string_view::npos) {
      bytes = bytes.substr(0, nul);
      decided_ = true;
    }
    // A word may lie across two pieces: the end of the text before is kept.
    std::string text = tail_;
    text.append(bytes);
    for (std::string_view word : {"body", "html", "title", "head"}) {
      if (text.find(word) != std::string::npos) found_ = decided_ = true;
    }
    tail_ = text.substr(text.size() - std::min<size_t>(text.size(), kLongestWord - 1));
  }
  bool Found() const { return found_; }

 private:
  static constexpr size_t kLongestWord = 5;
  std::string tail_;
  bool decided_ = false;
  bool found_ = false;
};

}  // namespace

void RemoveQuietly(const std::filesystem::path& file) {
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
}

bool LooksLikeErrorPage(std::string_view answer) {
  ErrorPageScan scan;
  scan.Take(answer);
  return scan.Found();
}

void DataUpdate::Tell(std::string_view text) {
  ui_.ShowMessage(kCaption, text, MessageButtons::kOk);
}

bool DataUpdate::KeepGoing() {
  ui_.ProcessMessages();
  return !ui_.Quitting();
}

std::optional<ServiceAddress> DataUpdate::ServiceHost() const {
  return ParseServiceAddress(
      ReadIniValue(files_.File("config.ini"), "Service", "Host", kDefaultHost));
}

uint64_t DataUpdate::PackageSizeLimit(const std::filesystem::path& reused) const {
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

std::optional<std::string> DataUpdate::LocalDate() const {
  std::ifstream local(files_.File(layout::kDateFileName), std::ios::binary);
  std::string line;
  if (local && std::getline(local, line)) return Trim(line);
  return std::nullopt;
}

std::string DataUpdate::GetServerDate() {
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

DownloadResult DataUpdate::StreamInto(const std::string& path, const std::filesystem::path& file) {
  const std::optional<ServiceAddress> address = ServiceHost();
  if (!address) return DownloadResult::kFailed;
  const uint64_t limit = PackageSizeLimit();
  // The window handles its messages whenever the transfer waits, and a user
  // who closes the client meanwhile ends it.
  const std::unique_ptr<HttpTransfer> http =
      services_.OpenTransfer(address->host, address->port, [this] { return KeepGoing(); });
  const auto failed = [this] {
    return ui_.Quitting() ? DownloadResult::kCancelled : DownloadResult::kFailed;
  };
  int status = 0;
  if (!http || !http->SendGet(path, 0, status)) return failed();
  if (status != 200) return DownloadResult::kFailed;
  const std::optional<uint64_t> length = http->ContentLength();
  if (length && *length > limit) return DownloadResult::kTooLarge;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return DownloadResult::kUnsaved;
  ErrorPageScan scan;
  uint64_t position = 0;
  const BodyEnd end =
      ReadBody(*http, position, limit, kDownloadPiece,
               [&](uint64_t, const char* bytes, size_t count) {
                 scan.Take(std::string_view(bytes, count));
                 return static_cast<bool>(out.write(bytes, static_cast<std::streamsize>(count)));
               },
               {});
  out.close();
  switch (end) {
    case BodyEnd::kEnded:
      if (!out) return DownloadResult::kUnsaved;
      // A connection that ends before the announced length is a broken
      // transfer, not a whole body.
      if (length && position != *length) return DownloadResult::kFailed;
      return scan.Found() ? DownloadResult::kFailed : DownloadResult::kWhole;
    case BodyEnd::kOverLimit:
      return DownloadResult::kTooLarge;
    case BodyEnd::kUnwritten:
      return DownloadResult::kUnsaved;
    default:
      return failed();
  }
}

DownloadResult DataUpdate::DownloadPackage(const std::string& path) {
  const std::filesystem::path part = files_.File("xqmdata.part");
  const std::filesystem::path bin = files_.File("xqmdata.bin");
  const std::filesystem::path exe = files_.File("xqmdata.exe");
  const DownloadResult result = StreamInto(path, part);
  if (result != DownloadResult::kWhole) {
    RemoveQuietly(part);
    return result;
  }
  RemoveQuietly(bin);
  ui_.ProcessMessages();
  std::error_code error;
  std::filesystem::rename(part, bin, error);
  if (!error) std::filesystem::rename(bin, exe, error);
  ui_.ProcessMessages();
  if (error) {
    RemoveQuietly(part);
    RemoveQuietly(bin);
    return DownloadResult::kUnsaved;
  }
  return DownloadResult::kWhole;
}

bool DataUpdate::TryDifferential(const PackageDates& dates, std::string& date) {
  // The date of the data the user has, as "xqmdata.txt" gives it now.
  const std::string local = LocalDate().value_or("");
  if (!IsPathSafeDate(local)) return false;
  if (DownloadPackage("/update/diff/" + local + ".bin") != DownloadResult::kWhole) return false;
  return VerifyAndRunPackage(files_.File("xqmdata.exe"), dates, date, true);
}

bool DataUpdate::ApplyDifferential(const PackageDates& dates, std::string& date) {
  RunGuard guard(running_);
  if (!guard.Acquired()) return false;
  try {
    return TryDifferential(dates, date);
  } catch (const std::exception&) {
    RemoveQuietly(files_.File("xqmdata.part"));
    RemoveQuietly(files_.File("xqmdata.exe"));
    return false;  // the whole package's way tells what is missing
  }
}

bool DataUpdate::VerifyAndRunPackage(const std::filesystem::path& program,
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

std::chrono::seconds DataUpdate::PackageWaitLimit() const {
  uint64_t seconds = kDefaultPackageWaitSeconds;
  const std::string setting =
      Trim(ReadIniValue(files_.File("config.ini"), "Update", "PackageWaitSeconds"));
  if (uint64_t value = 0; ParseWholeNumber(setting, value) && value > 0) {
    seconds = std::min<uint64_t>(value, 7 * 24 * 3600);
  }
  return std::chrono::seconds(seconds);
}

bool DataUpdate::UndoCutCommit() {
  const std::unique_ptr<InstallFolder> folder = OpenSystemFolder(files_.Path());
  // Nearly always nothing to do, and nothing is written then.
  if (!folder->Exists(kCommitJournal)) return true;
  const std::unique_ptr<InstallFolder::Hold> held = folder->HoldFiles();
  // A package still at work there undoes or finishes its own commit.
  if (!held) return true;
  std::string error;
  return RecoverCommit(*folder, error) != CommitRecovery::kUnresolved;
}

void DataUpdate::UndoCutUpdate() {
  if (!UndoCutCommit()) Tell(kNotRestored);
}

bool DataUpdate::ApplyPackage(const std::filesystem::path& program, const PackageDates& dates,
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

bool DataUpdate::RecordDate(const std::string& shown) {
  return ReplaceWholeFile(files_.File(layout::kDateFileName), shown + "\r\n");
}

void DataUpdate::Updated(const std::string& date) {
  if (updated_) updated_(date);
}

}  // namespace kestrin
