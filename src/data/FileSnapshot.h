// While a FileSnapshot lives, every read of a program-folder file returns the
// bytes of the first read of that file in the snapshot: an operation that
// calls several others (the hot-sector analysis builds one member table per
// sector) reads each file once and sees one state of the folder.
#pragma once

#include <map>
#include <optional>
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

  // The cached state of a file: nullopt when not read yet; an empty optional
  // inside when the file was absent.
  const std::optional<std::string>* Find(const std::string& name) const;
  const std::optional<std::string>& Store(const std::string& name,
                                          std::optional<std::string> bytes);

 private:
  bool owner_;
  std::map<std::string, std::optional<std::string>> files_;
};

}  // namespace kestrin
