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

InstallResult InstallPackageFiles(std::string_view package, InstallFolder& folder,
                                  const Sha256PiecesMaker& digests, std::string& error) {
  const std::unique_ptr<InstallFolder::Hold> held = folder.HoldFiles();
  if (!held) {
    error = "another package is at work in the folder";
    return InstallResult::kBusy;
  }
  // An earlier commit that was cut off is undone before anything else.
  if (RecoverCommit(folder, error) == CommitRecovery::kUnresolved) {
    return InstallResult::kNotRestored;
  }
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
  KeptThread follower_thread;
  std::optional<KeptThread> base_thread;  // for the first delta
  auto undo = [&] {
    for (const std::string& name : written) folder.Remove(name);
  };
  // Takes away the new files written so far.
  auto fail = [&](InstallResult result, std::string why) {
    undo();
    error = std::move(why);
    return result;
  };
  for (const PackageFile& file : manifest->files) {
    const std::string fresh = file.name + ".new";
    const std::unique_ptr<FileWriter> writer = folder.Create(fresh);
    if (!writer) return fail(InstallResult::kNotWritten, "cannot write " + fresh);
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
          // The unpacking's errors name the file already, the decoder's not.
          made_whole = UnpackPackageFile(stored, file, delta, error);
          if (made_whole) {
            made_whole = DecodeVcdiff(delta, base->bytes(), file.unpacked_size, made, error, tell);
            if (made_whole) {
              tell(made);  // what was not told yet
            } else {
              error = file.name + ": " + error;
            }
          }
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
      return fail(InstallResult::kNotWritten, "not enough memory for " + file.name);
    }
    if (other_base) {
      return fail(InstallResult::kOtherBase, file.name + " is not the file the package changes");
    }
    if (!made_whole) return fail(InstallResult::kDamaged, error);
    if (!wrote) return fail(InstallResult::kNotWritten, "cannot write " + fresh);
    if (digest->Finish() != file.sha256) {
      return fail(InstallResult::kDamaged, file.name + " is damaged");
    }
    if (!writer->Commit()) return fail(InstallResult::kNotWritten, "cannot write " + fresh);
    written.push_back(fresh);
  }

  // Then the journal, and each data file aside and the new one in its
  // place. An ".old" file left from before goes first: while the journal is
  // there, an ".old" file is one this commit moved aside.
  CommitJournal journal;
  for (const PackageFile& file : manifest->files) {
    const std::string aside = file.name + ".old";
    folder.Remove(aside);
    if (folder.Exists(aside)) return fail(InstallResult::kNotReplaced, "cannot remove " + aside);
    journal.files.push_back({file.name, folder.Exists(file.name)});
  }
  if (!WriteCommitJournal(folder, journal)) {
    folder.Remove(kCommitJournal);
    return fail(InstallResult::kNotWritten, "cannot write the commit's journal");
  }
  bool failed = false;
  for (const CommitJournal::File& file : journal.files) {
    if (file.had_old && !folder.Rename(file.name, file.name + ".old", error)) {
      error = "cannot move " + file.name + " aside: " + error;
      failed = true;
      break;
    }
    if (!folder.Rename(file.name + ".new", file.name, error)) {
      error = "cannot replace " + file.name + ": " + error;
      failed = true;
      break;
    }
  }
  // The commit is made when its journal is gone; until then a failure puts
  // back every file moved so far.
  if (!failed) {
    folder.Remove(kCommitJournal);
    failed = folder.Exists(kCommitJournal);
    if (failed) error = "cannot remove the commit's journal";
  }
  if (failed) {
    if (!UndoCommit(folder, journal)) {
      // The journal and the files moved aside stay for the next start.
      error += "; the data files could not be put back";
      return InstallResult::kNotRestored;
    }
    folder.Remove(kCommitJournal);
    undo();
    return InstallResult::kNotReplaced;
  }
  for (const CommitJournal::File& file : journal.files) {
    if (file.had_old) folder.Remove(file.name + ".old");
  }
  return InstallResult::kInstalled;
}

}  // namespace kestrin
