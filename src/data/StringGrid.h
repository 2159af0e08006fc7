// The table model behind every grid of the client: a rectangle of text cells
// with header rows and columns, plus the view state a window shows (current
// cell, column widths) and the per-table sort state of the double click.
//
// A table costs what its text costs. A loaded table keeps the restored bytes
// of its file as one block, and a row is split into cells only when one of
// its cells is first read or written, and only as far as that cell: an
// operation that looks at a few columns never pays for the rest. A cell of
// up to 7 bytes holds its text itself; a longer one is an offset and a
// length into the block or into a side store for text that operations
// write. The rows are an order of indexes, so a sort moves indexes, not
// text. A rewritten cell takes its new text in place when it fits, else at
// the end of the side store; the space it leaves there is reclaimed when it
// outweighs the text in use. As reading a cell may split its row, a table
// is read from one thread at a time, like any other change.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/LineSplit.h"
#include "data/ZeroedAllocator.h"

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
  // Calls fn(text) for each cell of a row in column order; nothing for a row
  // outside the table. The same as reading each cell, in one go; a row not
  // yet split is read from the block without being split.
  template <class Fn>
  void ForEachCellInRow(int row, Fn&& fn) const;
  // The texts of a row's cells in column order, the row split into cells
  // (for a pass that reads a row before it rewrites it); empty for a row
  // outside the table. The views are valid until the table next changes.
  void RowTexts(int row, std::vector<std::string_view>& texts) const;
  // Writing a cell outside the table changes nothing. The text may be a view
  // of this table's own cells.
  void SetCell(int col, int row, std::string_view text);

  // Rewrites the cells of a row from column `first_col` on, in column order:
  // `rewrite(col, text)` gets the cell's text and returns its new text (a
  // view of the caller's buffer, of a literal, or of the old text); it does
  // not read or change the table. The same as reading each cell and setting
  // it, without looking the row up again (and cells not yet split are
  // rewritten without being split first).
  template <class Rewrite>
  void RewriteRow(int row, int first_col, Rewrite&& rewrite);
  // A new text that rewrite may return instead of a view: 8 bytes may be
  // read from its start however short it is (a text in a buffer with room
  // after it, as FormatFixedInto writes), so that a short one goes into its
  // cell with one read.
  struct PaddedText {
    std::string_view text;
  };

  // Fills a row from the lines of a record's restored text: the row is
  // emptied, line k goes to column k, an empty line is stored as " ", lines
  // beyond the column count are dropped (line breaks: CR LF, CR or LF; a
  // NUL ends the text).
  void SetRowLines(int row, std::string_view text);

  // A whole table's new rows, made from records' restored text (split as
  // SetRowLines splits it), apart from any table until Replace puts them in
  // one.
  class NewCells;
  // The bytes a loaded file's rows are split from.
  using Block = std::vector<char, ZeroedAllocator<char>>;
  // Throws std::length_error when a block of this size cannot be addressed.
  static void CheckBlockSize(size_t bytes);
  // Replaces the table by the new cells: the counts are set as SetRowCount
  // and SetColCount set them, and every cell is replaced.
  void Replace(NewCells&& cells);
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

  // A count that moves on at every change of what a view shows: a cell's
  // text, the size, the order of the rows, the current cell, a column's
  // width. A view that saw the same count shows the table as it is. (The
  // fields below are settings and are not counted.)
  uint64_t Changes() const { return changes_; }

  // Whole-row selection (a view setting of the window).
  bool row_select = false;

  // Sort state of the table's double click: the column most recently
  // selected, and the direction of the next sort (descending first).
  int SelectedColumn = 0;
  bool SortAscending = false;

 private:
  // A cell: up to kInline bytes of text itself, with their count and a tag
  // in its last byte; or a 32-bit offset and a 30-bit length, with a flag
  // (kInBlock) for text in the block rather than in the side store. An
  // empty cell is all zero: CellRef{} anywhere, and a cell made without a
  // value in the cell array, whose memory comes zeroed.
  static constexpr size_t kInline = 7;
  static constexpr uint32_t kInBlock = uint32_t{1} << 30;
  struct alignas(8) CellRef {
    char bytes[8];
  };
  using Cells = std::vector<CellRef, ZeroedAllocator<CellRef>>;
  static bool IsInline(const CellRef& ref) {
    return (static_cast<unsigned char>(ref.bytes[7]) & 0x80) != 0;
  }
  static uint32_t Word(const CellRef& ref, size_t at) {
    uint32_t word;
    std::memcpy(&word, ref.bytes + at, 4);
    return word;
  }
  static bool InBlock(const CellRef& ref) {
    return !IsInline(ref) && (Word(ref, 4) & kInBlock) != 0;
  }
  static size_t Length(const CellRef& ref) {
    return IsInline(ref) ? static_cast<unsigned char>(ref.bytes[7]) & 0x7f
                         : Word(ref, 4) & (kInBlock - 1);
  }
  // A short text as a cell's word: its bytes, then its count and the tag in
  // the top byte. `readable` bytes from the text on may be read: with eight,
  // one load and a mask do; else two loads that may overlap.
  static uint64_t InlineWord(const char* text, size_t length, size_t readable) {
    uint64_t word = 0;
    if (readable >= 8) {
      std::memcpy(&word, text, 8);
      word &= (uint64_t{1} << (8 * length)) - 1;
    } else if (length >= 4) {
      uint32_t low, high;
      std::memcpy(&low, text, 4);
      std::memcpy(&high, text + length - 4, 4);
      word = low | uint64_t{high} << (8 * (length - 4));
    } else if (length > 0) {
      const auto byte = [&](size_t k) { return uint64_t{static_cast<unsigned char>(text[k])}; };
      word =
          byte(0) | byte(length / 2) << (8 * (length / 2)) | byte(length - 1) << (8 * (length - 1));
    }
    return word | uint64_t{0x80 | length} << 56;
  }
  // What rewrite returned: the text, and how many bytes may be read from it.
  static std::string_view TextOf(std::string_view text) { return text; }
  static std::string_view TextOf(const PaddedText& text) { return text.text; }
  static size_t ReadableOf(std::string_view text) { return text.size(); }
  static size_t ReadableOf(const PaddedText&) { return 8; }
  static CellRef InlineRef(std::string_view text) {
    const uint64_t word = InlineWord(text.data(), text.size(), text.size());
    CellRef ref;
    std::memcpy(ref.bytes, &word, 8);
    return ref;
  }
  static CellRef StoredRef(size_t offset, size_t length, bool in_block);
  // Cells are stored in bands of kBand rows, column by column within a
  // band: a column of neighbouring rows lies together (a sort reads few
  // cache lines), and a band's rows together (a row-by-row pass stays in
  // the cache).
  static constexpr size_t kBand = 64;
  static size_t Slot(size_t stored_row, size_t col, size_t cols) {
    return stored_row / kBand * kBand * cols + col * kBand + stored_row % kBand;
  }
  static size_t SlotsFor(size_t rows, size_t cols) {
    return (rows + kBand - 1) / kBand * kBand * cols;
  }
  // A stored row whose record is not yet wholly split: its lines from
  // `next` to `end` in the block go to the columns from `col` on.
  static constexpr uint32_t kSplit = UINT32_MAX;
  struct Pending {
    uint32_t next = 0;
    uint32_t end = 0;
    uint32_t col = kSplit;  // kSplit: every cell is in the cell array
  };
  bool NeedsSplit(size_t stored_row, size_t col) const {
    return !pending_.empty() && col >= pending_[stored_row].col;
  }
  // Splits the row's record up to column `col` (or to its end). Reading a
  // cell may split: the split cells are a cache of the block.
  void SplitRow(size_t stored_row, size_t col) const;
  // Walks the lines of a row not yet split, as SplitLines finds them (a
  // break is CR LF, a lone CR or a lone LF; a NUL ends the record; a break
  // at the very end makes no further line): line(col, text) for each, up to
  // column `last_col` or the record's end. `pending` moves on past them.
  template <class Line>
  void WalkLines(Pending& pending, size_t last_col, Line&& line) const;
  const CellRef& Ref(int col, int row) const {
    const size_t stored = order_[static_cast<size_t>(row)];
    if (NeedsSplit(stored, static_cast<size_t>(col))) SplitRow(stored, static_cast<size_t>(col));
    return cells_[Slot(stored, static_cast<size_t>(col), static_cast<size_t>(col_count_))];
  }
  CellRef& Ref(int col, int row) {
    return const_cast<CellRef&>(std::as_const(*this).Ref(col, row));
  }
  // The first cell of a row, every cell of it split.
  CellRef* RowCells(int row) const;
  const char* Base(const CellRef& ref) const { return InBlock(ref) ? block_.data() : text_.data(); }
  std::string_view Text(const CellRef& ref) const {
    if (IsInline(ref)) return std::string_view(ref.bytes, Length(ref));
    return std::string_view(Base(ref) + Word(ref, 0), Length(ref));
  }
  // Sets the counts and the header lowering, keeping no cells.
  void SetCounts(int rows, int cols);
  // Rebuilds the cells in row order with `cols` columns and `rows` rows,
  // keeping the cells that stay inside (rows not yet split may stay so).
  void Relayout(int rows, int cols);
  // Gives a cell new text: in the cell when it is short, in place when it
  // fits, else at the end of the side store. The text may be a view of the
  // table's own cells.
  void Place(CellRef& ref, std::string_view text);
  // Gives a cell of a record not yet split, whose text is the line `old` of
  // the block, new text: as splitting it and placing the text would.
  void PlaceOverLine(CellRef& ref, std::string_view old, std::string_view text);
  // Place for what a rewrite returned: a short text inline, without a call.
  template <class Result>
  void PlaceResult(CellRef& ref, const Result& result) {
    const std::string_view text = TextOf(result);
    if (text.size() - 1 < kInline) {
      const uint64_t word = InlineWord(text.data(), text.size(), ReadableOf(result));
      Release(ref);
      std::memcpy(ref.bytes, &word, 8);
    } else {
      Place(ref, text);
    }
  }
  // Places text at the end of the side store; returns its cell.
  CellRef Append(std::string_view text);
  // Drops a cell's text (its space in the side store becomes reclaimable).
  void Release(const CellRef& ref) {
    if (!IsInline(ref) && !InBlock(ref)) unused_ += Length(ref);
  }
  // Rebuilds the side store from the cells in use when most of it is unused.
  void ReclaimIfWorthIt();
  void ClampCurrent();

  Block block_;                           // a loaded file's restored bytes
  Block text_;                            // the side store
  size_t unused_ = 0;                     // bytes of the side store no cell uses
  mutable Cells cells_;                   // the stored rows' cells, in bands (Slot)
  mutable std::vector<Pending> pending_;  // per stored row; empty when none is
  std::vector<uint32_t> order_;           // row r of the table is stored row order_[r]
  size_t stored_rows_ = 0;                // stored rows in use
  int col_count_;
  int fixed_rows_;
  int fixed_cols_;
  int row_;
  int col_;
  int default_col_width_ = 64;
  std::vector<int> col_widths_;
  uint64_t changes_ = 0;
};

// The rows of a whole table in the making: the records' restored text goes
// into one block, split into cells when the table reads them.
class StringGrid::NewCells {
 public:
  NewCells(int rows, int cols);
  // Room for this many bytes of records in all.
  void Reserve(size_t bytes);
  // The next row from the lines of a record's restored text (`reversed`:
  // the record as stored reversed, restored here); rows past the count are
  // ignored.
  void AddRecord(std::string_view text, bool reversed = false);
  // The bytes of a whole file as the block; its records, restored in place,
  // are then named in order by AddRecordAt.
  void TakeBlock(Block&& block);
  void AddRecordAt(size_t offset, size_t length);

 private:
  friend class StringGrid;
  int rows_, cols_;
  Block block_;
  std::vector<Pending> pending_;
};

template <class Line>
void StringGrid::WalkLines(Pending& pending, size_t last_col, Line&& line) const {
  const size_t cols = static_cast<size_t>(col_count_);
  const char* base = block_.data();
  const char* end = base + pending.end;
  while (pending.col <= last_col) {
    const char* start = base + pending.next;
    if (start >= end) break;
    const char* brk = NextBreak(start, end);
    const size_t length = static_cast<size_t>(brk - start);
    const bool last = brk == end || *brk == '\0';
    if (length == 0 && last) break;
    line(static_cast<size_t>(pending.col), std::string_view(start, length));
    if (last || ++pending.col >= cols) break;
    const char* next = brk + 1;
    if (*brk == '\r' && next < end && *next == '\n') ++next;
    pending.next = static_cast<uint32_t>(next - base);
  }
  if (pending.col <= last_col) pending.col = kSplit;
}

template <class Fn>
void StringGrid::ForEachCellInRow(int row, Fn&& fn) const {
  if (!Contains(0, row)) return;
  const size_t stored = order_[static_cast<size_t>(row)];
  const size_t cols = static_cast<size_t>(col_count_);
  const CellRef* cell = &cells_[Slot(stored, 0, cols)];
  const size_t split = NeedsSplit(stored, cols - 1) ? pending_[stored].col : cols;
  size_t c = 0;
  for (; c < split; ++c) fn(Text(cell[c * kBand]));
  if (c == cols) return;
  // The rest straight from the block; the row stays as it is.
  Pending rest = pending_[stored];
  WalkLines(rest, cols - 1, [&](size_t, std::string_view line) {
    fn(line.empty() ? std::string_view(" ") : line);
    ++c;
  });
  for (; c < cols; ++c) fn(std::string_view());
}

template <class Rewrite>
void StringGrid::RewriteRow(int row, int first_col, Rewrite&& rewrite) {
  if (!Contains(0, row)) return;
  ++changes_;
  const size_t stored = order_[static_cast<size_t>(row)];
  const size_t cols = static_cast<size_t>(col_count_);
  const size_t from = static_cast<size_t>(std::max(first_col, 0));
  CellRef* const first = &cells_[Slot(stored, 0, cols)];
  size_t c = from;
  if (from < cols && NeedsSplit(stored, cols - 1)) {
    // A record not wholly split: the cells before `from` keep their text
    // and are split; the split cells from `from` on go the usual way; the
    // rest are rewritten straight from the record's lines, never split.
    if (from > 0 && NeedsSplit(stored, from - 1)) SplitRow(stored, from - 1);
    for (const size_t split = std::min<size_t>(pending_[stored].col, cols); c < split; ++c) {
      CellRef& ref = first[c * kBand];
      PlaceResult(ref, rewrite(static_cast<int>(c), Text(ref)));
    }
    WalkLines(pending_[stored], cols - 1, [&](size_t col, std::string_view line) {
      const std::string_view old = line.empty() ? std::string_view(" ") : line;
      const auto result = rewrite(static_cast<int>(col), old);
      const std::string_view text = TextOf(result);
      CellRef& ref = first[col * kBand];
      if (text.size() - 1 < kInline) {
        // The usual case, without a call.
        const uint64_t word = InlineWord(text.data(), text.size(), ReadableOf(result));
        std::memcpy(ref.bytes, &word, 8);
      } else {
        PlaceOverLine(ref, old, text);
      }
      c = col + 1;
    });
  }
  for (; c < cols; ++c) {
    CellRef& ref = first[c * kBand];
    PlaceResult(ref, rewrite(static_cast<int>(c), Text(ref)));
  }
  ReclaimIfWorthIt();
}

}  // namespace kestrin
