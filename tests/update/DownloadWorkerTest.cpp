// The download worker against a data service in memory: the order of its
// hooks, the ranges it asks for, what it writes, and how each transfer ends.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "FakeServices.h"
#include "TempFolder.h"
#include "update/DownloadWorker.h"

namespace kestrin::test {
namespace {

// Records every hook call; resumes from `resume_at` when set.
class RecordingWorker : public DownloadHooks {
 public:
  explicit RecordingWorker(UpdateServices& services) : worker(services, *this) {}
  bool StartTransfer(const std::string& host, uint16_t port, const std::string& path,
                     const std::filesystem::path& folder, uint64_t max_size = UINT64_MAX) {
    return worker.StartTransfer(host, port, path, folder, max_size);
  }
  void RequestStop() { worker.RequestStop(); }
  void Join() { worker.Join(); }
  std::vector<std::string> Calls() {
    std::lock_guard lock(mutex_);
    return calls;
  }
  // Until `count` hooks have been called (false after ten seconds).
  bool WaitForCalls(size_t count) {
    std::unique_lock lock(mutex_);
    return called_.wait_for(lock, std::chrono::seconds(10), [&] { return calls.size() >= count; });
  }

  std::vector<std::string> calls;
  uint64_t resume_at = 0;
  uint64_t stop_after = 0;  // TransferProgress says stop at this position

  bool PrepareRange(uint64_t& start, uint64_t& end, uint64_t size) override {
    Record("prepare " + std::to_string(start) + "-" + std::to_string(end) + "/" +
           std::to_string(size));
    if (resume_at > 0) {
      start = resume_at;
      end = 0;
    }
    return true;
  }
  bool TransferProgress(uint64_t position) override {
    Record("progress " + std::to_string(position));
    return position != stop_after;
  }
  void TransferDone(uint64_t position) override { Record("done " + std::to_string(position)); }
  void TransferStopped(uint64_t position) override {
    Record("stopped " + std::to_string(position));
  }
  void TransferRefused(const std::string& reason) override { Record("refused " + reason); }

 private:
  void Record(std::string call) {
    std::lock_guard lock(mutex_);
    calls.push_back(std::move(call));
    called_.notify_all();
  }
  std::mutex mutex_;
  std::condition_variable called_;

 public:
  DownloadWorker worker;  // last: its thread ends before the rest goes
};

std::string Content(size_t size) {
  std::string bytes(size, '\0');
  for (size_t k = 0; k < size; ++k) bytes[k] = static_cast<char>('a' + k % 23);
  return bytes;
}

class DownloadWorkerTest : public ::testing::Test {
 public:
  std::vector<std::string> Run(RecordingWorker& worker) {
    EXPECT_TRUE(worker.StartTransfer("127.0.0.1", 80, "/update/mv_x/xqmdata.exe", folder.path()));
    worker.Join();
    return worker.calls;
  }
  std::string Target() {
    std::string bytes;
    if (!ReadWholeFile(folder.path() / "xqmdata.exe", bytes)) return "<missing>";
    return bytes;
  }
  TempFolder folder;
  FakeServices services;
};

TEST_F(DownloadWorkerTest, AFirstTransferFetchesTheWholeFileBlockByBlock) {
  services.file.content = Content(10000);
  RecordingWorker worker(services);
  EXPECT_EQ(Run(worker),
            (std::vector<std::string>{"prepare 0-10000/10000", "progress 4096", "progress 8192",
                                      "progress 10000", "done 10000"}));
  EXPECT_EQ(services.range_starts, std::vector<uint64_t>{0});
  EXPECT_EQ(Target(), services.file.content);
}

TEST_F(DownloadWorkerTest, AStoppedTransferResumesWithARange) {
  services.file.content = Content(10000);
  RecordingWorker first(services);
  first.stop_after = 8192;
  EXPECT_EQ(Run(first).back(), "stopped 8192");
  RecordingWorker second(services);
  second.resume_at = 8192;
  EXPECT_EQ(Run(second),
            (std::vector<std::string>{"prepare 0-10000/10000", "progress 10000", "done 10000"}));
  EXPECT_EQ(services.range_starts, (std::vector<uint64_t>{0, 8192}));
  EXPECT_EQ(Target(), services.file.content);
}

TEST_F(DownloadWorkerTest, EachWayATransferEnds) {
  const struct {
    const char* name;
    FakeFile::Kind kind;
    size_t cut;
    uint64_t resume_at;
    const char* last_call;
    bool whole_file;
    size_t size = 10000;
  } cases[] = {
      {"no length", FakeFile::Kind::kNoLength, 0, 0, "stopped 0", false},
      {"not found", FakeFile::Kind::kNotFound, 0, 0, "stopped 0", false},
      {"more bytes than announced", FakeFile::Kind::kOversize, 0, 0, "stopped 0", false},
      // A size of whole pages: the mapping ends exactly at the size.
      {"more bytes than a size of whole pages", FakeFile::Kind::kOversize, 0, 0, "stopped 0", false,
       8192},
      {"a body that ends early", FakeFile::Kind::kTruncate, 5000, 0, "stopped 5000", false},
      {"a read that fails", FakeFile::Kind::kFailRead, 5000, 0, "stopped 0", false},
      // A server that stops sending: a stop where it stopped, to resume.
      {"a stalled body", FakeFile::Kind::kStall, 8192, 0, "stopped 8192", false},
      {"a body stalled at once", FakeFile::Kind::kStall, 0, 0, "stopped 0", false},
      {"an ignored range", FakeFile::Kind::kIgnoreRange, 0, 4096, "done 10000", true},
      {"a saved position past the end", FakeFile::Kind::kNormal, 0, 20000, "done 10000", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(folder.path() / "xqmdata.exe");
    services.file = {Content(c.size), c.kind, c.cut};
    RecordingWorker worker(services);
    worker.resume_at = c.resume_at;
    const auto calls = Run(worker);
    EXPECT_EQ(calls.back(), c.last_call);
    if (c.whole_file) {
      EXPECT_EQ(Target(), services.file.content);
    }
    // Never more than the announced size on disk.
    if (Target() != "<missing>") {
      EXPECT_LE(Target().size(), c.size);
    }
  }
}

TEST_F(DownloadWorkerTest, AStopRequestEndsAfterTheBlockBeingRead) {
  services.file.content = Content(40000);
  RecordingWorker worker(services);
  services.before_block = [&](uint64_t position) {
    if (position == 12288) worker.RequestStop();
  };
  EXPECT_EQ(Run(worker).back(), "stopped 16384");
}

TEST_F(DownloadWorkerTest, AFileLargerThanTheLimitIsRefusedBeforeAnythingIsWritten) {
  services.file.content = Content(10000);
  RecordingWorker worker(services);
  EXPECT_TRUE(worker.StartTransfer("127.0.0.1", 80, "/update/xqmdata.exe", folder.path(), 9999));
  worker.Join();
  ASSERT_EQ(worker.calls.size(), 2u);
  EXPECT_EQ(worker.calls[0].rfind("refused ", 0), 0u);
  EXPECT_EQ(worker.calls[1], "stopped 0");
  EXPECT_TRUE(services.range_starts.empty());  // not even asked for
  EXPECT_EQ(Target(), "<missing>");
  // At the limit it is taken.
  RecordingWorker at_limit(services);
  EXPECT_TRUE(at_limit.StartTransfer("127.0.0.1", 80, "/update/xqmdata.exe", folder.path(), 10000));
  at_limit.Join();
  EXPECT_EQ(at_limit.calls.back(), "done 10000");
}

TEST_F(DownloadWorkerTest, AStopAskedForAtOnceIsNeverLost) {
  services.file.content = Content(3 * 4096);
  // The first block waits until the stop was asked for.
  std::atomic<bool> asked{false};
  services.before_block = [&](uint64_t position) {
    while (position == 0 && !asked) std::this_thread::yield();
  };
  for (int k = 0; k < 50; ++k) {
    asked = false;
    RecordingWorker worker(services);
    ASSERT_TRUE(worker.StartTransfer("127.0.0.1", 80, "/update/xqmdata.exe", folder.path()));
    worker.RequestStop();
    asked = true;
    worker.Join();
    ASSERT_EQ(worker.calls.back(), "stopped 4096") << "start " << k;
  }
}

TEST_F(DownloadWorkerTest, AnAbortEndsAWaitingReadAtOnceAndKeepsThePosition) {
  services.file = {Content(40000), FakeFile::Kind::kHang, 8192};
  auto worker = std::make_unique<RecordingWorker>(services);
  ASSERT_TRUE(worker->StartTransfer("127.0.0.1", 80, "/update/xqmdata.exe", folder.path()));
  // Until the read that waits for ever has begun.
  ASSERT_TRUE(worker->WaitForCalls(3));
  worker->worker.Abort();
  EXPECT_EQ(worker->calls.back(), "stopped 8192");
  // Made and dropped while it waits: the worker ends its thread itself.
  services.file = {Content(40000), FakeFile::Kind::kHang, 4096};
  worker = std::make_unique<RecordingWorker>(services);
  ASSERT_TRUE(worker->StartTransfer("127.0.0.1", 80, "/update/xqmdata.exe", folder.path()));
  ASSERT_TRUE(worker->WaitForCalls(2));
  worker.reset();
}

TEST_F(DownloadWorkerTest, NoSessionNoTransfer) {
  RecordingWorker worker(services);
  EXPECT_TRUE(worker.StartTransfer("", 80, "/update/xqmdata.exe", folder.path()));
  worker.Join();
  EXPECT_EQ(worker.calls, std::vector<std::string>{"stopped 0"});
}

}  // namespace
}  // namespace kestrin::test
