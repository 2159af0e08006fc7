// The member codes of a sector, and a fast test whether a record contains any
// of them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "data/StringGrid.h"

namespace kestrin {

// The codes (column 0, trimmed) of the rows of the stock-type table marked
// "8" in a column whose label, trimmed, equals the key, trimmed: in column
// order, then row order.
std::vector<std::string> SectorMemberCodes(const StringGrid& stock_types, std::string_view key);

// Whether a text contains any of a list of codes as a substring. Each
// position of the text is looked up once per distinct code length, so the
// cost does not grow with the number of codes.
class MemberMatcher {
 public:
  explicit MemberMatcher(const std::vector<std::string>& codes);
  bool Matches(std::string_view text) const;

 private:
  bool any_empty_ = false;  // the empty code is in every text
  std::vector<size_t> lengths_;
  std::unordered_set<std::string_view> codes_;
  std::vector<std::string> storage_;
};

}  // namespace kestrin
