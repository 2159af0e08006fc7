// The install folder through the system's own file calls: the package's
// program's (the standard library's file system would bring the whole
// locale machinery into a program that is downloaded with every update).
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "package/PackageInstall.h"

namespace kestrin {

// A read-only mapping of a whole file; empty when the file is missing,
// empty or cannot be mapped.
class MappedView : public FileView {
 public:
  explicit MappedView(const std::wstring& file);
  ~MappedView() override;
  MappedView(const MappedView&) = delete;
  MappedView& operator=(const MappedView&) = delete;
  // Whether the file was opened and all of it is in view.
  bool whole() const { return whole_; }
  std::string_view bytes() const override { return std::string_view(data_, size_); }

 private:
  HANDLE file_ = INVALID_HANDLE_VALUE;
  HANDLE mapping_ = nullptr;
  const char* data_ = nullptr;
  size_t size_ = 0;
  bool whole_ = false;
};

class Win32Folder : public InstallFolder {
 public:
  explicit Win32Folder(std::wstring folder) : folder_(std::move(folder)) {}

  std::unique_ptr<FileWriter> Create(const std::string& name) override;
  std::unique_ptr<FileView> ViewWhole(const std::string& name) override;
  bool Exists(const std::string& name) override;
  // Moves the folder's own entry of that name, a link as itself; an entry
  // whose target the system opens instead is refused.
  bool Rename(const std::string& from, const std::string& to, std::string& error) override;
  // The folder's own file goes through the handle that was checked to be it
  // (read-only or not). An entry that is a link goes itself, never what it
  // points at: where the system opens its target instead (Wine does), it
  // is first replaced by an empty file of ours.
  void Remove(const std::string& name) override;
  // A lock file in the folder opened for this process alone, deleted when
  // the last handle to it goes (the process's end included).
  std::unique_ptr<Hold> HoldFiles() override;

 private:
  std::wstring Path(const std::string& name) const;
  // Whether an open handle is the folder's own entry of that name, not a
  // file elsewhere that a link led to.
  bool IsOwnEntry(HANDLE item, const std::string& name);
  std::wstring folder_;
  std::wstring final_folder_;  // the folder's final path, once taken
};

}  // namespace kestrin
