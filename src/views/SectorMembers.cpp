#include "views/SectorMembers.h"

#include <algorithm>

#include "data/TextUtil.h"

namespace kestrin {

std::vector<std::string> SectorMemberCodes(const StringGrid& types, std::string_view key) {
  std::vector<std::string> codes;
  const std::string_view wanted = TrimView(key);
  for (int k = 0; k < types.ColCount(); ++k) {
    if (TrimView(types.Cell(k, 0)) != wanted) continue;
    for (int r = 1; r < types.RowCount(); ++r) {
      if (TrimView(types.Cell(k, r)) == "8") codes.emplace_back(TrimView(types.Cell(0, r)));
    }
  }
  return codes;
}

namespace {
std::string_view Restore(std::string_view stored, std::string& text) {
  text.assign(stored.rbegin(), stored.rend());
  return text;
}
}  // namespace

std::vector<int> RecordsContaining(const TableFileLayout& layout, int first,
                                   const std::vector<std::string>& codes) {
  std::vector<int> records;
  if (codes.empty()) return records;
  const SubstringFinder finder(codes);
  std::string text;
  for (int index = first; index < layout.rows; ++index) {
    if (finder.FirstMatch(Restore(layout.records[static_cast<size_t>(index)], text)) >= 0) {
      records.push_back(index);
    }
  }
  return records;
}

RecordCodeIndex::RecordCodeIndex(const TableFileLayout& layout, const StringGrid& types) {
  for (int r = 1; r < types.RowCount(); ++r) {
    std::string code(TrimView(types.Cell(0, r)));
    if (id_of_code_.try_emplace(code, static_cast<int>(universe_.size())).second) {
      universe_.push_back(std::move(code));
    }
  }
  records_of_code_.resize(universe_.size());
  const SubstringFinder finder(universe_);
  std::string text;
  for (int index = 0; index < layout.rows; ++index) {
    finder.ForEachMatch(Restore(layout.records[static_cast<size_t>(index)], text), [&](int id) {
      std::vector<int>& records = records_of_code_[static_cast<size_t>(id)];
      if (records.empty() || records.back() != index) records.push_back(index);
    });
  }
}

std::vector<int> RecordCodeIndex::RecordsContaining(int first,
                                                    const std::vector<std::string>& codes) const {
  std::vector<int> records;
  for (const std::string& code : codes) {
    const auto it = id_of_code_.find(code);
    if (it == id_of_code_.end()) continue;
    const auto& found = records_of_code_[static_cast<size_t>(it->second)];
    records.insert(records.end(), std::lower_bound(found.begin(), found.end(), first), found.end());
  }
  std::sort(records.begin(), records.end());
  records.erase(std::unique(records.begin(), records.end()), records.end());
  return records;
}

}  // namespace kestrin
