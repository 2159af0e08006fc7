#include "pages/TableLook.h"

namespace kestrin {

PaintRule MakePaintRule(const RegionSpec& table, std::function<bool(int, double)> red) {
  PaintRule rule;
  rule.regions = [table](int col, int row, int cols, int rows) {
    CellRegions regions;
    regions.identity =
        table.identity_cols.Contains(col, cols) && table.identity_rows.Contains(row, rows);
    regions.value = table.value_cols.Contains(col, cols) && table.value_rows.Contains(row, rows);
    regions.plain = row < table.plain_rows_below || (table.plain_last_col && col == cols - 1);
    return regions;
  };
  rule.red = std::move(red);
  return rule;
}

PaintRule CapitalTablePaint() {
  return MakePaintRule({.identity_cols = {0, 2},
                        .identity_rows = {2, kOpen},
                        .value_cols = {3, kOpen},
                        .value_rows = {2, kOpen},
                        .plain_rows_below = 2},
                       ThresholdRule(0));
}

PaintRule StrengthRowsPaint() {
  return MakePaintRule({.identity_cols = {0, 2},
                        .identity_rows = {1, kOpen},
                        .value_cols = {3, -2},
                        .value_rows = {1, kOpen},
                        .plain_rows_below = 1,
                        .plain_last_col = true},
                       ThresholdRule(0));
}

}  // namespace kestrin
