#include "update/UpgradePage.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <system_error>

#include "data/ProgramFolder.h"
#include "data/TextUtil.h"
#include "platform/IniFile.h"
#include "platform/UiHost.h"
#include "update/DataUpdate.h"
#include "update/DownloadWorker.h"

namespace kestrin {

namespace {

constexpr const char* kStateSection = "DownLoad";

std::filesystem::path StateFile(const ProgramFolder& files) {
  return files.File("download.ini");
}

}  // namespace

// The worker's hooks for the upgrade window: the resume position in
// "download.ini", progress and state changes posted to the window. Each
// hook holds the worker's lock for its whole body. The worker, and with it
// its thread, goes first when this goes.
class UpgradeDownloader : public DownloadHooks {
 public:
  UpgradeDownloader(UpgradePage& owner, UpdateServices& services)
      : owner_(owner), worker_(services, *this) {}

  DownloadWorker& Worker() { return worker_; }

  // The address of this transfer, kept with a saved position: a position is
  // resumed only for the same address and size.
  std::string url;

  bool PrepareRange(uint64_t& start, uint64_t& end, uint64_t size) override {
    std::lock_guard lock(mutex_);
    size_ = size;
    const std::string line =
        "文件大小 [" + std::to_string(start) + " - " + std::to_string(end) + "]";
    uint64_t last = 0, saved_size = 0;
    const std::filesystem::path state = StateFile(owner_.Files());
    if (ParseWholeNumber(ReadIniValue(state, kStateSection, "lastByte"), last) && last > 0 &&
        ReadIniValue(state, kStateSection, "url") == url &&
        ParseWholeNumber(ReadIniValue(state, kStateSection, "size"), saved_size) &&
        saved_size == size && last < size) {
      start = last;
      end = 0;
    }
    Post([size, line](UpgradePage& page) {
      page.downloadProc = {0, size, 0};
      page.AddLogLine(line);
    });
    return true;
  }

  bool TransferProgress(uint64_t position) override {
    std::lock_guard lock(mutex_);
    latest_ = position;
    // One update waits at a time; it shows the newest position when it runs.
    if (!progress_waiting_.exchange(true)) {
      Post([this](UpgradePage& page) {
        progress_waiting_ = false;
        const uint64_t at = latest_;
        page.downloadProc.position = at;
        page.AddLogLine("正在下载... [" + std::to_string(at) + "]");
      });
    }
    return true;
  }

  void TransferStopped(uint64_t position) override {
    std::lock_guard lock(mutex_);
    if (position != 0) {
      const std::filesystem::path state = StateFile(owner_.Files());
      WriteIniValue(state, kStateSection, "filename", worker_.Target().string());
      WriteIniValue(state, kStateSection, "lastByte", std::to_string(position));
      WriteIniValue(state, kStateSection, "url", url);
      WriteIniValue(state, kStateSection, "size", std::to_string(size_));
    }
    Post([position](UpgradePage& page) {
      page.AddLogLine("暂停下载... [" + std::to_string(position) + "]");
      page.DownloadPaused();
    });
  }

  void TransferDone(uint64_t position) override {
    std::lock_guard lock(mutex_);
    Post([position](UpgradePage& page) {
      page.downloadProc.position = position;
      page.AddLogLine("共下载 [" + std::to_string(position) + "]");
      page.DownloadPaused();
    });
    EraseIniSection(StateFile(owner_.Files()), kStateSection);
    if (position > 0) {
      Post([](UpgradePage& page) { page.DownloadFinished(); });
    } else {
      Post([](UpgradePage& page) {
        page.Ui().ShowMessage("提示", "请不要关闭,下载升级中...", MessageButtons::kOk);
      });
    }
  }

  void TransferRefused(const std::string& reason) override {
    std::lock_guard lock(mutex_);
    Post([reason](UpgradePage& page) {
      page.AddLogLine(reason);
      page.Ui().ShowMessage("提示信息", reason, MessageButtons::kOk);
    });
  }

 private:
  template <class Task>
  void Post(Task task) {
    UpgradePage* owner = &owner_;
    owner_.Posted().Post([owner, task] { task(*owner); });
  }

  UpgradePage& owner_;
  std::mutex mutex_;
  uint64_t size_ = 0;
  std::atomic<uint64_t> latest_{0};
  std::atomic<bool> progress_waiting_{false};
  DownloadWorker worker_;  // last: its thread ends before the rest goes
};

UpgradePage::UpgradePage(DataUpdate& update) : Page("frmXiaZaiExec", "更新数据"), update_(update) {
  PrepareDownload();
}

UpgradePage::~UpgradePage() {
  worker_.reset();  // ends a running transfer at once and waits for its thread
  posted_.Clear();
}

ProgramFolder& UpgradePage::Files() {
  return update_.Files();
}

UiHost& UpgradePage::Ui() {
  return update_.Ui();
}

void UpgradePage::PrepareDownload() {
  std::error_code ignored;
  std::filesystem::remove(StateFile(Files()), ignored);
  running_ = false;
  worker_ = std::make_unique<UpgradeDownloader>(*this, update_.Services());
}

void UpgradePage::AddLogLine(std::string line) {
  if (lstDownloadLog.lines.size() >= kLogLines) {
    lstDownloadLog.lines.erase(lstDownloadLog.lines.begin(),
                               lstDownloadLog.lines.end() - (kLogLines - 1));
  }
  lstDownloadLog.lines.push_back(std::move(line));
  lstDownloadLog.selected = static_cast<int>(lstDownloadLog.lines.size()) - 1;
}

void UpgradePage::StartOrPauseDownload() {
  if (!DownloadButton.enabled || update_.Busy()) return;
  const std::optional<ServiceAddress> address = update_.ServiceHost();
  const std::string path = "/update/xqmdata.exe";
  downloadName = path.substr(path.rfind('/') + 1);
  if (running_) {
    worker_->Worker().RequestStop();
    DownloadButton.caption = "等待暂停";
    DownloadButton.enabled = false;
  } else if (DownloadButton.caption == "自动升级" && ApplyDifferential()) {
    return;  // the day's difference did it: no whole package to fetch
  } else {
    downloadEXE = "othe";  // neither an upgrade ("upd") nor a third party's ("thd")
    // A released worker is made anew.
    if (!worker_) worker_ = std::make_unique<UpgradeDownloader>(*this, update_.Services());
    worker_->Worker().Join();  // the last transfer has reported back; its thread ends
    // A saved position is resumed only for the same address.
    worker_->url = "http://" + (address ? address->HostHeader() : std::string()) + path;
    worker_->Worker().StartTransfer(address ? address->host : std::string(),
                                    address ? address->port : 80, path, update_.Files().Path(),
                                    update_.PackageSizeLimit(update_.Files().File(downloadName)));
    DownloadButton.caption = "下载中...";
  }
  running_ = !running_;
}

void UpgradePage::ReleaseDownload() {
  if (worker_ && running_) {
    worker_->Worker().RequestStop();
    release_when_back_ = true;
  } else {
    ReleaseWorker();
  }
  lstDownloadLog = {};
  downloadProc.position = 0;
}

void UpgradePage::GoBack() {
  if (back_) back_();
}

void UpgradePage::ReleaseWorker() {
  worker_.reset();
  release_when_back_ = false;
}

void UpgradePage::DownloadPaused() {
  DownloadButton.caption = "继续下载";
  DownloadButton.enabled = true;
  running_ = false;
  if (release_when_back_) ReleaseWorker();
}

bool UpgradePage::ApplyDifferential() {
  std::string date;
  if (!update_.ApplyDifferential(PackageDates{std::nullopt, update_.LocalDate()}, date)) {
    return false;
  }
  AddLogLine("数据下载完毕");
  Updated(date);
  return true;
}

void UpgradePage::Updated(const std::string& date) {
  AddLogLine("数据更新完毕");
  update_.Updated(date);
}

void UpgradePage::DownloadFinished() {
  DownloadButton.enabled = true;
  running_ = false;
  AddLogLine("数据下载完毕");
  DownloadButton.caption = "自动升级";
  // The package is started as the data update starts every package; the
  // date is recorded only when it replaced the data. Any package dated after the
  // local data will do (the service may have moved on since the query); one
  // that is not is a rollback.
  std::string date;
  if (!update_.ApplyPackage(update_.Files().File("xqmdata.exe"),
                            PackageDates{std::nullopt, update_.LocalDate()}, date)) {
    AddLogLine("数据未更新");
    return;
  }
  Updated(date);
}

bool UpgradePage::WaitIdle(double seconds) {
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(seconds));
  for (;;) {
    posted_.RunPending();
    if (!running_ && !(worker_ && worker_->Worker().Running())) {
      posted_.RunPending();
      return true;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return false;
    posted_.WaitAndRun(
        std::min(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now),
                 std::chrono::milliseconds(100)));
  }
}

void UpgradePage::Publish(NameDirectory& d) {
  d.AddOperation(Name + ".FormCreate", [this] { PrepareDownload(); });
  d.AddOperation(Name + ".btnDownloadClick", [this] { StartOrPauseDownload(); });
  d.AddOperation(Name + ".btnFreeClick", [this] { ReleaseDownload(); });
  d.AddOperation(Name + ".btnBackClick", [this] { GoBack(); });
  d.AddValue(Name + ".btnDownload", [this] { return DownloadButton.caption; });
  d.AddValue(Name + ".btnDownload.Enabled",
             [this] { return std::string(DownloadButton.enabled ? "1" : "0"); });
  d.AddValue(Name + ".downloadEXE", [this] { return downloadEXE; });
  d.AddValue(Name + ".downloadName", [this] { return downloadName; });
  d.AddValue(Name + ".downloadProc", [this] {
    return std::to_string(downloadProc.position) + "/" + std::to_string(downloadProc.max);
  });
  d.AddValue(Name + ".lstDownloadLog", [this] {
    return lstDownloadLog.lines.empty() ? std::string() : lstDownloadLog.lines.back();
  });
  d.AddWaiter(Name, [this](double seconds) {
    return WaitIdle(seconds) ? std::string("transfer finished") : std::string("time out");
  });
}

}  // namespace kestrin
