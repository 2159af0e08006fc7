#include "update/UpdatePage.h"

#include <exception>

#include "data/TextUtil.h"
#include "update/PackageCheck.h"

namespace kestrin {

UpdatePage::UpdatePage(DataUpdate& update) : Page("frmXiaZai", "数据下载"), update_(update) {
  update_.ConnectUpdated([this](const std::string& date) { Updated(date); });
}

void UpdatePage::QueryDates() {
  // The window handles its messages while the service answers: no second
  // operation starts meanwhile.
  RunGuard guard(update_.RunningFlag());
  if (!guard.Acquired()) return;
  if (const std::optional<std::string> local = update_.LocalDate()) edtLocal = *local;

  std::string answer;
  try {
    answer = update_.GetServerDate();
  } catch (const std::exception& e) {
    update_.Tell(e.what());  // a part of the system is missing
    return;
  }
  if (update_.Ui().Quitting()) return;  // the user closed the client meanwhile
  const std::optional<std::string> date = FindServiceDate(answer);
  if (!date || IsBlank(*date)) {
    update_.Tell("网络繁忙,请5秒后再进行查询操作!");
    return;
  }
  edtServer = *date;
  DownloadButton.enabled = true;
}

void UpdatePage::StopWaiting() {
  wzTimerEnabled = false;
  WaitingLabelVisible = false;
  BlinkOn = false;
}

void UpdatePage::DownloadUpdate() {
  RunGuard guard(update_.RunningFlag());
  if (!guard.Acquired()) return;
  if (Trim(edtLocal) == Trim(edtServer)) {
    update_.Tell("本地数据与服务器数据日期相同,不需要下载更新!");
    DownloadButton.enabled = false;
    return;
  }
  try {
    DownloadAndApply();
  } catch (const std::exception& e) {
    // A part of the system is missing: nothing was started.
    RemoveQuietly(update_.Files().File("xqmdata.part"));
    RemoveQuietly(update_.Files().File("xqmdata.bin"));
    RemoveQuietly(update_.Files().File("xqmdata.exe"));
    StopWaiting();
    update_.Tell(e.what());
  }
}

void UpdatePage::DownloadAndApply() {
  const std::filesystem::path exe = update_.Files().File("xqmdata.exe");
  RemoveQuietly(exe);
  WaitingLabelVisible = true;
  wzTimerEnabled = true;
  update_.Ui().RefreshNow();

  // The day's difference first: a few hundred kilobytes instead of the
  // whole data.
  std::string date;
  if (update_.TryDifferential(PackageDates{edtServer, std::nullopt}, date)) {
    update_.Tell("数据包下载完毕,并且已完成数据更新,请查阅!");
    StopWaiting();
    RecordServerDate();
    return;
  }
  if (update_.Ui().Quitting()) {
    StopWaiting();
    return;
  }
  const DownloadResult download = update_.DownloadPackage("/update/xqmdata.bin");
  if (download != DownloadResult::kWhole) {
    StopWaiting();
    if (download == DownloadResult::kTooLarge) {
      update_.Tell(kPackageTooLarge);
    } else if (download == DownloadResult::kUnsaved) {
      update_.Tell("数据包无法保存到程序目录,未进行数据更新!");
    } else if (download != DownloadResult::kCancelled) {
      update_.Tell("数据包下载失败,请检查网络后再试!");
    }
    return;
  }
  if (!update_.VerifyAndRunPackage(exe, PackageDates{edtServer, std::nullopt}, date)) {
    StopWaiting();
    return;
  }
  update_.Tell("数据包下载完毕,并且已完成数据更新,请查阅!");
  StopWaiting();
  RecordServerDate();
}

void UpdatePage::RecordServerDate() {
  // The one line, with the date as shown, blanks and all.
  if (!update_.RecordDate(edtServer)) {
    update_.Tell(
        "数据已经更新,但数据日期无法写入xqmdata.txt,下次查询时仍会提示下载这一日期的数据!");
  }
  DownloadButton.enabled = false;
}

void UpdatePage::Updated(const std::string& date) {
  // The date shown stays as it is shown when it is the package's.
  if (Trim(edtServer) != Trim(date)) edtServer = date;
  RecordServerDate();
}

void UpdatePage::OpenUpgrade() {
  if (open_upgrade_) open_upgrade_();
}

void UpdatePage::BlinkWaitingLabel() {
  BlinkOn = !BlinkOn;
}

void UpdatePage::Publish(NameDirectory& d) {
  d.AddOperation(Name + ".btnQuery_1Click", [this] { QueryDates(); });
  d.AddOperation(Name + ".btnQuery_3Click", [this] { DownloadUpdate(); });
  d.AddOperation(Name + ".DownloadOK", [this] { RecordServerDate(); });
  d.AddOperation(Name + ".wzTimerTimer", [this] { BlinkWaitingLabel(); });
  d.AddOperation(Name + ".btnUpgradeClick", [this] { OpenUpgrade(); });
  d.AddValue(Name + ".edtLocal", [this] { return edtLocal; });
  d.AddValue(Name + ".edtServer", [this] { return edtServer; });
  d.AddValue(Name + ".btnQuery_3.Enabled",
             [this] { return std::string(DownloadButton.enabled ? "1" : "0"); });
  // Its operations run to their end before the next script line.
  d.AddWaiter(Name, [](double) { return std::string("nothing running"); });
  d.AddValue(Name + ".lab_1.Visible",
             [this] { return std::string(WaitingLabelVisible ? "1" : "0"); });
}

}  // namespace kestrin
