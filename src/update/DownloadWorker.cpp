#include "update/DownloadWorker.h"

#include <cstring>
#include <exception>

#include "platform/MappedFile.h"
#include "update/BodyReader.h"
#include "update/PackageCheck.h"

namespace kestrin {

DownloadWorker::~DownloadWorker() {
  Abort();
}

void DownloadWorker::Join() {
  if (thread_.joinable()) thread_.join();
}

void DownloadWorker::Abort() {
  stop_ = true;
  {
    std::lock_guard lock(tracked_mutex_);
    aborting_ = true;
    if (tracked_) tracked_->Cancel();
  }
  Join();
  std::lock_guard lock(tracked_mutex_);
  aborting_ = false;
}

void DownloadWorker::Track(HttpTransfer* http) {
  std::lock_guard lock(tracked_mutex_);
  tracked_ = http;
  if (http && aborting_) http->Cancel();
}

bool DownloadWorker::StartTransfer(const std::string& host, uint16_t port, const std::string& path,
                                   const std::filesystem::path& folder, uint64_t max_size) {
  if (running_) return false;
  Join();  // the thread of the previous transfer has ended: let it go
  host_ = host;
  port_ = port;
  path_ = path;
  folder_ = folder;
  max_size_ = max_size;
  // Cleared here, not on the new thread: a stop asked for at once is kept.
  stop_ = false;
  running_ = true;
  thread_ = std::thread([this] { ThreadBody(); });
  return true;
}

void DownloadWorker::ThreadBody() {
  try {
    Transfer();
  } catch (const std::exception& e) {
    // A part of the system is missing (or memory ran out): a failure.
    Track(nullptr);
    hooks_.TransferRefused(e.what());
    hooks_.TransferStopped(0);
  }
  running_ = false;
}

void DownloadWorker::Transfer() {
  const std::unique_ptr<HttpTransfer> http = services_.OpenTransfer(host_, port_, {});
  if (!http) return hooks_.TransferStopped(0);
  Track(http.get());
  struct Untrack {
    DownloadWorker& worker;
    ~Untrack() { worker.Track(nullptr); }
  } untrack{*this};

  const uint64_t size = http->HeadContentLength(path_);
  if (size == 0) return hooks_.TransferStopped(0);
  if (size > max_size_) {
    hooks_.TransferRefused(kPackageTooLarge);
    return hooks_.TransferStopped(0);
  }
  uint64_t start = 0, end = size;
  if (!hooks_.PrepareRange(start, end, size)) return hooks_.TransferStopped(0);
  if (start >= size) start = 0;  // nothing left to resume: from the beginning
  int status = 0;
  if (!http->SendGet(path_, start, status)) return hooks_.TransferStopped(0);
  if (status == 200) {
    start = 0;  // the whole file came, not the rest: written over in place
  } else if (status != 206 || start == 0) {
    return hooks_.TransferStopped(0);
  }
  const size_t slash = path_.rfind('/');
  target_ = folder_ / path_.substr(slash == std::string::npos ? 0 : slash + 1);
  MappedFile file;
  if (!file.Open(target_, size)) return hooks_.TransferStopped(0);

  uint64_t position = start;
  const BodyEnd ended = ReadBody(
      *http, position, size, kBlock,
      [&file](uint64_t at, const char* bytes, size_t count) {
        std::memcpy(file.data() + at, bytes, count);
        return true;
      },
      [this](uint64_t at) { return hooks_.TransferProgress(at) && !stop_; });
  // A stall, or an end asked for (which cancels the read it waits in), is a
  // stop where the transfer was: the next start resumes there. A broken
  // connection, or more than the announced size, is a failure.
  const bool failed = ended == BodyEnd::kOverLimit || ended == BodyEnd::kUnwritten ||
                      (ended == BodyEnd::kBroken && !stop_);
  file.Close();
  if (failed) return hooks_.TransferStopped(0);
  // A body that ended before the size is a stop where it ended, as a stop
  // on request is: the next start resumes there.
  if (position < size) return hooks_.TransferStopped(position);
  hooks_.TransferDone(position);
}

}  // namespace kestrin
