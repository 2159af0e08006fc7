#include "update/DownloadWorker.h"

#include <cstring>
#include <vector>

#include "platform/MappedFile.h"

namespace kestrin {

DownloadWorker::~DownloadWorker() {
  stop_ = true;
  Join();
}

void DownloadWorker::Join() {
  if (thread_.joinable()) thread_.join();
}

bool DownloadWorker::StartTransfer(const std::string& host, uint16_t port, const std::string& path,
                                   const std::filesystem::path& folder) {
  if (running_) return false;
  Join();  // the thread of the previous transfer has ended: let it go
  host_ = host;
  port_ = port;
  path_ = path;
  folder_ = folder;
  running_ = true;
  thread_ = std::thread([this] { ThreadBody(); });
  return true;
}

void DownloadWorker::ThreadBody() {
  stop_ = false;
  Transfer();
  running_ = false;
}

void DownloadWorker::Transfer() {
  const std::unique_ptr<HttpTransfer> http = services_.OpenTransfer(host_, port_);
  if (!http) return TransferStopped(0);
  const uint64_t size = http->HeadContentLength(path_);
  if (size == 0) return TransferStopped(0);
  uint64_t start = 0, end = size;
  if (!PrepareRange(start, end, size)) return TransferStopped(0);
  if (start >= size) start = 0;  // nothing left to resume: from the beginning
  int status = 0;
  if (!http->SendGet(path_, start, status)) return TransferStopped(0);
  if (status == 200) {
    start = 0;  // the whole file came, not the rest: written over in place
  } else if (status != 206 || start == 0) {
    return TransferStopped(0);
  }
  const size_t slash = path_.rfind('/');
  target_ = folder_ / path_.substr(slash == std::string::npos ? 0 : slash + 1);
  MappedFile file;
  if (!file.Open(target_, size)) return TransferStopped(0);

  uint64_t position = start;
  bool failed = false;
  std::vector<char> block(kBlock);
  for (;;) {
    std::memset(block.data(), 0, block.size());
    size_t got = 0;
    if (!http->Read(block.data(), block.size(), got)) {
      failed = true;
      break;
    }
    if (got == 0) break;
    if (got > size - position) {
      // More than the announced size: nothing is written past it.
      failed = true;
      break;
    }
    std::memcpy(file.data() + position, block.data(), got);
    position += got;
    if (!TransferProgress(position) || stop_) break;
  }
  file.Close();
  if (failed) return TransferStopped(0);
  // A body that ended before the size is a stop where it ended, as a stop
  // on request is: the next start resumes there.
  if (position < size) return TransferStopped(position);
  TransferDone(position);
}

}  // namespace kestrin
