#include "data/StringGrid.h"

#include <algorithm>
#include <utility>

namespace kestrin {

namespace {
const std::string kEmpty;
}

StringGrid::StringGrid(int cols, int rows, int fixed_cols, int fixed_rows)
    : col_count_(std::max(cols, 1)),
      fixed_rows_(std::clamp(fixed_rows, 0, std::max(rows, 1) - 1)),
      fixed_cols_(std::clamp(fixed_cols, 0, std::max(cols, 1) - 1)),
      row_(fixed_rows_),
      col_(fixed_cols_) {
  rows_.assign(static_cast<size_t>(std::max(rows, 1)), Cells(static_cast<size_t>(col_count_)));
  col_widths_.assign(static_cast<size_t>(col_count_), default_col_width_);
}

void StringGrid::SetRowCount(int count) {
  count = std::max(count, 1);
  if (count <= fixed_rows_) fixed_rows_ = count - 1;
  rows_.resize(static_cast<size_t>(count), Cells(static_cast<size_t>(col_count_)));
  ClampCurrent();
}

void StringGrid::SetColCount(int count) {
  count = std::max(count, 1);
  if (count <= fixed_cols_) fixed_cols_ = count - 1;
  col_count_ = count;
  for (Cells& row : rows_) row.resize(static_cast<size_t>(count));
  col_widths_.resize(static_cast<size_t>(count), default_col_width_);
  ClampCurrent();
}

const std::string& StringGrid::Cell(int col, int row) const {
  return Contains(col, row) ? At(col, row) : kEmpty;
}

void StringGrid::SetCell(int col, int row, std::string_view text) {
  if (Contains(col, row)) At(col, row).assign(text);
}

void StringGrid::SwapRows(int a, int b) {
  if (a == b || !Contains(0, a) || !Contains(0, b)) return;
  std::swap(rows_[static_cast<size_t>(a)], rows_[static_cast<size_t>(b)]);
}

void StringGrid::ClearRow(int row) {
  if (!Contains(0, row)) return;
  for (std::string& cell : RowCells(row)) cell.clear();
}

void StringGrid::Clear() {
  for (Cells& row : rows_) {
    for (std::string& cell : row) cell.clear();
  }
}

void StringGrid::SetRow(int row) {
  row_ = row;
  ClampCurrent();
}

void StringGrid::SetCol(int col) {
  col_ = col;
  ClampCurrent();
}

void StringGrid::ClampCurrent() {
  row_ = std::clamp(row_, fixed_rows_, RowCount() - 1);
  col_ = std::clamp(col_, fixed_cols_, col_count_ - 1);
}

void StringGrid::SetDefaultColWidth(int width) {
  default_col_width_ = width;
  std::fill(col_widths_.begin(), col_widths_.end(), width);
}

int StringGrid::ColWidth(int col) const {
  return col >= 0 && col < col_count_ ? col_widths_[static_cast<size_t>(col)] : default_col_width_;
}

void StringGrid::SetColWidth(int col, int width) {
  if (col >= 0 && col < col_count_) col_widths_[static_cast<size_t>(col)] = width;
}

}  // namespace kestrin
