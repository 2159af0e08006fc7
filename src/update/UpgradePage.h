// The automatic upgrade window: downloads the data package with the
// resumable download worker, shows the progress in a log and a progress bar,
// pauses and resumes, and when the package is complete verifies and starts
// it through the one data update, which has the new date shown and recorded.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/ProgramFolder.h"
#include "models/Page.h"
#include "platform/PostQueue.h"
#include "platform/UiHost.h"

namespace kestrin {

class DataUpdate;
class UpgradeDownloader;

class UpgradePage : public Page {
 public:
  // `update`: the data update, whose program folder, user interface and
  // services this page shares, and which has the new date recorded.
  explicit UpgradePage(DataUpdate& update);
  ~UpgradePage() override;
  void Publish(NameDirectory& directory) override;

  // Deletes the resume state of an earlier run and makes the worker.
  void PrepareDownload();
  // Starts or resumes the download, or asks a running one to pause.
  // A new download first asks for the day's differential package; a
  // resumed one goes on with the whole package.
  void StartOrPauseDownload();
  // Releases the worker (a running transfer is asked to stop and released
  // when it reports back), empties the log and resets the progress bar.
  void ReleaseDownload();
  // Back to the data-update page (the shell connects where).
  void GoBack();
  void ConnectBack(std::function<void()> back) { back_ = std::move(back); }
  // The worker's reports.
  void DownloadPaused();
  void DownloadFinished();

  // What the worker's thread posted for this page: the window runs it as
  // its wake-up message arrives; headless hosts wait for it.
  PostQueue& Posted() { return posted_; }
  // Waits until no transfer runs and its reports have been handled, for at
  // most `seconds`. False when the time ran out.
  bool WaitIdle(double seconds);
  // Whether a transfer has been started and has not yet reported back.
  bool Running() const { return running_; }
  bool HasWorker() const { return worker_ != nullptr; }
  ProgramFolder& Files();
  UiHost& Ui();

  ProgressModel downloadProc;
  LogListModel lstDownloadLog;
  ButtonModel DownloadButton{"自动升级"};
  ButtonModel ReleaseButton{"释放线程"};
  ButtonModel BackButton{"返回"};
  std::string downloadEXE;   // "upd", "thd" or "othe"
  std::string downloadName;  // the file being fetched
  bool ButtonGroupVisible = true;

  // The log holds at most this many lines.
  static constexpr size_t kLogLines = 100;
  void AddLogLine(std::string line);

 private:
  // The day's difference, applied as the data-update page applies it; false
  // when there is none or it cannot be used.
  bool ApplyDifferential();
  // What a package that replaced the data leaves: the log line, the date
  // shown and recorded.
  void Updated(const std::string& date);
  friend class UpgradeDownloader;
  void ReleaseWorker();

  DataUpdate& update_;
  PostQueue posted_;
  std::unique_ptr<UpgradeDownloader> worker_;
  bool running_ = false;
  bool release_when_back_ = false;
  std::function<void()> back_;
};

}  // namespace kestrin
