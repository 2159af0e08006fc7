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
  std::vector<std::string> dates, dropped;
  for (const auto& entry : std::filesystem::directory_iterator(history, code)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_directory() || !IsPathSafeDate(name) || name == p.date) continue;
    // A date after today's was withdrawn: no client can start from it.
    (name < p.date ? dates : dropped).push_back(name);
  }
  std::sort(dates.begin(), dates.end());
  // The newest dates before today's that are kept.
  const size_t earlier = p.keep > 0 ? p.keep - 1 : 0;
  if (dates.size() > earlier) {
    dropped.insert(dropped.end(), dates.begin(),
                   dates.end() - static_cast<std::ptrdiff_t>(earlier));
    dates.erase(dates.begin(), dates.end() - static_cast<std::ptrdiff_t>(earlier));
  }

  // Today's digests, once for all the dates.
  std::vector<Sha256Digest> digests;
  for (const PackageContent& content : today) digests.push_back(p.sha256(content.bytes));
  int written = 0;
  const std::filesystem::path scratch = history / ".delta";
  for (const std::string& date : dates) {
    std::vector<StoredPackageFile> files;
    for (size_t k = 0; k < today.size(); ++k) {
      const PackageContent& content = today[k];
      const std::filesystem::path base_file = history / date / content.name;
      std::string base;
      StoredPackageFile entry;
      PackageFile& file = entry.file;
      file.name = content.name;
      file.sha256 = digests[k];
      file.unpacked_size = content.bytes.size();
      // Whole, unless a delta is smaller (always, for a file new since
      // that date). xdelta3's default level finds the long runs of a table
      // whose days moved, its best the short ones of one whose values
      // changed: the smaller of the two.
      file.form = PackageFile::Form::kDeflate;
      file.stream_size = content.bytes.size();
      entry.stored = DeflateBytes(content.bytes);
      if (ReadWholeFile(base_file, base)) {
        if (base == content.bytes) continue;  // unchanged: not in the package
        const Sha256Digest base_digest = p.sha256(base);
        for (const char* level : {"-3", "-9"}) {
          const auto delta = MakeDelta(base_file, p.data / content.name, scratch, level);
          if (!delta) {
            error = "xdelta3 cannot make the delta of " + content.name + " from " + date;
            return -1;
          }
          std::string stored = DeflateBytes(*delta);
          if (stored.size() >= entry.stored.size()) continue;
          file.form = PackageFile::Form::kVcdiff;
          file.stream_size = delta->size();
          file.base_sha256 = base_digest;
          entry.stored = std::move(stored);
        }
      }
      files.push_back(std::move(entry));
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

  // Today's files kept, whole or not at all; the oldest dates and their
  // packages go.
  const std::filesystem::path kept = history / p.date, fresh = WorkName(kept, "new");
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
  } catch (const OutputError& e) {
    std::filesystem::remove_all(fresh, code);
    error = e.what();
    return -1;
  }
  for (const std::string& date : dropped) {
    std::filesystem::remove_all(history / date, code);
    std::filesystem::remove(diffs / (date + ".bin"), code);
  }
  return written;
}

}  // namespace kestrin
