// The ratio of a capital table to each stock's circulating capital, shared by
// the capital and main-force pages.
#pragma once

#include "data/LineList.h"
#include "data/ProgramFolder.h"
#include "data/StringGrid.h"

namespace kestrin {

// For each row from `first_row`: the code in column 1 is looked up in the line
// list; every column from `first_col` on becomes 10000 x value / capital with
// two decimals ("0.00" for a capital of 0, a missing entry, or a value that is
// not a number, which counts as 0). Value and capital are 32-bit floats.
// Returns false (and changes nothing) when the line list is missing.
bool ApplyCapitalRatio(ProgramFolder& files, StringGrid& grid, int first_row, int first_col);
// The same with the line list already read.
void ApplyCapitalRatio(const CirculatingCapitalList& list, StringGrid& grid, int first_row,
                       int first_col);

}  // namespace kestrin
