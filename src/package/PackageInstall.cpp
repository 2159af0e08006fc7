#include "package/PackageInstall.h"

#include <array>
#include <new>
#include <optional>
#include <vector>

#include "package/CommitJournal.h"
#include "package/InstallThreads.h"
#include "package/PackageUnpack.h"
#include "package/Vcdiff.h"

namespace kestrin {

namespace {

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

namespace {

// One install of a package's files: its checks, every new file made beside
// its data file, then the commit. A failure before the commit takes away
// the new files written so far.
class Install {
 public:
  Install(std::string_view package, InstallFolder& folder, const Sha256PiecesMaker& digests,
          std::string& error)
      : package_(package), folder_(folder), digests_(digests), error_(error) {}

  InstallResult Run() {
    const std::unique_ptr<InstallFolder::Hold> held = folder_.HoldFiles();
    if (!held) {
      error_ = "another package is at work in the folder";
      return InstallResult::kBusy;
    }
    // An earlier commit that was cut off is undone before anything else.
    if (RecoverCommit(folder_, error_) == CommitRecovery::kUnresolved) {
      return InstallResult::kNotRestored;
    }
    if (!ReadManifest()) return InstallResult::kDamaged;
    for (const PackageFile& file : manifest_.files) {
      const InstallResult result = MakeNewFile(file);
      if (result != InstallResult::kInstalled) return result;
    }
    return Commit();
  }

 private:
  // The package's layout and manifest, each file no larger than a data file.
  bool ReadManifest() {
    const std::optional<PackageLayout> layout = FindPackageLayout(package_, error_);
    if (!layout) return false;
    const uint64_t files_end = static_cast<uint64_t>(layout->manifest.data() - package_.data());
    std::optional<PackageManifest> manifest =
        ParsePackageManifest(layout->manifest, files_end, error_);
    if (!manifest) return false;
    for (const PackageFile& file : manifest->files) {
      if (file.unpacked_size > kMaxUnpackedFileSize || file.stream_size > kMaxUnpackedFileSize) {
        error_ = file.name + " is larger than any data file";
        return false;
      }
    }
    manifest_ = std::move(*manifest);
    return true;
  }

  // Takes away the new files written so far.
  void Undo() {
    for (const std::string& name : written_) folder_.Remove(name);
  }
  InstallResult Fail(InstallResult result, std::string why) {
    Undo();
    error_ = std::move(why);
    return result;
  }

  // How the making of one file went.
  struct Made {
    uint64_t size = 0;  // the bytes made
    bool whole = true;
    bool other_base = false;
  };

  // A new file beside its data file, made, written and checked; nothing is
  // replaced yet. A stored file is written from the package's own bytes, a
  // deflated one through a ring of a few steps; a rebuilt one is made in
  // memory taken once, for the largest file, and used again for each.
  InstallResult MakeNewFile(const PackageFile& file) {
    const std::string fresh = file.name + ".new";
    const std::unique_ptr<FileWriter> writer = folder_.Create(fresh);
    if (!writer) return Fail(InstallResult::kNotWritten, "cannot write " + fresh);
    const std::unique_ptr<Sha256Pieces> digest = digests_();
    const std::string_view stored = package_.substr(file.offset, file.size);
    Made made;
    bool wrote = false;
    try {
      Follower follower(*writer, *digest, follower_thread_);
      if (file.form == PackageFile::Form::kPlain) {
        follower.Add(stored);
        made.size = stored.size();
      } else if (file.form == PackageFile::Form::kDeflate) {
        MakeDeflated(file, stored, follower, made);
      } else {
        MakeRebuilt(file, stored, follower, made);
      }
      if (made.whole && made.size != file.unpacked_size) {
        made.whole = false;
        error_ = file.name + " is damaged";
      }
      wrote = made.whole && !made.other_base && follower.Finish();
    } catch (const std::bad_alloc&) {
      // One file at a time, up to its size, may still be more than memory
      // holds: nothing is replaced.
      return Fail(InstallResult::kNotWritten, "not enough memory for " + file.name);
    }
    if (made.other_base) {
      return Fail(InstallResult::kOtherBase, file.name + " is not the file the package changes");
    }
    if (!made.whole) return Fail(InstallResult::kDamaged, error_);
    if (!wrote) return Fail(InstallResult::kNotWritten, "cannot write " + fresh);
    if (digest->Finish() != file.sha256) {
      return Fail(InstallResult::kDamaged, file.name + " is damaged");
    }
    if (!writer->Commit()) return Fail(InstallResult::kNotWritten, "cannot write " + fresh);
    written_.push_back(fresh);
    return InstallResult::kInstalled;
  }

  // A deflated file, unpacked in steps: a step goes into a slot of the
  // ring once the step that was there last is taken.
  void MakeDeflated(const PackageFile& file, std::string_view stored, Follower& follower,
                    Made& made) {
    constexpr size_t kSlots = 8;
    ring_.resize(kSlots * kMadeStep);
    std::array<uint64_t, kSlots> slot_end{};  // of the step last there
    size_t step = 0;
    made.whole = UnpackPackageFileInSteps(
        stored, file,
        [&] {
          follower.WaitUntilTaken(slot_end[step % kSlots]);
          return std::span<char>(ring_.data() + step % kSlots * kMadeStep, kMadeStep);
        },
        [&](size_t bytes) {
          follower.Add(std::string_view(ring_.data() + step % kSlots * kMadeStep, bytes));
          made.size += bytes;
          slot_end[step % kSlots] = made.size;
          ++step;
        },
        error_);
  }

  // A file rebuilt from a delta, whose base is the user's file of the date
  // it was made from. The base's digest is taken beside the rebuilding, and
  // checked before the file made from it is.
  void MakeRebuilt(const PackageFile& file, std::string_view stored, Follower& follower,
                   Made& made) {
    const std::unique_ptr<FileView> base = folder_.ViewWhole(file.name);
    if (!base) {
      made.other_base = true;
      return;
    }
    if (!base_thread_) base_thread_.emplace();
    BackgroundDigest base_digest(base->bytes(), digests_, *base_thread_);
    const MadeSoFar tell = [&](std::string_view so_far) {
      follower.Add(so_far.substr(made.size));
      made.size = so_far.size();
    };
    // The unpacking's errors name the file already, the decoder's not.
    made.whole = UnpackPackageFile(stored, file, delta_, error_);
    if (made.whole) {
      made.whole = DecodeVcdiff(delta_, base->bytes(), file.unpacked_size, rebuilt_, error_, tell);
      if (made.whole) {
        tell(rebuilt_);  // what was not told yet
      } else {
        error_ = file.name + ": " + error_;
      }
    }
    made.other_base = base_digest.Get() != file.base_sha256;
  }

  // The journal, then each data file aside and the new one in its place.
  // The commit is made when its journal is gone; until then a failure puts
  // back every file moved so far.
  InstallResult Commit() {
    CommitJournal journal;
    const InstallResult journaled = WriteJournal(journal);
    if (journaled != InstallResult::kInstalled) return Fail(journaled, error_);
    bool failed = !PutInPlace(journal);
    if (!failed) {
      folder_.Remove(kCommitJournal);
      failed = folder_.Exists(kCommitJournal);
      if (failed) error_ = "cannot remove the commit's journal";
    }
    if (failed) {
      if (!UndoCommit(folder_, journal)) {
        // The journal and the files moved aside stay for the next start.
        error_ += "; the data files could not be put back";
        return InstallResult::kNotRestored;
      }
      folder_.Remove(kCommitJournal);
      Undo();
      return InstallResult::kNotReplaced;
    }
    for (const CommitJournal::File& file : journal.files) {
      if (file.had_old) folder_.Remove(file.name + ".old");
    }
    return InstallResult::kInstalled;
  }

  // The journal of the files the commit replaces, written. An ".old" file
  // left from before goes first: while the journal is there, an ".old"
  // file is one this commit moved aside.
  InstallResult WriteJournal(CommitJournal& journal) {
    for (const PackageFile& file : manifest_.files) {
      const std::string aside = file.name + ".old";
      folder_.Remove(aside);
      if (folder_.Exists(aside)) {
        error_ = "cannot remove " + aside;
        return InstallResult::kNotReplaced;
      }
      journal.files.push_back({file.name, folder_.Exists(file.name)});
    }
    if (!WriteCommitJournal(folder_, journal)) {
      folder_.Remove(kCommitJournal);
      error_ = "cannot write the commit's journal";
      return InstallResult::kNotWritten;
    }
    return InstallResult::kInstalled;
  }

  // Each data file aside and the new one in its place; false at the first
  // rename that fails.
  bool PutInPlace(const CommitJournal& journal) {
    for (const CommitJournal::File& file : journal.files) {
      if (file.had_old && !folder_.Rename(file.name, file.name + ".old", error_)) {
        error_ = "cannot move " + file.name + " aside: " + error_;
        return false;
      }
      if (!folder_.Rename(file.name + ".new", file.name, error_)) {
        error_ = "cannot replace " + file.name + ": " + error_;
        return false;
      }
    }
    return true;
  }

  std::string_view package_;
  InstallFolder& folder_;
  const Sha256PiecesMaker& digests_;
  std::string& error_;
  PackageManifest manifest_;
  // Memory taken once and used again for each file.
  std::string ring_, rebuilt_, delta_;
  std::vector<std::string> written_;
  KeptThread follower_thread_;
  std::optional<KeptThread> base_thread_;  // for the first delta
};

}  // namespace

InstallResult InstallPackageFiles(std::string_view package, InstallFolder& folder,
                                  const Sha256PiecesMaker& digests, std::string& error) {
  return Install(package, folder, digests, error).Run();
}

}  // namespace kestrin
