// Pieces shared by the short-term and mid-term picks.
#pragma once

#include <string>
#include <unordered_map>

#include "data/StringGrid.h"

namespace kestrin {

// Resets a result table: 4 rows, 6 columns, the header row, columns 3 to 5
// hidden, rows 1 to 3 emptied.
void InitPickTable(StringGrid& table);

// The first row from `first_row` on whose column 1, trimmed, is each code:
// built once, so that 100 lookups cost one pass over the table.
class FirstRowByCode {
 public:
  FirstRowByCode(const StringGrid& table, int first_row);
  // The row, or -1.
  int Find(const std::string& code) const;

 private:
  std::unordered_map<std::string, int> rows_;
};

// The circulating-capital ratio of the rows 1 to `last_row` of a pick table:
// column 5 gets 10000 x column 3 / capital ("0.00"; "0.00" for a capital of 0
// or a code without an entry). A column 3 that is not a number, in a row whose
// code has an entry, is a ConversionError. Nothing happens without the list.
void FillCapitalRatio(StringGrid& table, int last_row);

}  // namespace kestrin
