#include "views/TableLook.h"

namespace kestrin {

PaintRule MakePaintRule(const RegionSpec& spec, std::function<bool(int, double)> red) {
  PaintRule rule;
  rule.regions = [spec](int col, int row, int cols, int rows) {
    CellRegions regions;
    regions.identity =
        spec.identity_cols.Contains(col, cols) && spec.identity_rows.Contains(row, rows);
    regions.value = spec.value_cols.Contains(col, cols) && spec.value_rows.Contains(row, rows);
    regions.plain = row < spec.plain_rows_below || (spec.plain_last_col && col == cols - 1);
    return regions;
  };
  rule.red = std::move(red);
  return rule;
}

}  // namespace kestrin
