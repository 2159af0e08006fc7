#include "pages/CapitalRatio.h"

#include <algorithm>
#include <vector>

#include "data/LineList.h"
#include "data/NumberText.h"

namespace kestrin {

bool ApplyCapitalRatio(ProgramFolder& files, StringGrid& grid, int first_row, int first_col) {
  // The list is read and parsed once per operation, not once per row.
  const auto list = CirculatingCapitalList::Load(files);
  if (!list) return false;
  FixedText fixed;
  std::vector<float> values(static_cast<size_t>(std::max(grid.ColCount(), 1)));
  for (int r = first_row; r < grid.RowCount(); ++r) {
    const auto capital = list->Find(grid.Cell(1, r));
    const float a = capital ? static_cast<float>(*capital) : 0.0f;
    if (!capital || a == 0.0f) {
      grid.RewriteRow(r, first_col, [](int, std::string_view) { return std::string_view("0.00"); });
      continue;
    }
    // The row's values first, then the texts of their ratios: two short
    // loops, which the processor runs side by side better than one long one.
    int col = 0;
    grid.ForEachCellInRow(r, [&](std::string_view cell) {
      if (col >= first_col)
        values[static_cast<size_t>(col)] = static_cast<float>(NumberOrZero(cell));
      ++col;
    });
    grid.RewriteRow(r, first_col, [&](int c, std::string_view) {
      const float b = values[static_cast<size_t>(c)];
      return StringGrid::PaddedText{
          FormatFixedInto(fixed, 10000.0 * static_cast<double>(b) / static_cast<double>(a), 2)};
    });
  }
  return true;
}

}  // namespace kestrin
