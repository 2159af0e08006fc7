#include "data/CellPaint.h"

#include "data/NumberText.h"

namespace kestrin {

std::function<bool(int, double)> ThresholdRule(double threshold) {
  return [threshold](int, double value) { return value >= threshold; };
}

CellLook CellLookFor(const CellRegions& regions, const std::function<bool(int, double)>& red,
                     int col, std::string_view text, bool* rewrite) {
  *rewrite = false;
  if (regions.value) {
    double value = 0.0;
    if (const auto number = ParseNumber(text)) {
      value = *number;
    } else {
      *rewrite = true;
    }
    return red(col, value) ? CellLook::kRed : CellLook::kGreen;
  }
  if (regions.identity) return CellLook::kIdentity;
  if (regions.plain) return CellLook::kPlain;
  return CellLook::kOrdinary;
}

CellLook PaintAnalysisCell(StringGrid& grid, const PaintRule& rule, int col, int row) {
  const CellRegions regions = rule.regions(col, row, grid.ColCount(), grid.RowCount());
  bool rewrite = false;
  const CellLook look =
      rule.red_in_row
          ? CellLookFor(
                regions, [&](int c, double value) { return rule.red_in_row(c, row, value); }, col,
                grid.Cell(col, row), &rewrite)
          : CellLookFor(regions, rule.red, col, grid.Cell(col, row), &rewrite);
  if (rewrite) grid.SetCell(col, row, "0.00");
  return look;
}

}  // namespace kestrin
