#include "package/PackageInstall.h"

#include <array>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <new>
#include <optional>
#include <thread>
#include <vector>

#include "package/PackageUnpack.h"
#include "package/Vcdiff.h"

namespace kestrin {

namespace {

// A thread kept for the whole install, running one job at a time: starting
// a thread costs more than digesting a small file.
class Helper {
 public:
  Helper() {
    try {
      thread_ = std::thread([this] { Loop(); });
    } catch (...) {
    }
  }
  ~Helper() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
  }
  Helper(const Helper&) = delete;
  Helper& operator=(const Helper&) = delete;

  // False when no thread could be had: a job then runs where it is given.
  bool threaded() const { return thread_.joinable(); }
  // Starts a job (which throws nothing); one at a time.
  void Start(std::function<void()> job) {
    if (!threaded()) {
      job();
      return;
    }
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      job_ = std::move(job);
      busy_ = true;
    }
    changed_.notify_all();
  }
  // Returns once the job started last has ended.
  void Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !busy_; });
  }

 private:
  void Loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return quit_ || job_; });
      if (!job_) return;
      const std::function<void()> job = std::move(job_);
      job_ = nullptr;
      lock.unlock();
      job();
      lock.lock();
      busy_ = false;
      changed_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::function<void()> job_;
  bool busy_ = false, quit_ = false;
  std::thread thread_;
};

// The digest of bytes that stay unchanged meanwhile, taken by a helper.
class BackgroundDigest {
 public:
  BackgroundDigest(std::string_view bytes, const Sha256PiecesMaker& digests, Helper& helper)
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
  Helper& helper_;
  std::optional<Sha256Digest> digest_;
};

// Digests and writes a new file's bytes while they are made, through a
// helper: the making hands over its pieces in order, and this follows.
class Follower {
 public:
  Follower(FileWriter& writer, Sha256Pieces& digest, Helper& helper)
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
  Helper& helper_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string_view> pieces_;
  uint64_t taken_ = 0;
  bool stop_ = false;
  bool writing_ = true;  // the following side's alone while it runs
};

class GatheredDigest : public Sha256Pieces {
 public:
  explicit GatheredDigest(const Sha256Function& sha256) : sha256_(sha256) {}
  void Add(std::string_view bytes) override { bytes_ += bytes; }
  std::optional<Sha256Digest> Finish() override { return sha256_(bytes_); }

 private:
  Sha256Function sha256_;
  std::string bytes_;
};

}  // namespace

Sha256PiecesMaker GatheredPieces(const Sha256Function& sha256) {
  return [sha256] { return std::make_unique<GatheredDigest>(sha256); };
}

InstallResult InstallPackageFiles(std::string_view package, InstallFolder& folder,
                                  const Sha256PiecesMaker& digests, std::string& error) {
  const std::optional<PackageLayout> layout = FindPackageLayout(package, error);
  if (!layout) return InstallResult::kDamaged;
  const uint64_t files_end = static_cast<uint64_t>(layout->manifest.data() - package.data());
  const std::optional<PackageManifest> manifest =
      ParsePackageManifest(layout->manifest, files_end, error);
  if (!manifest) return InstallResult::kDamaged;
  for (const PackageFile& file : manifest->files) {
    if (file.unpacked_size > kMaxUnpackedFileSize || file.stream_size > kMaxUnpackedFileSize) {
      error = file.name + " is larger than any data file";
      return InstallResult::kDamaged;
    }
  }
  // Every new file beside its data file first, made, written and checked
  // one at a time; nothing is replaced yet. A stored file is written from
  // the package's own bytes, a deflated one through a ring of a few steps;
  // a rebuilt one is made in memory taken once, for the largest file, and
  // used again for each.
  std::string ring, made, delta;
  std::vector<std::string> written;
  Helper follower_thread;
  std::optional<Helper> base_thread;  // for the first delta
  auto undo = [&] {
    for (const std::string& name : written) folder.Remove(name);
  };
  for (const PackageFile& file : manifest->files) {
    const std::string fresh = file.name + ".new";
    const std::unique_ptr<FileWriter> writer = folder.Create(fresh);
    if (!writer) {
      undo();
      error = "cannot write " + fresh;
      return InstallResult::kNotWritten;
    }
    const std::unique_ptr<Sha256Pieces> digest = digests();
    const std::string_view stored = package.substr(file.offset, file.size);
    uint64_t size = 0;  // made
    bool made_whole = true, other_base = false, wrote = false;
    try {
      Follower follower(*writer, *digest, follower_thread);
      if (file.form == PackageFile::Form::kPlain) {
        follower.Add(stored);
        size = stored.size();
      } else if (file.form == PackageFile::Form::kDeflate) {
        // A step goes into a slot of the ring once the step that was there
        // last is taken.
        constexpr size_t kSlots = 8;
        ring.resize(kSlots * kMadeStep);
        std::array<uint64_t, kSlots> slot_end{};  // of the step last there
        size_t step = 0;
        made_whole = UnpackPackageFileInSteps(
            stored, file,
            [&] {
              follower.WaitUntilTaken(slot_end[step % kSlots]);
              return std::span<char>(ring.data() + step % kSlots * kMadeStep, kMadeStep);
            },
            [&](size_t bytes) {
              follower.Add(std::string_view(ring.data() + step % kSlots * kMadeStep, bytes));
              size += bytes;
              slot_end[step % kSlots] = size;
              ++step;
            },
            error);
      } else {
        // A delta's base is the user's file of the date it was made from.
        // Its digest is taken beside the rebuilding, and checked before
        // the file made from it is.
        if (const std::unique_ptr<FileView> base = folder.ViewWhole(file.name)) {
          if (!base_thread) base_thread.emplace();
          BackgroundDigest base_digest(base->bytes(), digests, *base_thread);
          const MadeSoFar tell = [&](std::string_view so_far) {
            follower.Add(so_far.substr(size));
            size = so_far.size();
          };
          made_whole = UnpackPackageFile(stored, file, delta, error) &&
                       DecodeVcdiff(delta, base->bytes(), file.unpacked_size, made, error, tell);
          if (made_whole) tell(made);  // what was not told yet
          if (!made_whole) error = file.name + ": " + error;
          other_base = base_digest.Get() != file.base_sha256;
        } else {
          other_base = true;
        }
      }
      if (made_whole && size != file.unpacked_size) {
        made_whole = false;
        error = file.name + " is damaged";
      }
      wrote = made_whole && !other_base && follower.Finish();
    } catch (const std::bad_alloc&) {
      // One file at a time, up to its size, may still be more than memory
      // holds: nothing is replaced.
      undo();
      error = "not enough memory for " + file.name;
      return InstallResult::kNotWritten;
    }
    if (other_base) {
      undo();
      error = file.name + " is not the file the package changes";
      return InstallResult::kOtherBase;
    }
    if (!made_whole) {
      undo();
      return InstallResult::kDamaged;
    }
    if (!wrote) {
      undo();
      error = "cannot write " + fresh;
      return InstallResult::kNotWritten;
    }
    if (digest->Finish() != file.sha256) {
      undo();
      error = file.name + " is damaged";
      return InstallResult::kDamaged;
    }
    if (!writer->Commit()) {
      undo();
      error = "cannot write " + fresh;
      return InstallResult::kNotWritten;
    }
    written.push_back(fresh);
  }

  // Then each data file aside and the new one in its place; a failure puts
  // back every file moved so far.
  struct Step {
    std::string target, aside;
    bool had_old = false;
    bool placed = false;
  };
  std::vector<Step> steps;
  bool failed = false;
  for (const PackageFile& file : manifest->files) {
    Step step;
    step.target = file.name;
    step.aside = file.name + ".old";
    folder.Remove(step.aside);
    if (folder.Exists(step.target)) {
      if (!folder.Rename(step.target, step.aside, error)) {
        failed = true;
        error = "cannot move " + step.target + " aside: " + error;
        break;
      }
      step.had_old = true;
    }
    steps.push_back(step);
    if (!folder.Rename(file.name + ".new", step.target, error)) {
      failed = true;
      error = "cannot replace " + step.target + ": " + error;
      break;
    }
    steps.back().placed = true;
  }
  if (failed) {
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
      std::string ignored;
      if (it->placed) folder.Remove(it->target);
      if (it->had_old) folder.Rename(it->aside, it->target, ignored);
    }
    undo();
    return InstallResult::kNotReplaced;
  }
  for (const Step& step : steps) {
    if (step.had_old) folder.Remove(step.aside);
  }
  return InstallResult::kInstalled;
}

}  // namespace kestrin
