#include "views/SectorMembers.h"

#include <algorithm>

#include "data/TextUtil.h"

namespace kestrin {

std::vector<std::string> SectorMemberCodes(const StringGrid& types, std::string_view key) {
  std::vector<std::string> codes;
  const std::string_view wanted = TrimView(key);
  for (int k = 0; k < types.ColCount(); ++k) {
    if (TrimView(types.At(k, 0)) != wanted) continue;
    for (int r = 1; r < types.RowCount(); ++r) {
      if (TrimView(types.At(k, r)) == "8") codes.emplace_back(TrimView(types.At(0, r)));
    }
  }
  return codes;
}

MemberMatcher::MemberMatcher(const std::vector<std::string>& codes) : storage_(codes) {
  for (const std::string& code : storage_) {
    if (code.empty()) {
      any_empty_ = true;
      continue;
    }
    codes_.insert(code);
    if (std::find(lengths_.begin(), lengths_.end(), code.size()) == lengths_.end()) {
      lengths_.push_back(code.size());
    }
  }
}

bool MemberMatcher::Matches(std::string_view text) const {
  if (any_empty_) return true;
  for (size_t length : lengths_) {
    for (size_t pos = 0; pos + length <= text.size(); ++pos) {
      if (codes_.count(text.substr(pos, length)) != 0) return true;
    }
  }
  return false;
}

}  // namespace kestrin
