#include "data/StringGrid.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <utility>

#include "data/LineSplit.h"
#include "data/ReverseBytes.h"

namespace kestrin {

namespace {

constexpr size_t kMaxText = std::numeric_limits<uint32_t>::max();
// The unused part of the side store is reclaimed once it is this large and
// larger than the part in use.
constexpr size_t kReclaimFrom = size_t{1} << 16;

[[noreturn]] void TooLarge() {
  throw std::length_error("表格的文字超出 4 GB，无法容纳。");
}

}  // namespace

// A cell's tag is its last byte: the top byte of a little-endian word.
static_assert(std::endian::native == std::endian::little);

StringGrid::CellRef StringGrid::StoredRef(size_t offset, size_t length, bool in_block) {
  if (offset > kMaxText || length >= kInBlock) TooLarge();
  CellRef ref;
  const uint32_t words[2] = {static_cast<uint32_t>(offset),
                             static_cast<uint32_t>(length) | (in_block ? kInBlock : 0)};
  std::memcpy(ref.bytes, words, 8);
  return ref;
}

void StringGrid::CheckBlockSize(size_t bytes) {
  if (bytes > kMaxText) TooLarge();
}

StringGrid::StringGrid(int cols, int rows, int fixed_cols, int fixed_rows)
    : col_count_(std::max(cols, 1)),
      fixed_rows_(std::clamp(fixed_rows, 0, std::max(rows, 1) - 1)),
      fixed_cols_(std::clamp(fixed_cols, 0, std::max(cols, 1) - 1)),
      row_(fixed_rows_),
      col_(fixed_cols_) {
  const size_t row_count = static_cast<size_t>(std::max(rows, 1));
  cells_.assign(SlotsFor(row_count, static_cast<size_t>(col_count_)), CellRef{});
  order_.resize(row_count);
  std::iota(order_.begin(), order_.end(), 0u);
  stored_rows_ = row_count;
  col_widths_.assign(static_cast<size_t>(col_count_), default_col_width_);
}

void StringGrid::SetCounts(int rows, int cols) {
  rows = std::max(rows, 1);
  if (rows <= fixed_rows_) fixed_rows_ = rows - 1;
  cols = std::max(cols, 1);
  if (cols <= fixed_cols_) fixed_cols_ = cols - 1;
  col_count_ = cols;
  col_widths_.resize(static_cast<size_t>(cols), default_col_width_);
}

void StringGrid::Relayout(int rows, int cols) {
  const size_t new_cols = static_cast<size_t>(cols);
  const size_t old_cols = static_cast<size_t>(col_count_);
  // Rows not yet split stay so while most of them stay and no column is
  // added (a row's lines past the columns it was loaded with are gone). Else
  // every kept row is split, its text moves to the side store and the block
  // goes.
  const bool lazy = !pending_.empty() && new_cols <= old_cols && 2 * rows >= RowCount();
  std::vector<Pending> pending(lazy ? static_cast<size_t>(rows) : 0);
  Cells cells(SlotsFor(static_cast<size_t>(rows), new_cols));
  for (int r = 0; r < RowCount(); ++r) {
    const size_t stored = order_[static_cast<size_t>(r)];
    if (r >= rows) {
      // A dropped row: its cells not yet split hold nothing to release.
      for (size_t c = 0; c < old_cols; ++c) Release(cells_[Slot(stored, c, old_cols)]);
      continue;
    }
    const CellRef* first = lazy ? &cells_[Slot(stored, 0, old_cols)] : RowCells(r);
    for (size_t c = 0; c < old_cols; ++c) {
      const CellRef& ref = first[c * kBand];
      if (c >= new_cols) {
        Release(ref);
      } else {
        const bool moves = !lazy && InBlock(ref);
        cells[Slot(static_cast<size_t>(r), c, new_cols)] = moves ? Append(Text(ref)) : ref;
      }
    }
    if (lazy) {
      Pending& row = pending[static_cast<size_t>(r)];
      row = pending_[stored];
      if (row.col != kSplit && row.col >= new_cols) row.col = kSplit;
    }
  }
  cells_ = std::move(cells);
  pending_ = std::move(pending);
  if (!lazy) Block().swap(block_);
  order_.resize(static_cast<size_t>(rows));
  std::iota(order_.begin(), order_.end(), 0u);
  stored_rows_ = static_cast<size_t>(rows);
}

void StringGrid::SetRowCount(int count) {
  ++changes_;
  count = std::max(count, 1);
  if (count <= fixed_rows_) fixed_rows_ = count - 1;
  const int rows = RowCount();
  if (count > rows) {
    // New rows take new stored rows at the end.
    const size_t first = stored_rows_;
    stored_rows_ += static_cast<size_t>(count - rows);
    cells_.resize(SlotsFor(stored_rows_, static_cast<size_t>(col_count_)), CellRef{});
    if (!pending_.empty()) pending_.resize(stored_rows_);
    for (int k = 0; k < count - rows; ++k) order_.push_back(static_cast<uint32_t>(first + k));
  } else if (count < rows) {
    Relayout(count, col_count_);
    ReclaimIfWorthIt();
  }
  ClampCurrent();
}

void StringGrid::SetColCount(int count) {
  ++changes_;
  count = std::max(count, 1);
  if (count <= fixed_cols_) fixed_cols_ = count - 1;
  if (count != col_count_) {
    Relayout(RowCount(), count);
    ReclaimIfWorthIt();
  }
  col_count_ = count;
  col_widths_.resize(static_cast<size_t>(count), default_col_width_);
  ClampCurrent();
}

StringGrid::CellRef StringGrid::Append(std::string_view text) {
  if (text.size() > kMaxText - text_.size()) TooLarge();
  // The text may be a view of the side store, which growing moves.
  const std::less<const char*> before;
  const bool inside =
      !before(text.data(), text_.data()) && before(text.data(), text_.data() + text_.size());
  const size_t from = inside ? static_cast<size_t>(text.data() - text_.data()) : 0;
  const size_t at = text_.size();
  const CellRef ref = StoredRef(at, text.size(), false);
  if (text.empty()) return ref;
  const char* const source = inside ? nullptr : text.data();
  text_.resize(at + text.size());
  std::memcpy(text_.data() + at, inside ? text_.data() + from : source, text.size());
  return ref;
}

void StringGrid::Place(CellRef& ref, std::string_view text) {
  if (text.empty()) {
    Release(ref);
    ref = CellRef{};
  } else if (text.size() <= kInline) {
    const CellRef placed = InlineRef(text);  // the text may be the cell's own
    Release(ref);
    ref = placed;
  } else if (!IsInline(ref) && text.size() <= Length(ref)) {
    // In place; the text may overlap the cell's own.
    const bool in_block = InBlock(ref);
    char* base = in_block ? block_.data() : text_.data();
    std::memmove(base + Word(ref, 0), text.data(), text.size());
    if (!in_block) unused_ += Length(ref) - text.size();
    ref = StoredRef(Word(ref, 0), text.size(), in_block);
  } else {
    const CellRef placed = Append(text);
    Release(ref);
    ref = placed;
  }
}

void StringGrid::PlaceOverLine(CellRef& ref, std::string_view old, std::string_view text) {
  if (text.empty()) {
    ref = CellRef{};
  } else if (text.size() <= kInline) {
    ref = InlineRef(text);
  } else if (old.size() > kInline && text.size() <= old.size()) {
    // In place in the block, where the old text was.
    const size_t offset = static_cast<size_t>(old.data() - block_.data());
    std::memmove(block_.data() + offset, text.data(), text.size());
    ref = StoredRef(offset, text.size(), true);
  } else {
    ref = Append(text);
  }
}

void StringGrid::SetCell(int col, int row, std::string_view text) {
  if (!Contains(col, row)) return;
  ++changes_;
  Place(Ref(col, row), text);
  ReclaimIfWorthIt();
}

void StringGrid::SetRowLines(int row, std::string_view text) {
  if (!Contains(0, row)) return;
  ++changes_;
  ClearRow(row);
  int col = 0;
  SplitLines(text, [&](std::string_view line) {
    Place(Ref(col, row), line.empty() ? std::string_view(" ") : line);
    return ++col < col_count_;
  });
  ReclaimIfWorthIt();
}

StringGrid::CellRef* StringGrid::RowCells(int row) const {
  const size_t stored = order_[static_cast<size_t>(row)];
  const size_t cols = static_cast<size_t>(col_count_);
  if (NeedsSplit(stored, cols - 1)) SplitRow(stored, cols - 1);
  return &cells_[Slot(stored, 0, cols)];
}

void StringGrid::RowTexts(int row, std::vector<std::string_view>& texts) const {
  texts.clear();
  if (!Contains(0, row)) return;
  const CellRef* cell = RowCells(row);
  for (int c = 0; c < col_count_; ++c, cell += kBand) texts.push_back(Text(*cell));
}

void StringGrid::SplitRow(size_t stored_row, size_t col) const {
  CellRef* row = &cells_[Slot(stored_row, 0, static_cast<size_t>(col_count_))];
  const char* base = block_.data();
  const char* block_end = base + block_.size();
  WalkLines(pending_[stored_row], col, [&](size_t c, std::string_view line) {
    CellRef& cell = row[c * kBand];
    uint64_t word;
    if (line.empty()) {
      word = InlineWord(" ", 1, 1);
    } else if (line.size() <= kInline) {
      word = InlineWord(line.data(), line.size(), static_cast<size_t>(block_end - line.data()));
    } else {
      cell = StoredRef(static_cast<size_t>(line.data() - base), line.size(), true);
      return;
    }
    std::memcpy(cell.bytes, &word, 8);
  });
}

StringGrid::NewCells::NewCells(int rows, int cols) : rows_(rows), cols_(cols) {}

void StringGrid::NewCells::Reserve(size_t bytes) {
  block_.reserve(bytes);
}

void StringGrid::NewCells::AddRecord(std::string_view text, bool reversed) {
  if (pending_.size() >= static_cast<size_t>(std::max(rows_, 1))) return;
  const size_t offset = block_.size();
  CheckBlockSize(offset + text.size());
  block_.resize(offset + text.size());
  char* at = block_.data() + offset;
  if (!text.empty()) std::memcpy(at, text.data(), text.size());
  if (reversed) ReverseBytes(at, at + text.size());
  AddRecordAt(offset, text.size());
}

void StringGrid::NewCells::TakeBlock(Block&& block) {
  CheckBlockSize(block.size());
  block_ = std::move(block);
}

void StringGrid::NewCells::AddRecordAt(size_t offset, size_t length) {
  if (pending_.size() >= static_cast<size_t>(std::max(rows_, 1))) return;
  CheckBlockSize(offset + length);
  pending_.push_back(
      Pending{static_cast<uint32_t>(offset), static_cast<uint32_t>(offset + length), 0});
}

void StringGrid::Replace(NewCells&& cells) {
  ++changes_;
  SetCounts(cells.rows_, cells.cols_);
  const size_t rows = static_cast<size_t>(std::max(cells.rows_, 1));
  Cells(SlotsFor(rows, static_cast<size_t>(col_count_))).swap(cells_);
  order_.resize(rows);
  std::iota(order_.begin(), order_.end(), 0u);
  stored_rows_ = rows;
  block_ = std::move(cells.block_);
  pending_ = std::move(cells.pending_);
  pending_.resize(rows);
  Block().swap(text_);
  unused_ = 0;
  ClampCurrent();
}

void StringGrid::ReverseCell(int col, int row) {
  if (!Contains(col, row)) return;
  ++changes_;
  CellRef& ref = Ref(col, row);
  char* text = IsInline(ref)  ? ref.bytes
               : InBlock(ref) ? block_.data() + Word(ref, 0)
                              : text_.data() + Word(ref, 0);
  std::reverse(text, text + Length(ref));
}

void StringGrid::SwapRows(int a, int b) {
  if (a == b || !Contains(0, a) || !Contains(0, b)) return;
  ++changes_;
  std::swap(order_[static_cast<size_t>(a)], order_[static_cast<size_t>(b)]);
}

void StringGrid::ClearRow(int row) {
  if (!Contains(0, row)) return;
  ++changes_;
  // The cells not yet split are empty already.
  const size_t stored = order_[static_cast<size_t>(row)];
  if (!pending_.empty()) pending_[stored].col = kSplit;
  const size_t cols = static_cast<size_t>(col_count_);
  for (size_t c = 0; c < cols; ++c) {
    CellRef& ref = cells_[Slot(stored, c, cols)];
    Release(ref);
    ref = {};
  }
}

void StringGrid::Clear() {
  ++changes_;
  std::fill(cells_.begin(), cells_.end(), CellRef{});
  Block().swap(text_);
  Block().swap(block_);
  std::vector<Pending>().swap(pending_);
  unused_ = 0;
}

void StringGrid::ReclaimIfWorthIt() {
  if (unused_ < kReclaimFrom || unused_ < text_.size() - unused_) return;
  Block text;
  text.reserve(text_.size() - unused_);
  for (CellRef& ref : cells_) {
    if (IsInline(ref) || InBlock(ref)) continue;
    const size_t length = Length(ref);
    const size_t offset = text.size();
    text.insert(text.end(), text_.begin() + Word(ref, 0), text_.begin() + Word(ref, 0) + length);
    ref = length == 0 ? CellRef{} : StoredRef(offset, length, false);
  }
  text_ = std::move(text);
  unused_ = 0;
}

void StringGrid::SetRow(int row) {
  ++changes_;
  row_ = row;
  ClampCurrent();
}

void StringGrid::SetCol(int col) {
  ++changes_;
  col_ = col;
  ClampCurrent();
}

void StringGrid::ClampCurrent() {
  row_ = std::clamp(row_, fixed_rows_, RowCount() - 1);
  col_ = std::clamp(col_, fixed_cols_, col_count_ - 1);
}

void StringGrid::SetDefaultColWidth(int width) {
  ++changes_;
  default_col_width_ = width;
  std::fill(col_widths_.begin(), col_widths_.end(), width);
}

int StringGrid::ColWidth(int col) const {
  return col >= 0 && col < col_count_ ? col_widths_[static_cast<size_t>(col)] : default_col_width_;
}

void StringGrid::SetColWidth(int col, int width) {
  if (col < 0 || col >= col_count_) return;
  ++changes_;
  col_widths_[static_cast<size_t>(col)] = width;
}

size_t StringGrid::BytesHeld() const {
  return block_.capacity() + text_.capacity() + cells_.capacity() * sizeof(CellRef) +
         pending_.capacity() * sizeof(Pending) + order_.capacity() * sizeof(uint32_t) +
         col_widths_.capacity() * sizeof(int);
}

}  // namespace kestrin
