// While a FileSnapshot lives, every read of a program-folder file returns the
// bytes of the first read of that file in the snapshot: an operation that
// calls several others (the hot-sector analysis builds one member table per
// sector) reads each file once and sees one state of the folder. It also keeps
// what the operation derives from those bytes (an index), under a key.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace kestrin {

class FileSnapshot {
 public:
  // Becomes the active snapshot, unless one is active already (then the outer
  // one goes on serving).
  FileSnapshot();
  ~FileSnapshot();
  FileSnapshot(const FileSnapshot&) = delete;
  FileSnapshot& operator=(const FileSnapshot&) = delete;

  // The active snapshot, or nullptr.
  static FileSnapshot* Active();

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
  bool owner_;
  std::map<std::string, Bytes> files_;
  std::map<std::string, std::shared_ptr<const void>> derived_;
};

}  // namespace kestrin
