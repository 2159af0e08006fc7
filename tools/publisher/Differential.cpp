#include "Differential.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <optional>

#include "OutputFiles.h"
#include "package/PackageUnpack.h"
#include "platform/FileBytes.h"

extern char** environ;

namespace kestrin {

namespace {

// xdelta3's delta from `base` to `target` at a level of its own (no
// secondary compression, no window checksums: the package's digests check
// the result).
std::optional<std::string> MakeDelta(const std::filesystem::path& base,
                                     const std::filesystem::path& target,
                                     const std::filesystem::path& scratch, const char* level) {
  const std::string base_s = base.string(), target_s = target.string(), out_s = scratch.string();
  std::vector<std::string> args = {"xdelta3", "-e", level,  "-f",     "-n", "-S",
                                   "none",    "-s", base_s, target_s, out_s};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, "xdelta3", nullptr, nullptr, argv.data(), environ) != 0) {
    return std::nullopt;
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return std::nullopt;
  }
  std::string delta;
  if (!ReadWholeFile(scratch, delta)) return std::nullopt;
  std::error_code ignored;
  std::filesystem::remove(scratch, ignored);
  return delta;
}

// The dates in `history` before today's that are kept for differences (the
// newest, up to keep - 1 of them, oldest first), and those that go (the
// older ones, and any after today's: withdrawn, no client starts from them).
struct Dates {
  std::vector<std::string> kept, dropped;
};
Dates DatesIn(const std::filesystem::path& history, const DiffPublishing& p,
              std::error_code& code) {
  Dates dates;
  for (const auto& entry : std::filesystem::directory_iterator(history, code)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_directory() || !IsPathSafeDate(name) || name == p.date) continue;
    (name < p.date ? dates.kept : dates.dropped).push_back(name);
  }
  std::sort(dates.kept.begin(), dates.kept.end());
  const size_t earlier = p.keep > 0 ? p.keep - 1 : 0;
  if (dates.kept.size() > earlier) {
    const auto first_kept = dates.kept.end() - static_cast<std::ptrdiff_t>(earlier);
    dates.dropped.insert(dates.dropped.end(), dates.kept.begin(), first_kept);
    dates.kept.erase(dates.kept.begin(), first_kept);
  }
  return dates;
}

// Today's file as a package stores it for a client that has `base_file`:
// whole, unless a delta is smaller (always, for a file new since then).
// xdelta3's default level finds the long runs of a table whose days moved,
// its best the short ones of one whose values changed: the smaller of the
// two. False for a file unchanged since then (not in the package); `error`
// set when xdelta3 fails.
bool StoreAgainst(const DiffPublishing& p, const PackageContent& content,
                  const Sha256Digest& digest, const std::filesystem::path& base_file,
                  const std::filesystem::path& scratch, StoredPackageFile& entry,
                  std::string& error) {
  PackageFile& file = entry.file;
  file.name = content.name;
  file.sha256 = digest;
  file.unpacked_size = content.bytes.size();
  file.form = PackageFile::Form::kDeflate;
  file.stream_size = content.bytes.size();
  entry.stored = DeflateBytes(content.bytes);
  std::string base;
  if (!ReadWholeFile(base_file, base)) return true;
  if (base == content.bytes) return false;
  const Sha256Digest base_digest = p.sha256(base);
  for (const char* level : {"-3", "-9"}) {
    const auto delta = MakeDelta(base_file, p.data / content.name, scratch, level);
    if (!delta) {
      error = "xdelta3 cannot make the delta of " + content.name + " from " +
              base_file.parent_path().filename().string();
      return false;
    }
    std::string stored = DeflateBytes(*delta);
    if (stored.size() >= entry.stored.size()) continue;
    file.form = PackageFile::Form::kVcdiff;
    file.stream_size = delta->size();
    file.base_sha256 = base_digest;
    entry.stored = std::move(stored);
  }
  return true;
}

// Today's files kept in `history` under today's date, whole or not at all.
bool KeepToday(const std::filesystem::path& history, const DiffPublishing& p,
               const std::vector<PackageContent>& today, std::string& error) {
  const std::filesystem::path kept = history / p.date, fresh = WorkName(kept, "new");
  std::error_code code;
  try {
    MendCutPlacing(kept, [](const std::filesystem::path& folder) {
      std::error_code ignored;
      for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        if (!IsPackageDataFileName(entry.path().filename().string())) return false;
      }
      return true;
    });
    std::filesystem::remove_all(fresh, code);
    MakeNewFolder(fresh);
    for (const PackageContent& content : today) WriteNewFile(fresh / content.name, content.bytes);
    SyncFolder(fresh);
    if (PutFolderInPlace(fresh, kept, WorkName(kept, "old"))) {
      std::filesystem::remove_all(fresh, code);
    }
    SyncFolder(history);
    return true;
  } catch (const OutputError& e) {
    std::filesystem::remove_all(fresh, code);
    error = e.what();
    return false;
  }
}

}  // namespace

int PublishDiffs(const DiffPublishing& p, const std::vector<PackageContent>& today,
                 std::string& error) {
  const std::filesystem::path history = p.out / "history", diffs = p.diffs;
  std::error_code code;
  std::filesystem::create_directories(history, code);
  std::filesystem::create_directories(diffs, code);
  if (code) {
    error = "cannot make " + history.string();
    return -1;
  }
  const Dates dates = DatesIn(history, p, code);
  // Today's digests, once for all the dates.
  std::vector<Sha256Digest> digests;
  for (const PackageContent& content : today) digests.push_back(p.sha256(content.bytes));
  int written = 0;
  const std::filesystem::path scratch = history / ".delta";
  for (const std::string& date : dates.kept) {
    std::vector<StoredPackageFile> files;
    for (size_t k = 0; k < today.size(); ++k) {
      StoredPackageFile entry;
      std::string failure;
      if (StoreAgainst(p, today[k], digests[k], history / date / today[k].name, scratch, entry,
                       failure)) {
        files.push_back(std::move(entry));
      } else if (!failure.empty()) {
        error = failure;
        return -1;
      }
    }
    if (files.empty()) continue;  // nothing changed since that date
    const std::string package = AssembleStoredPackage(p.program, files, p.date, p.sign);
    const std::filesystem::path target = diffs / (date + ".bin");
    try {
      std::filesystem::remove(target, code);
      WriteNewFile(target, package);
    } catch (const OutputError& e) {
      error = e.what();
      return -1;
    }
    ++written;
  }
  // The oldest dates and their packages go once today's files are kept.
  if (!KeepToday(history, p, today, error)) return -1;
  for (const std::string& date : dates.dropped) {
    std::filesystem::remove_all(history / date, code);
    std::filesystem::remove(diffs / (date + ".bin"), code);
  }
  return written;
}

}  // namespace kestrin
