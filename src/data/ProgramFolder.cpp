#include "data/ProgramFolder.h"

namespace kestrin {

std::filesystem::path ProgramFolder::File(std::string_view name) const {
  return folder_ / std::filesystem::path(std::string(name));
}

FileSnapshot::FileSnapshot(ProgramFolder& folder)
    : folder_(folder), owner_(folder.snapshot_ == nullptr) {
  if (owner_) folder_.snapshot_ = this;
}

FileSnapshot::~FileSnapshot() {
  if (owner_) folder_.snapshot_ = nullptr;
}

FileSnapshot::Bytes FileSnapshot::File(const std::string& name,
                                       const std::function<Bytes()>& read) {
  auto it = files_.find(name);
  if (it == files_.end()) it = files_.emplace(name, read()).first;
  return it->second;
}

}  // namespace kestrin
