// The table model behind every grid of the client: a rectangle of text cells
// with header rows and columns, plus the view state a window shows (current
// cell, column widths) and the per-table sort state of the double click.
//
// A table costs what its text costs: all cell text lives in one block (a
// loaded file's restored bytes, as they were read), each cell is an offset
// and a length into it, and the rows are an order of indexes, so a sort moves
// indexes, not text. A cell that an operation rewrites takes its new text in
// place when it fits, else at the end of the block; the space it leaves is
// reclaimed when it outweighs the text in use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

class StringGrid {
 public:
  StringGrid(int cols = 5, int rows = 5, int fixed_cols = 1, int fixed_rows = 1);

  // Counts are never below 1. Setting a count to the number of header rows
  // (columns) or fewer lowers that number to one less than the new count.
  // Cells outside the new size are discarded.
  int RowCount() const { return static_cast<int>(order_.size()); }
  int ColCount() const { return col_count_; }
  void SetRowCount(int count);
  void SetColCount(int count);
  int FixedRows() const { return fixed_rows_; }
  int FixedCols() const { return fixed_cols_; }

  bool Contains(int col, int row) const {
    return col >= 0 && row >= 0 && col < col_count_ && row < RowCount();
  }
  // A cell's text; a cell outside the current size reads as empty text. The
  // view is valid until the table next changes.
  std::string_view Cell(int col, int row) const {
    return Contains(col, row) ? Text(Ref(col, row)) : std::string_view();
  }
  // Writing a cell outside the table changes nothing. The text may be a view
  // of this table's own cells.
  void SetCell(int col, int row, std::string_view text);

  // Fills a row from the lines of a record's restored text: the row is
  // emptied, line k goes to column k, an empty line is stored as " ", lines
  // beyond the column count are dropped (line breaks: CR LF, CR or LF; a
  // NUL ends the text).
  void SetRowLines(int row, std::string_view text);

  // A part of a text block: a record's restored text.
  struct Span {
    size_t offset = 0;
    size_t length = 0;
  };
  // Replaces the table by `rows` x `cols` cells (counts set as SetRowCount
  // and SetColCount set them) whose rows are the lines of the records, as
  // SetRowLines splits them. `block` holds the records' restored text and
  // becomes the table's text; byte `blank` of it must be ' ' (the text of an
  // empty line).
  void LoadLines(int rows, int cols, std::string block, size_t blank,
                 const std::vector<Span>& records);
  // Reverses the bytes of one cell (the code list stores its cells so).
  void ReverseCell(int col, int row);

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

  // The memory the table holds for its cells (text, cells, row order).
  size_t BytesHeld() const;

  // Whole-row selection (a view setting of the window).
  bool row_select = false;

  // Sort state of the table's double click: the column most recently
  // selected, and the direction of the next sort (descending first).
  int SelectedColumn = 0;
  bool SortAscending = false;

 private:
  // A cell: where its text is in the block. Empty cells are {0, 0}.
  struct CellRef {
    uint32_t offset = 0;
    uint32_t length = 0;
  };
  CellRef& Ref(int col, int row) {
    return cells_[static_cast<size_t>(order_[static_cast<size_t>(row)]) * col_count_ +
                  static_cast<size_t>(col)];
  }
  const CellRef& Ref(int col, int row) const {
    return cells_[static_cast<size_t>(order_[static_cast<size_t>(row)]) * col_count_ +
                  static_cast<size_t>(col)];
  }
  std::string_view Text(const CellRef& ref) const {
    return std::string_view(text_.data() + ref.offset, ref.length);
  }
  // Sets the counts and the header lowering, keeping no cells.
  void SetCounts(int rows, int cols);
  // Rebuilds the cells in row order with `cols` columns and `rows` rows,
  // keeping the cells that stay inside.
  void Relayout(int rows, int cols);
  // Places text at the end of the block; returns its cell.
  CellRef Append(std::string_view text);
  bool IsBlank(const CellRef& ref) const { return ref.offset == blank_ && ref.length == 1; }
  // Drops a cell's text (its space becomes reclaimable; the shared blank
  // stays).
  void Release(const CellRef& ref) {
    if (!IsBlank(ref)) unused_ += ref.length;
  }
  // Rebuilds the block from the cells in use when most of it is unused.
  void ReclaimIfWorthIt();
  void ClampCurrent();

  std::string text_;             // the block: byte blank_ is ' '
  uint32_t blank_ = 0;           // where the " " of empty lines is
  size_t unused_ = 0;            // bytes of the block no cell uses
  std::vector<CellRef> cells_;   // rows of col_count_ cells, in storage order
  std::vector<uint32_t> order_;  // row r of the table is storage row order_[r]
  int col_count_;
  int fixed_rows_;
  int fixed_cols_;
  int row_;
  int col_;
  int default_col_width_ = 64;
  std::vector<int> col_widths_;
};

}  // namespace kestrin
