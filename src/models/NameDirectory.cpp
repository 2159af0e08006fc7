#include "models/NameDirectory.h"

#include "data/TextUtil.h"

namespace kestrin {

GridBinding* NameDirectory::FindGrid(const std::string& name) {
  const auto it = grids_.find(name);
  return it == grids_.end() ? nullptr : &it->second;
}

std::vector<std::string> NameDirectory::GridNames() const {
  std::vector<std::string> names;
  for (const auto& entry : grids_) names.push_back(entry.first);
  return names;
}

NameDirectory::PublishedGrid NameDirectory::FindGridOf(const StringGrid& grid) {
  for (auto& [name, binding] : grids_) {
    if (binding.grid != &grid) continue;
    const size_t dot = name.find('.');
    return {dot == std::string::npos ? name : name.substr(dot + 1), &binding};
  }
  return {};
}

const std::function<void()>* NameDirectory::FindOperation(const std::string& name) const {
  const auto it = operations_.find(name);
  return it == operations_.end() ? nullptr : &it->second;
}

const NameDirectory::Setting* NameDirectory::FindSetting(const std::string& name) const {
  const auto it = settings_.find(name);
  return it == settings_.end() ? nullptr : &it->second;
}

const std::function<std::string()>* NameDirectory::FindValue(const std::string& name) const {
  const auto it = values_.find(name);
  return it == values_.end() ? nullptr : &it->second;
}

const std::function<std::string(double)>* NameDirectory::FindWaiter(const std::string& page) const {
  const auto it = waiters_.find(page);
  return it == waiters_.end() ? nullptr : &it->second;
}

void NameDirectory::AddNumberSetting(const std::string& name, std::function<void(int)> set) {
  settings_[name] = {[set = std::move(set)](const std::string& text) {
                       int value = 0;
                       if (ParseWholeNumber(text, value)) set(value);
                     },
                     true};
}

}  // namespace kestrin
