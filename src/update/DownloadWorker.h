// Fetches one file over HTTP on a thread of its own, straight into a file
// of a folder: it learns the size with HEAD, asks for the rest of a stopped
// transfer with a Range request, writes each block in place into the file
// mapped at its full size, and can be asked to stop between two blocks.
//
// The hooks run on the transfer's thread, in this order: PrepareRange once,
// TransferProgress after each block, then exactly one of TransferDone (the
// whole file arrived) or TransferStopped (a stop, a stall or an early end of
// the body: the position reached; a failure: 0).
//
// The worker owns its thread: whoever holds the hooks holds the worker too,
// declared after what the hooks use, so that the thread has ended before
// any of it goes.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "platform/UpdateServices.h"

namespace kestrin {

class DownloadHooks {
 public:
  virtual ~DownloadHooks() = default;
  // `start` and `end` come in as 0 and the size; a resume sets start (and
  // end 0). False: no transfer.
  virtual bool PrepareRange(uint64_t& start, uint64_t& end, uint64_t size) = 0;
  // False ends the transfer after this block.
  virtual bool TransferProgress(uint64_t position) = 0;
  virtual void TransferDone(uint64_t position) = 0;
  virtual void TransferStopped(uint64_t position) = 0;
  // Why the transfer cannot take place, for the user (GBK): a size over the
  // limit, a part of the system missing. TransferStopped(0) follows.
  virtual void TransferRefused(const std::string& reason) { (void)reason; }
};

class DownloadWorker {
 public:
  DownloadWorker(UpdateServices& services, DownloadHooks& hooks)
      : services_(services), hooks_(hooks) {}
  // Ends a running transfer at once (Abort).
  ~DownloadWorker();
  DownloadWorker(const DownloadWorker&) = delete;
  DownloadWorker& operator=(const DownloadWorker&) = delete;

  // Starts a transfer of http://host:port/path into `folder` (the file is
  // named after the path's last part) on a new thread; a file announced
  // larger than `max_size` is refused before anything is written. False
  // while the previous transfer's thread still runs.
  bool StartTransfer(const std::string& host, uint16_t port, const std::string& path,
                     const std::filesystem::path& folder, uint64_t max_size);
  // Asks the running transfer to stop after the block it is reading.
  void RequestStop() { stop_ = true; }
  // Ends the running transfer at once: the call it waits in is cancelled,
  // and it ends as after a stop, at the position reached. Returns when its
  // thread has ended.
  void Abort();
  // Whether a transfer's thread runs.
  bool Running() const { return running_; }
  // Waits for the transfer's thread to end (the hooks may have posted
  // work that is still to run).
  void Join();

  // Only one transfer at a time: what the hooks of the running one may read.
  const std::string& Path() const { return path_; }
  const std::filesystem::path& Target() const { return target_; }

  // The body is read in blocks of this size.
  static constexpr size_t kBlock = 4096;

 private:
  void ThreadBody();
  // The transfer itself, ending in its closing hook.
  void Transfer();
  // Makes `http` the transfer that Abort cancels (null: none).
  void Track(HttpTransfer* http);

  UpdateServices& services_;
  DownloadHooks& hooks_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> running_{false};
  std::mutex tracked_mutex_;
  HttpTransfer* tracked_ = nullptr;
  bool aborting_ = false;
  std::string host_, path_;
  uint16_t port_ = 80;
  uint64_t max_size_ = 0;
  std::filesystem::path folder_, target_;
};

}  // namespace kestrin
