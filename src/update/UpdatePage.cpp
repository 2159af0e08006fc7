#include "update/UpdatePage.h"

#include <chrono>
#include <fstream>
#include <system_error>

#include "data/FileBytes.h"
#include "data/ProgramFolder.h"
#include "data/TextUtil.h"
#include "platform/IniFile.h"
#include "platform/UiHost.h"
#include "update/PackageCheck.h"

namespace kestrin {

namespace {

constexpr int kDateTimeoutMs = 2000;
constexpr const char* kCaption = "提示信息";
constexpr const char* kDefaultHost = "data.lumaro.cn";

void Tell(const char* text) {
  Ui().ShowMessage(kCaption, text, MessageButtons::kOk);
}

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

UpdatePage::UpdatePage() : Page("frmXiaZai", "数据下载"), services_(&SystemUpdateServices()) {}

std::optional<ServiceAddress> UpdatePage::ServiceHost() const {
  return ParseServiceAddress(
      ReadIniValue(ProgramFile("config.ini"), "Service", "Host", kDefaultHost));
}

void UpdatePage::btnQuery_1Click() {
  if (running_) return;
  std::ifstream local(ProgramFile("xqmdata.txt"), std::ios::binary);
  std::string line;
  if (local && std::getline(local, line)) edtLocal = Trim(line);

  const std::string answer = GetServerDate();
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
  return services_->TcpExchange(
      address->host, address->port, request, kDateTimeoutMs,
      [](std::string_view answer) { return FindServiceDate(answer).has_value(); });
}

bool UpdatePage::HttpDownload(const std::string& path, std::string& body) {
  const std::optional<ServiceAddress> address = ServiceHost();
  if (!address) return false;
  // The window handles its messages a few times a second meanwhile.
  auto last = std::chrono::steady_clock::now();
  return services_->HttpGet(address->host, address->port, path, body, [&last] {
    const auto now = std::chrono::steady_clock::now();
    if (now - last < std::chrono::milliseconds(50)) return;
    last = now;
    ProcessMessages();
  });
}

bool UpdatePage::DownloadDataPackage(std::string& package) {
  if (!HttpDownload("/update/xqmdata.bin", package)) return false;
  return !LooksLikeErrorPage(package);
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
  const std::filesystem::path bin = ProgramFile("xqmdata.bin");
  const std::filesystem::path exe = ProgramFile("xqmdata.exe");
  RemoveQuietly(exe);
  WaitingLabelVisible = true;
  wzTimerEnabled = true;
  RefreshNow();

  std::string package;
  if (!DownloadDataPackage(package)) {
    StopWaiting();
    Tell("数据包下载失败,请检查网络后再试!");
    return;
  }
  RemoveQuietly(bin);
  ProcessMessages();
  const bool written = ReplaceWholeFile(bin, package);
  ProcessMessages();
  std::error_code error;
  if (written) std::filesystem::rename(bin, exe, error);
  if (!written || error) {
    RemoveQuietly(bin);
    StopWaiting();
    Tell("数据包无法保存到程序目录,未进行数据更新!");
    return;
  }
  std::string date;
  if (!VerifyAndRunPackage(exe, edtServer, date)) {
    StopWaiting();
    return;
  }
  Tell("数据包下载完毕,并且已完成数据更新,请查阅!");
  StopWaiting();
  DownloadOK();
}

bool UpdatePage::VerifyAndRunPackage(const std::filesystem::path& program,
                                     const std::optional<std::string>& expected_date,
                                     std::string& date) {
  std::string bytes;
  if (!ReadWholeFile(program, bytes)) {
    RemoveQuietly(program);
    Tell("数据包无法读取,未进行数据更新!");
    return false;
  }
  const std::string key = ReadIniValue(ProgramFile("config.ini"), "Service", "PublicKey");
  const PackageCheckResult check = CheckPackage(bytes, key, expected_date, *services_);
  if (check.verdict != PackageVerdict::kGood) {
    RemoveQuietly(program);
    Tell(check.verdict == PackageVerdict::kOtherDate
             ? "数据包的日期与服务器数据日期不符,已删除,未进行数据更新!"
             : "数据包校验失败,已删除,未进行数据更新!");
    return false;
  }
  date = check.date;
  const std::optional<uint32_t> code = services_->RunHidden(program, [] { ProcessMessages(); });
  if (!code) {
    RemoveQuietly(program);
    Tell("数据包无法启动,未进行数据更新!");
    return false;
  }
  if (*code != 0) {
    RemoveQuietly(program);
    Tell("数据包未能完成数据更新,原有数据保持不变,请稍后再试!");
    return false;
  }
  return true;
}

bool UpdatePage::ApplyPackage(const std::filesystem::path& program,
                              const std::optional<std::string>& expected_date, std::string& date) {
  RunGuard guard(running_);
  if (!guard.Acquired()) return false;
  return VerifyAndRunPackage(program, expected_date, date);
}

void UpdatePage::DownloadOK() {
  // The one line, with the date as shown, blanks and all.
  ReplaceWholeFile(ProgramFile("xqmdata.txt"), edtServer + "\r\n");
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
