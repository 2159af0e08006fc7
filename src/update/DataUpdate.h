// One data update, whichever window asks for it: the data service's address
// and the package's size limit from "config.ini", the local data date, the
// day's differential package first and the whole package after it, the
// package's check, its run (bounded in time, a cut-off commit undone) and
// the date it leaves. Every package comes down through one transport: the
// system's HTTP transfer, whose blocking calls run on a bounded call thread,
// read by the one body reader into a file as it arrives (the download
// worker resumes with it where a transfer stopped). The data-update page
// and the upgrade window are page models over it; one operation runs at a
// time for both.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "data/ProgramFolder.h"
#include "platform/UiHost.h"
#include "platform/UpdateServices.h"
#include "update/PackageCheck.h"
#include "update/ServiceAnswer.h"

namespace kestrin {

// How a package's download ended.
enum class DownloadResult {
  kWhole,      // it arrived whole and is "xqmdata.exe"
  kFailed,     // no connection, an answer other than 200, a broken or
               // stalled body, an error page
  kTooLarge,   // announced or sent more than the limit
  kCancelled,  // the user closed the client meanwhile
  kUnsaved,    // the program folder would not take it
};

class DataUpdate {
 public:
  // `files`: the program folder, whose data the package replaces and where
  // the date is kept; `ui`: message boxes and the window's waiting
  // messages; `services`: the network, the signature check, the start of
  // the package.
  DataUpdate(ProgramFolder& files, UiHost& ui, UpdateServices& services)
      : files_(files), ui_(ui), services_(services) {}
  DataUpdate(const DataUpdate&) = delete;
  DataUpdate& operator=(const DataUpdate&) = delete;

  ProgramFolder& Files() { return files_; }
  UiHost& Ui() { return ui_; }
  UpdateServices& Services() { return services_; }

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

  // Whether an operation runs (a query, a download, a started package);
  // the flag a page's operation holds while it runs.
  bool Busy() const { return running_; }
  bool& RunningFlag() { return running_; }

  // Tells the user, in the data update's message box.
  void Tell(std::string_view text);
  // Lets the window handle its waiting messages; false once the user has
  // closed the client, which ends what waits.
  bool KeepGoing();

  // The whole raw answer of the date request; empty on failure. It returns
  // as soon as the answer holds the date.
  std::string GetServerDate();
  // Downloads `path` from the data service as the package "xqmdata.exe":
  // written into "xqmdata.part" as it arrives, never held whole in memory,
  // at most the package size limit, then renamed through "xqmdata.bin".
  // Only a 200 answer whose body arrived whole (as many bytes as its
  // Content-Length, when it gives one) and is no error page is a package;
  // on any other end no part of it is left.
  DownloadResult DownloadPackage(const std::string& path);

  // The differential package from the local data's date, if the service
  // has one: downloaded, verified and run as the whole package is. False,
  // with every file as it was and nothing said, when there is none or it
  // cannot be used (the whole package is fetched then). `date` gets the
  // package's signed date.
  bool TryDifferential(const PackageDates& dates, std::string& date);
  // Verifies the package file `program` (signature; its date by `dates`),
  // then starts it and waits for it. On any failure the user is told
  // (unless `quiet`), the file is deleted, and false is returned. `date`
  // gets the package's signed date.
  bool VerifyAndRunPackage(const std::filesystem::path& program, const PackageDates& dates,
                           std::string& date, bool quiet = false);

  // The same two for a window that holds no operation of its own: refused
  // (false, nothing said) while an operation runs. A part of the system
  // that is missing is told by the whole package's way.
  bool ApplyDifferential(const PackageDates& dates, std::string& date);
  bool ApplyPackage(const std::filesystem::path& program, const PackageDates& dates,
                    std::string& date);

  // Records `shown` as the local date ("xqmdata.txt" of that one line,
  // blanks and all); false when it cannot be written.
  bool RecordDate(const std::string& shown);
  // A package another window started replaced the data with that of
  // `date`: whoever shows the dates is told (the data-update page, which
  // records it).
  void Updated(const std::string& date);
  void ConnectUpdated(std::function<void(const std::string& date)> updated) {
    updated_ = std::move(updated);
  }

  // What the client does at its start: a data update whose package was
  // cut off while it replaced the data files (the client or the machine
  // ended) is undone, so the data files are all the old ones again. Says
  // so when the files cannot be put back.
  void UndoCutUpdate();

 private:
  // Undoes a commit cut off in the program folder (a package ended from
  // outside); false when the files cannot be put back.
  bool UndoCutCommit();
  // The body of a GET of `path` written into `file` (see DownloadPackage).
  DownloadResult StreamInto(const std::string& path, const std::filesystem::path& file);

  ProgramFolder& files_;
  UiHost& ui_;
  UpdateServices& services_;
  std::function<void(const std::string&)> updated_;
  bool running_ = false;
};

// Whether a downloaded answer is an error page rather than a package: its
// text before the first NUL byte holds "body", "html", "title" or "head".
bool LooksLikeErrorPage(std::string_view answer);

// Deletes a file if it is there; a failure is no error.
void RemoveQuietly(const std::filesystem::path& file);

}  // namespace kestrin
