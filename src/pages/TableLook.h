// Settings shared by the analysis tables: the look, and paint regions built
// from the column and row ranges each page gives.
#pragma once

#include "data/CellPaint.h"
#include "data/StringGrid.h"

namespace kestrin {

// Black cells, silver "MS Sans Serif" text, 18-pixel rows (the window draws
// these); the model keeps the default column width.
inline void ApplyAnalysisLook(StringGrid& grid, int default_col_width = 65) {
  grid.SetDefaultColWidth(default_col_width);
}

// A range of columns or rows: `last` is inclusive; a negative `last` counts
// from the end (-1 is the last, -2 the one before); kOpen has no end.
inline constexpr int kOpen = 1 << 30;
struct Span {
  int first = 0;
  int last = -1;
  bool Contains(int index, int count) const {
    const int resolved = last < 0 ? count + last : last;
    return index >= first && index <= resolved;
  }
};

// The regions of one table: identity, value and plain cells as rectangles
// (columns x rows), plus plain rows and a plain last column.
struct RegionSpec {
  Span identity_cols, identity_rows;
  Span value_cols, value_rows;
  int plain_rows_below = 0;     // rows 0 .. plain_rows_below - 1 are plain
  bool plain_last_col = false;  // column n - 1 is plain in every row
};

PaintRule MakePaintRule(const RegionSpec& table, std::function<bool(int, double)> red);

// Rows of the capital file (two header rows; number, code and name, then
// inflows red, outflows green).
PaintRule CapitalTablePaint();
// Rows of the strength file under one header row (number, code and name,
// then rises red and falls green, the last column plain).
PaintRule StrengthRowsPaint();

}  // namespace kestrin
