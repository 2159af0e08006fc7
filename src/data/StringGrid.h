// The table model behind every grid of the client: a rectangle of text cells
// with header rows and columns, plus the view state a window shows (current
// cell, column widths) and the per-table sort state of the double click.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

class StringGrid {
 public:
  using Cells = std::vector<std::string>;

  StringGrid(int cols = 5, int rows = 5, int fixed_cols = 1, int fixed_rows = 1);

  // Counts are never below 1. Setting a count to the number of header rows
  // (columns) or fewer lowers that number to one less than the new count.
  // Cells outside the new size are discarded.
  int RowCount() const { return static_cast<int>(rows_.size()); }
  int ColCount() const { return col_count_; }
  void SetRowCount(int count);
  void SetColCount(int count);
  int FixedRows() const { return fixed_rows_; }
  int FixedCols() const { return fixed_cols_; }

  bool Contains(int col, int row) const {
    return col >= 0 && row >= 0 && col < col_count_ && row < RowCount();
  }
  // A cell outside the current size reads as empty text; writing one changes
  // nothing.
  const std::string& Cell(int col, int row) const;
  void SetCell(int col, int row, std::string_view text);
  // Direct access for bulk work; the cell must be inside the table.
  std::string& At(int col, int row) {
    return rows_[static_cast<size_t>(row)][static_cast<size_t>(col)];
  }
  const std::string& At(int col, int row) const {
    return rows_[static_cast<size_t>(row)][static_cast<size_t>(col)];
  }
  Cells& RowCells(int row) { return rows_[static_cast<size_t>(row)]; }
  const Cells& RowCells(int row) const { return rows_[static_cast<size_t>(row)]; }

  // Exchanges the text of every cell of two rows.
  void SwapRows(int a, int b);
  // Empties every cell of a row.
  void ClearRow(int row);
  // Empties every cell of the table; the size stays.
  void Clear();

  // Current cell. It starts at the first non-header row and column and stays
  // inside the table when the table shrinks.
  int Row() const { return row_; }
  int Col() const { return col_; }
  void SetRow(int row);
  void SetCol(int col);
  bool IsFixedCell(int col, int row) const { return col < fixed_cols_ || row < fixed_rows_; }

  // Column widths in pixels; -1 hides a column.
  int DefaultColWidth() const { return default_col_width_; }
  void SetDefaultColWidth(int width);  // resets every column to it
  int ColWidth(int col) const;
  void SetColWidth(int col, int width);

  // Whole-row selection (a view setting of the window).
  bool row_select = false;

  // Sort state of the table's double click: the column most recently
  // selected, and the direction of the next sort (descending first).
  int SelectedColumn = 0;
  bool SortAscending = false;

 private:
  void ClampCurrent();

  std::vector<Cells> rows_;
  int col_count_;
  int fixed_rows_;
  int fixed_cols_;
  int row_;
  int col_;
  int default_col_width_ = 64;
  std::vector<int> col_widths_;
};

}  // namespace kestrin
