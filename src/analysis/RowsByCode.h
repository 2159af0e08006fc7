// Looking up rows of a table by code, for the picks.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "data/StringGrid.h"

namespace kestrin {

// The first row from `first_row` on whose column 1, trimmed, is each code:
// built once, so that 100 lookups cost one pass over the table.
class FirstRowByCode {
 public:
  FirstRowByCode(const StringGrid& table, int first_row);
  // The row, or -1.
  int Find(std::string_view code) const;

 private:
  std::unordered_map<std::string, int> rows_;
};

}  // namespace kestrin
