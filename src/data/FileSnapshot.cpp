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

FileSnapshot::Bytes FileSnapshot::File(const std::string& name,
                                       const std::function<Bytes()>& read) {
  auto it = files_.find(name);
  if (it == files_.end()) it = files_.emplace(name, read()).first;
  return it->second;
}

}  // namespace kestrin
