// Any bytes as the commit's journal: a journal is read only when it is the
// whole text of data files each once, and undoing it touches nothing but
// those files and their ".old" and ".new" names.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "data/FileLayout.h"
#include "package/CommitJournal.h"
#include "package/DataPackage.h"

namespace {

using kestrin::FileView;
using kestrin::FileWriter;
using kestrin::InstallFolder;

class MemoryFolder : public InstallFolder {
 public:
  std::map<std::string, std::string> files;

  std::unique_ptr<FileWriter> Create(const std::string&) override { return nullptr; }
  std::unique_ptr<FileView> ViewWhole(const std::string& name) override {
    const auto it = files.find(name);
    if (it == files.end()) return nullptr;
    auto view = std::make_unique<View>();
    view->bytes_ = it->second;
    return view;
  }
  bool Exists(const std::string& name) override { return files.count(name) > 0; }
  bool Rename(const std::string& from, const std::string& to, std::string& error) override {
    const auto it = files.find(from);
    if (it == files.end() || files.count(to)) {
      error = "no";
      return false;
    }
    files[to] = it->second;
    files.erase(from);
    return true;
  }
  void Remove(const std::string& name) override { files.erase(name); }

 private:
  class View : public FileView {
   public:
    std::string_view bytes() const override { return bytes_; }
    std::string bytes_;
  };
};

// A name the undoing of this journal may touch.
bool Named(const kestrin::CommitJournal& journal, const std::string& name) {
  for (const auto& file : journal.files) {
    if (name == file.name || name == file.name + ".old" || name == file.name + ".new") return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto journal = kestrin::ParseCommitJournal(bytes);
  if (journal) {
    for (const auto& file : journal->files) {
      if (!kestrin::IsPackageDataFileName(file.name)) __builtin_trap();
    }
    if (kestrin::FormatCommitJournal(*journal) != bytes) __builtin_trap();
  }
  MemoryFolder folder;
  namespace layout = kestrin::layout;
  const std::string band(layout::kBandFileName), types(layout::kStockTypeFileName);
  for (const std::string& name :
       {band, band + ".old", types + ".new", std::string(layout::kStrengthFile.name)}) {
    folder.files[name] = name;
  }
  for (const char* name : {"watchlist.ini", "xqmxqm.exe", "config.ini"}) folder.files[name] = name;
  folder.files[kestrin::kCommitJournal] = std::string(bytes);
  const auto before = folder.files;
  std::string error;
  const auto recovery = kestrin::RecoverCommit(folder, error);
  if (!journal && (recovery != kestrin::CommitRecovery::kUnresolved || folder.files != before)) {
    __builtin_trap();
  }
  for (const auto& [name, content] : before) {
    if (name == kestrin::kCommitJournal || (journal && Named(*journal, name))) continue;
    const auto it = folder.files.find(name);
    if (it == folder.files.end() || it->second != content) __builtin_trap();
  }
  return 0;
}
