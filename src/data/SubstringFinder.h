// Finds which of a set of short patterns (stock codes) occur in a text, with
// one table lookup per position of the text and pattern length, whatever the
// number of patterns.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kestrin {

class SubstringFinder {
 public:
  // Pattern i gets id i; a pattern given twice keeps its first id. An empty
  // pattern occurs in every text.
  explicit SubstringFinder(const std::vector<std::string>& patterns);
  SubstringFinder(const SubstringFinder&) = delete;
  SubstringFinder& operator=(const SubstringFinder&) = delete;

  // The smallest id of a pattern that occurs in the text, or -1.
  int FirstMatch(std::string_view text) const;
  // Calls found(id) for every occurrence of a pattern in the text (an id may
  // come more than once).
  template <class Found>
  void ForEachMatch(std::string_view text, Found&& found) const;

  bool Empty() const { return groups_.empty() && empty_id_ < 0; }

 private:
  // Patterns of one length up to 8 bytes, packed into integers, in an
  // open-addressing table.
  struct PackedGroup {
    size_t length;
    uint64_t mask;
    std::vector<uint64_t> keys;
    std::vector<int> ids;  // -1: free slot
    // One bit per hash of the keys: most positions of a text are ruled out
    // by one bit, without a lookup.
    std::vector<uint64_t> filter = std::vector<uint64_t>(kFilterWords, 0);
    static constexpr size_t kFilterBits = size_t{1} << 15;
    static constexpr size_t kFilterWords = kFilterBits / 64;
    static size_t FilterBit(uint64_t key) {
      return static_cast<size_t>((key * 0xD6E8FEB86659FD93ULL) >> (64 - 15));
    }
    bool MayHave(uint64_t key) const {
      const size_t bit = FilterBit(key);
      return (filter[bit / 64] >> (bit % 64)) & 1;
    }
    int Find(uint64_t key) const;
    void Insert(uint64_t key, int id);
  };
  struct LongGroup {
    size_t length;
    std::unordered_map<std::string_view, int> ids;
  };

  template <class Found>
  void Scan(std::string_view text, Found&& found) const;

  int empty_id_ = -1;
  std::vector<std::string> patterns_;
  std::vector<PackedGroup> groups_;
  std::vector<LongGroup> long_groups_;
};

}  // namespace kestrin

#include <cstring>

namespace kestrin {

template <class Found>
void SubstringFinder::Scan(std::string_view text, Found&& found) const {
  if (empty_id_ >= 0) found(empty_id_);
  if (!groups_.empty()) {
    // A copy with 8 bytes of padding lets every position load 8 bytes.
    thread_local std::string padded;
    padded.assign(text);
    padded.append(8, '\0');
    const char* data = padded.data();
    for (const PackedGroup& group : groups_) {
      if (text.size() < group.length) continue;
      const size_t last = text.size() - group.length;
      for (size_t pos = 0; pos <= last; ++pos) {
        uint64_t word;
        std::memcpy(&word, data + pos, 8);
        const uint64_t key = word & group.mask;
        if (!group.MayHave(key)) continue;
        const int id = group.Find(key);
        if (id >= 0) found(id);
      }
    }
  }
  for (const LongGroup& group : long_groups_) {
    if (text.size() < group.length) continue;
    for (size_t pos = 0; pos + group.length <= text.size(); ++pos) {
      const auto it = group.ids.find(text.substr(pos, group.length));
      if (it != group.ids.end()) found(it->second);
    }
  }
}

template <class Found>
void SubstringFinder::ForEachMatch(std::string_view text, Found&& found) const {
  Scan(text, found);
}

}  // namespace kestrin
