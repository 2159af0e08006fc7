// The member codes of a sector, and which records of a data file contain any
// of them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/DataFile.h"
#include "data/StringGrid.h"
#include "data/SubstringFinder.h"

namespace kestrin {

// The codes (column 0, trimmed) of the rows of the stock-type table marked
// "8" in a column whose label, trimmed, equals the key, trimmed: in column
// order, then row order.
std::vector<std::string> SectorMemberCodes(const StringGrid& stock_types, std::string_view key);

// The records (by index, from `first` on, in file order) that contain any of
// the codes as a substring; an empty code is in every record.
std::vector<int> RecordsContaining(const TableFileLayout& layout, int first,
                                   const std::vector<std::string>& codes);

// The same question answered for many code lists over one file: the file is
// scanned once for every code of the stock-type table, then each list costs
// only its own records.
class RecordCodeIndex {
 public:
  RecordCodeIndex(const TableFileLayout& layout, const StringGrid& stock_types);
  std::vector<int> RecordsContaining(int first, const std::vector<std::string>& codes) const;

 private:
  std::vector<std::string> universe_;              // every code of the stock-type table
  std::vector<std::vector<int>> records_of_code_;  // ascending record indexes
  std::unordered_map<std::string, int> id_of_code_;
};

}  // namespace kestrin
