// The data-update page: compares the local data date with the data service's
// and downloads, verifies and starts the data package. Every operation runs
// on the user-interface thread; while one runs, the window handles its
// messages and no second one starts.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "data/ProgramFolder.h"
#include "models/Page.h"
#include "platform/UiHost.h"
#include "platform/UpdateServices.h"
#include "update/PackageCheck.h"
#include "update/ServiceAnswer.h"

namespace kestrin {

class UpdatePage : public Page {
 public:
  // `files`: the program folder, whose data the package replaces and where
  // the date is kept; `ui`: message boxes and the window's waiting
  // messages; `services`: the network, the signature check, the start of
  // the package.
  UpdatePage(ProgramFolder& files, UiHost& ui, UpdateServices& services);
  void Publish(NameDirectory& directory) override;

  UpdateServices& Services() { return services_; }
  ProgramFolder& Files() { return files_; }
  UiHost& Ui() { return ui_; }

  // Reads the local date and asks the data service for its date.
  void btnQuery_1Click();
  // Downloads the package, verifies it, starts it and waits for it; records
  // the new date only when it replaced the data.
  void btnQuery_3Click();
  // Records the date shown in edtServer as the local date ("xqmdata.txt" of
  // that one line) and disables btnQuery_3.
  void DownloadOK();
  // Blinks the waiting label.
  void wzTimerTimer();
  // Shows the automatic upgrade window (the shell connects where).
  void btnUpgradeClick();
  void ConnectUpgrade(std::function<void()> open_upgrade) {
    open_upgrade_ = std::move(open_upgrade);
  }

  // The whole raw answer of the date request; empty on failure. It returns
  // as soon as the answer holds the date.
  std::string GetServerDate();
  // The body of a GET of `path` from the data service, as long as the
  // package may be; kWhole only when it arrived whole.
  HttpGetResult HttpDownload(const std::string& path, std::string& body);
  // Fetches the package into `package`; kFailed also for an error page.
  HttpGetResult DownloadDataPackage(std::string& package);

  // Verifies the package file `program` (signature; its date by `dates`),
  // then starts it and waits for it. On any failure the user is told
  // (unless `quiet`), the file is deleted, and false is returned. `date`
  // gets the package's signed date.
  bool VerifyAndRunPackage(const std::filesystem::path& program, const PackageDates& dates,
                           std::string& date, bool quiet = false);
  // The differential package from the local data's date, for another
  // window (the upgrade window), with its rule for dates: false (nothing
  // said, every file as it was) when there is none, it cannot be used, or
  // an operation of this page runs. `date` gets the package's signed date.
  bool ApplyDifferential(const PackageDates& dates, std::string& date);
  // The same for a package another window downloaded: refused (false, no
  // message) while an operation of this page runs.
  bool ApplyPackage(const std::filesystem::path& program, const PackageDates& dates,
                    std::string& date);

  // The data service from "config.ini" ([Service] Host=host[:port]);
  // nullopt when the setting is not a usable address.
  std::optional<ServiceAddress> ServiceHost() const;
  // The largest package taken: "config.ini" [Update] MaxPackageMB (1024 when
  // not set), and never more than the program folder's free space less
  // 64 MB; the bytes of `reused` (a part downloaded before) count as free.
  uint64_t PackageSizeLimit(const std::filesystem::path& reused = {}) const;
  // The local data date: the trimmed first line of "xqmdata.txt"; nullopt
  // when the file is missing or empty.
  std::optional<std::string> LocalDate() const;
  // How long a started package is waited for before it is ended:
  // "config.ini" [Update] PackageWaitSeconds (600 when not set).
  std::chrono::seconds PackageWaitLimit() const;
  // What the client does at its start: a data update whose package was
  // cut off while it replaced the data files (the client or the machine
  // ended) is undone, so the data files are all the old ones again. Says
  // so when the files cannot be put back.
  void UndoCutUpdate();

  ButtonModel btnQuery_1{"第一步：查询最新数据"};
  ButtonModel btnQuery_3{"第三步：下载更新数据", false};
  ButtonModel btnUpgrade{"自动升级"};
  std::string edtLocal;              // the local data date
  std::string edtServer;             // the service's data date, as found
  bool WaitingLabelVisible = false;  // lab_1
  bool wzTimerEnabled = false;
  bool BlinkOn = false;  // lab_1 red when set, black when clear

  // Whether an operation of this page runs (a download, a started package).
  bool Busy() const { return running_; }

 private:
  void StopWaiting();
  void DownloadAndApply();
  // The differential package from the local data's date, if the service
  // has one: downloaded, verified and run as the full package is. False,
  // with every file as it was and nothing said, when there is none or it
  // cannot be used (the full package is fetched then).
  bool TryDifferential(const PackageDates& dates, std::string& date);
  // Writes a downloaded package as "xqmdata.exe" (through "xqmdata.bin").
  bool SavePackage(const std::string& package);
  void Tell(std::string_view text);
  // Undoes a commit cut off in the program folder (a package ended from
  // outside); false when the files cannot be put back.
  bool UndoCutCommit();
  // Lets the window handle its waiting messages; false once the user has
  // closed the client, which ends what waits.
  bool KeepGoing();

  ProgramFolder& files_;
  UiHost& ui_;
  UpdateServices& services_;
  std::function<void()> open_upgrade_;
  bool running_ = false;
};

// Whether a downloaded answer is an error page rather than a package: its
// text before the first NUL byte holds "body", "html", "title" or "head".
bool LooksLikeErrorPage(std::string_view answer);

}  // namespace kestrin
