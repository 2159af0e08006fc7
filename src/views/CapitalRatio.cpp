#include "views/CapitalRatio.h"

#include "data/LineList.h"
#include "data/NumberText.h"

namespace kestrin {

bool ApplyCapitalRatio(ProgramFolder& files, StringGrid& grid, int first_row, int first_col) {
  // The list is read and parsed once per operation, not once per row.
  const auto list = CirculatingCapitalList::Load(files);
  if (!list) return false;
  FixedText fixed;
  for (int r = first_row; r < grid.RowCount(); ++r) {
    const auto capital = list->Find(grid.Cell(1, r));
    const float a = capital ? static_cast<float>(*capital) : 0.0f;
    grid.RewriteRow(r, first_col, [&](int, std::string_view cell) {
      if (!capital || a == 0.0f) return std::string_view("0.00");
      const float b = static_cast<float>(NumberOrZero(cell));
      return FormatFixedInto(fixed, 10000.0 * static_cast<double>(b) / static_cast<double>(a), 2);
    });
  }
  return true;
}

}  // namespace kestrin
