#include "data/FileSnapshot.h"

namespace kestrin {

namespace {
FileSnapshot*& Current() {
  static FileSnapshot* current = nullptr;
  return current;
}
}  // namespace

FileSnapshot::FileSnapshot() : owner_(Current() == nullptr) {
  if (owner_) Current() = this;
}

FileSnapshot::~FileSnapshot() {
  if (owner_) Current() = nullptr;
}

FileSnapshot* FileSnapshot::Active() {
  return Current();
}

const std::optional<std::string>* FileSnapshot::Find(const std::string& name) const {
  const auto it = files_.find(name);
  return it == files_.end() ? nullptr : &it->second;
}

const std::optional<std::string>& FileSnapshot::Store(const std::string& name,
                                                      std::optional<std::string> bytes) {
  return files_[name] = std::move(bytes);
}

}  // namespace kestrin
