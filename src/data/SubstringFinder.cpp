#include "data/SubstringFinder.h"

#include <algorithm>
#include <bit>

namespace kestrin {

namespace {
size_t Slot(uint64_t key, size_t mask) {
  return static_cast<size_t>((key * 0x9E3779B97F4A7C15ULL) >> 32) & mask;
}
uint64_t Pack(std::string_view pattern) {
  uint64_t word = 0;
  std::memcpy(&word, pattern.data(), pattern.size());
  return word;
}
}  // namespace

int SubstringFinder::PackedGroup::Find(uint64_t key) const {
  const size_t slots = keys.size() - 1;
  for (size_t slot = Slot(key, slots);; slot = (slot + 1) & slots) {
    if (ids[slot] < 0) return -1;
    if (keys[slot] == key) return ids[slot];
  }
}

void SubstringFinder::PackedGroup::Insert(uint64_t key, int id) {
  const size_t bit = FilterBit(key);
  filter[bit / 64] |= uint64_t{1} << (bit % 64);
  const size_t slots = keys.size() - 1;
  for (size_t slot = Slot(key, slots);; slot = (slot + 1) & slots) {
    if (ids[slot] < 0) {
      keys[slot] = key;
      ids[slot] = id;
      return;
    }
    if (keys[slot] == key) return;  // the first id stays
  }
}

SubstringFinder::SubstringFinder(const std::vector<std::string>& patterns) : patterns_(patterns) {
  std::vector<std::vector<int>> by_length(9);
  for (size_t i = 0; i < patterns_.size(); ++i) {
    const std::string& p = patterns_[i];
    if (p.empty()) {
      if (empty_id_ < 0) empty_id_ = static_cast<int>(i);
    } else if (p.size() <= 8) {
      by_length[p.size()].push_back(static_cast<int>(i));
    } else {
      auto it = std::find_if(long_groups_.begin(), long_groups_.end(),
                             [&](const LongGroup& g) { return g.length == p.size(); });
      if (it == long_groups_.end()) {
        long_groups_.push_back({p.size(), {}});
        it = std::prev(long_groups_.end());
      }
      it->ids.try_emplace(std::string_view(p), static_cast<int>(i));
    }
  }
  for (size_t length = 1; length <= 8; ++length) {
    const auto& ids = by_length[length];
    if (ids.empty()) continue;
    PackedGroup group;
    group.length = length;
    group.mask = length == 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * length)) - 1;
    const size_t capacity = std::bit_ceil(std::max<size_t>(16, ids.size() * 2));
    group.keys.assign(capacity, 0);
    group.ids.assign(capacity, -1);
    for (int id : ids) group.Insert(Pack(patterns_[static_cast<size_t>(id)]), id);
    groups_.push_back(std::move(group));
  }
}

int SubstringFinder::FirstMatch(std::string_view text) const {
  int best = -1;
  Scan(text, [&](int id) {
    if (best < 0 || id < best) best = id;
  });
  return best;
}

}  // namespace kestrin
