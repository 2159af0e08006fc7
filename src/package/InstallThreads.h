// The threads of an install: one kept for the whole run that runs a job at
// a time, the digest of a base file taken on one, and the follower that
// digests and writes a new file's pieces while the next ones are made.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

#include "package/DataPackage.h"
#include "package/PackageInstall.h"
#include "package/Vcdiff.h"  // kMadeStep
#include "platform/KeptThread.h"
#include "platform/Sha256.h"

namespace kestrin {

// The digest of bytes that stay unchanged meanwhile, taken on a kept thread.
class BackgroundDigest {
 public:
  BackgroundDigest(std::string_view bytes, const Sha256PiecesMaker& digests, KeptThread& helper)
      : helper_(helper) {
    helper_.Start([this, bytes, &digests] {
      try {
        const std::unique_ptr<Sha256Pieces> pieces = digests();
        pieces->Add(bytes);
        digest_ = pieces->Finish();
      } catch (...) {
        digest_.reset();  // no digest: it matches no file
      }
    });
  }
  ~BackgroundDigest() { helper_.Wait(); }
  BackgroundDigest(const BackgroundDigest&) = delete;
  BackgroundDigest& operator=(const BackgroundDigest&) = delete;

  std::optional<Sha256Digest> Get() {
    helper_.Wait();
    return digest_;
  }

 private:
  KeptThread& helper_;
  std::optional<Sha256Digest> digest_;
};

// Digests and writes a new file's bytes while they are made, through a
// kept thread: the making hands over its pieces in order, and this follows.
class Follower {
 public:
  Follower(FileWriter& writer, Sha256Pieces& digest, KeptThread& helper)
      : writer_(writer), digest_(digest), helper_(helper) {
    helper_.Start([this] { Run(); });
  }
  ~Follower() { Stop(); }
  Follower(const Follower&) = delete;
  Follower& operator=(const Follower&) = delete;

  // The next bytes of the file; they stay as they are until taken.
  void Add(std::string_view piece) {
    if (!helper_.threaded()) {
      Take(piece);
      return;
    }
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      pieces_.push_back(piece);
    }
    changed_.notify_all();
  }
  // Returns once the first `bytes` bytes are digested and written.
  void WaitUntilTaken(uint64_t bytes) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return taken_ >= bytes; });
  }
  // Every piece added: returns once all are taken; false when writing
  // failed.
  bool Finish() {
    Stop();
    return writing_;
  }

 private:
  void Run() {
    if (!helper_.threaded()) return;  // it follows where it is told
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return stop_ || !pieces_.empty(); });
      if (pieces_.empty()) return;  // stopped, and nothing is left
      const std::string_view piece = pieces_.front();
      pieces_.pop_front();
      lock.unlock();
      Take(piece);
      lock.lock();
    }
  }
  void Take(std::string_view piece) {
    // In steps: each is still in the cache when it is written.
    for (size_t at = 0; at < piece.size(); at += kMadeStep) {
      const std::string_view step = piece.substr(at, kMadeStep);
      try {
        digest_.Add(step);
        writing_ = writing_ && writer_.Append(step);
      } catch (...) {
        writing_ = false;  // out of memory: nothing is replaced
      }
    }
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      taken_ += piece.size();
    }
    changed_.notify_all();
  }
  void Stop() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    helper_.Wait();
  }

  FileWriter& writer_;
  Sha256Pieces& digest_;
  KeptThread& helper_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string_view> pieces_;
  uint64_t taken_ = 0;
  bool stop_ = false;
  bool writing_ = true;  // the following side's alone while it runs
};

}  // namespace kestrin
