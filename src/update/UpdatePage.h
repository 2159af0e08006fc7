// The data-update page: compares the local data date with the data service's
// and downloads, verifies and starts the data package, through the one data
// update it shares with the upgrade window. Every operation runs on the
// user-interface thread; while one runs, the window handles its messages
// and no second one starts.
#pragma once

#include <functional>
#include <string>

#include "models/Page.h"
#include "update/DataUpdate.h"

namespace kestrin {

class UpdatePage : public Page {
 public:
  // `update`: the data update this page shows; a package another window
  // starts through it has its date shown and recorded here.
  explicit UpdatePage(DataUpdate& update);
  void Publish(NameDirectory& directory) override;

  DataUpdate& Update() { return update_; }
  // Whether an operation of the data update runs (this page's or the
  // upgrade window's).
  bool Busy() const { return update_.Busy(); }

  // Reads the local date and asks the data service for its date.
  void QueryDates();
  // Downloads the package, verifies it, starts it and waits for it; records
  // the new date only when it replaced the data.
  void DownloadUpdate();
  // Records the date shown in edtServer as the local date ("xqmdata.txt" of
  // that one line) and disables DownloadButton.
  void RecordServerDate();
  // Blinks the waiting label.
  void BlinkWaitingLabel();
  // Shows the automatic upgrade window (the shell connects where).
  void OpenUpgrade();
  void ConnectUpgrade(std::function<void()> open_upgrade) {
    open_upgrade_ = std::move(open_upgrade);
  }

  ButtonModel QueryButton{"第一步：查询最新数据"};
  ButtonModel DownloadButton{"第三步：下载更新数据", false};
  ButtonModel UpgradeButton{"自动升级"};
  std::string edtLocal;              // the local data date
  std::string edtServer;             // the service's data date, as found
  bool WaitingLabelVisible = false;  // lab_1
  bool wzTimerEnabled = false;
  bool BlinkOn = false;  // lab_1 red when set, black when clear

 private:
  void StopWaiting();
  void DownloadAndApply();
  // A package started elsewhere replaced the data with that of `date`.
  void Updated(const std::string& date);

  DataUpdate& update_;
  std::function<void()> open_upgrade_;
};

}  // namespace kestrin
