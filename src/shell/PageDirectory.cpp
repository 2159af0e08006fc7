#include "shell/PageDirectory.h"

namespace kestrin {

GridBinding* PageDirectory::FindGrid(const std::string& name) {
  const auto it = grids_.find(name);
  return it == grids_.end() ? nullptr : &it->second;
}

const std::function<void()>* PageDirectory::FindOperation(const std::string& name) const {
  const auto it = operations_.find(name);
  return it == operations_.end() ? nullptr : &it->second;
}

const std::function<bool(const std::string&)>* PageDirectory::FindSetting(
    const std::string& name) const {
  const auto it = settings_.find(name);
  return it == settings_.end() ? nullptr : &it->second;
}

}  // namespace kestrin
