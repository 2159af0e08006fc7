// The program folder and the reads of its files: every data, settings and
// state file of the client lives there and is found by its file name alone.
//
// While a FileSnapshot of the folder lives, every read of a file returns the
// bytes of the first read of that file in the snapshot: an operation that
// calls several others (the hot-sector analysis builds one member table per
// sector) reads each file once and sees one state of the folder. It also
// keeps what the operation derives from those bytes (an index), under a key.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace kestrin {

class FileSnapshot;

class ProgramFolder {
 public:
  explicit ProgramFolder(std::filesystem::path folder = ".") : folder_(std::move(folder)) {}
  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;

  const std::filesystem::path& Path() const { return folder_; }
  // The folder followed by a file name (ASCII names only).
  std::filesystem::path File(std::string_view name) const;
  // The snapshot of the folder that lives now, or nullptr.
  FileSnapshot* Snapshot() const { return snapshot_; }

 private:
  friend class FileSnapshot;
  std::filesystem::path folder_;
  FileSnapshot* snapshot_ = nullptr;
};

class FileSnapshot {
 public:
  // Becomes the folder's snapshot, unless one lives already (then the outer
  // one goes on serving).
  explicit FileSnapshot(ProgramFolder& folder);
  ~FileSnapshot();
  FileSnapshot(const FileSnapshot&) = delete;
  FileSnapshot& operator=(const FileSnapshot&) = delete;

  // The bytes of a file: read on first use (nullptr when absent), then kept.
  using Bytes = std::shared_ptr<const std::string>;
  Bytes File(const std::string& name, const std::function<Bytes()>& read);

  // A value derived from the snapshot's files, made on first use.
  template <class T>
  const T& Derived(const std::string& key, const std::function<std::shared_ptr<T>()>& make) {
    auto it = derived_.find(key);
    if (it == derived_.end()) it = derived_.emplace(key, make()).first;
    return *static_cast<const T*>(it->second.get());
  }

 private:
  ProgramFolder& folder_;
  bool owner_;
  std::map<std::string, Bytes> files_;
  std::map<std::string, std::shared_ptr<const void>> derived_;
};

}  // namespace kestrin
