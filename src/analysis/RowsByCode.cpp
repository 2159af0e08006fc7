#include "analysis/RowsByCode.h"

#include "data/TextUtil.h"

namespace kestrin {

FirstRowByCode::FirstRowByCode(const StringGrid& table, int first_row) {
  for (int r = first_row; r < table.RowCount(); ++r) {
    rows_.try_emplace(std::string(TrimView(table.Cell(1, r))), r);
  }
}

int FirstRowByCode::Find(std::string_view code) const {
  const auto it = rows_.find(std::string(TrimView(code)));
  return it == rows_.end() ? -1 : it->second;
}

}  // namespace kestrin
