// How an analysis table paints a cell: identity cells light yellow, values at
// or above their threshold red bold, below it green underlined, plain cells in
// the table's own font, the rest in the table's ordinary drawing.
#pragma once

#include <functional>
#include <string_view>

#include "data/StringGrid.h"

namespace kestrin {

// One letter per look, as xqmtool's colour blocks print them.
enum class CellLook : char {
  kIdentity = 'Y',  // light yellow RGB(255, 255, 128)
  kRed = 'R',       // red RGB(255, 0, 0), bold
  kGreen = 'G',     // green RGB(0, 255, 64), underlined
  kPlain = 'P',     // the table's font and colour, centred
  kOrdinary = 'O',  // the table's ordinary drawing, text at the left
};

// The regions a cell falls in; a cell may be in a coloured region and in
// the plain region at once.
struct CellRegions {
  bool identity = false;
  bool value = false;
  bool plain = false;
};

struct PaintRule {
  // The regions of cell (col, row) of a table of cols x rows.
  std::function<CellRegions(int col, int row, int cols, int rows)> regions;
  // The colour of a number in a value cell of a column: true for red.
  std::function<bool(int col, double value)> red;
  // When set, decides instead of `red`, for a colour that depends on the
  // row (a price coloured by its change).
  std::function<bool(int col, int row, double value)> red_in_row;
};

// A colour rule with one threshold: red at or above it.
std::function<bool(int, double)> ThresholdRule(double threshold);

// The look of a cell with the given text and regions. A value cell whose text
// is not a number (an empty one included) is shown as "0.00": *rewrite is
// set and the look is that of 0. A cell both coloured and plain is painted
// coloured first and keeps that look.
CellLook CellLookFor(const CellRegions& regions, const std::function<bool(int, double)>& red,
                     int col, std::string_view text, bool* rewrite);

// The paint handler: decides the look of one cell and, for a value cell that
// is not a number, sets the cell's text to "0.00" for good.
CellLook PaintAnalysisCell(StringGrid& grid, const PaintRule& rule, int col, int row);

}  // namespace kestrin
