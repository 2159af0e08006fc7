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

namespace kestrin {

namespace {

constexpr size_t kMaxText = std::numeric_limits<uint32_t>::max();
// The unused part of the block is reclaimed once it is this large and larger
// than the part in use.
constexpr size_t kReclaimFrom = size_t{1} << 16;

[[noreturn]] void TooLarge() {
  throw std::length_error("表格的文字超出 4 GB，无法容纳。");
}

}  // namespace

// A cell's tag is its last byte: the top byte of a little-endian word.
static_assert(std::endian::native == std::endian::little);

StringGrid::CellRef StringGrid::InlineRef(std::string_view text) {
  // Gathered in a register: cheaper than a copy of a few bytes.
  uint64_t word = uint64_t{0x80 | text.size()} << 56;
  for (size_t k = 0; k < text.size(); ++k) {
    word |= uint64_t{static_cast<unsigned char>(text[k])} << (8 * k);
  }
  CellRef ref;
  std::memcpy(ref.bytes, &word, 8);
  return ref;
}

StringGrid::CellRef StringGrid::StoredRef(size_t offset, size_t length) {
  if (offset > kMaxText || length >= (size_t{1} << 31)) TooLarge();
  CellRef ref;
  const uint32_t words[2] = {static_cast<uint32_t>(offset), static_cast<uint32_t>(length)};
  std::memcpy(ref.bytes, words, 8);
  return ref;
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
  Cells cells(SlotsFor(static_cast<size_t>(rows), new_cols));
  for (int r = 0; r < RowCount(); ++r) {
    for (int c = 0; c < col_count_; ++c) {
      const CellRef& ref = Ref(c, r);
      if (r < rows && c < cols) {
        cells[Slot(static_cast<size_t>(r), static_cast<size_t>(c), new_cols)] = ref;
      } else {
        Release(ref);
      }
    }
  }
  cells_ = std::move(cells);
  order_.resize(static_cast<size_t>(rows));
  std::iota(order_.begin(), order_.end(), 0u);
  stored_rows_ = static_cast<size_t>(rows);
}

void StringGrid::SetRowCount(int count) {
  count = std::max(count, 1);
  if (count <= fixed_rows_) fixed_rows_ = count - 1;
  const int rows = RowCount();
  if (count > rows) {
    // New rows take new stored rows at the end.
    const size_t first = stored_rows_;
    stored_rows_ += static_cast<size_t>(count - rows);
    cells_.resize(SlotsFor(stored_rows_, static_cast<size_t>(col_count_)), CellRef{});
    for (int k = 0; k < count - rows; ++k) order_.push_back(static_cast<uint32_t>(first + k));
  } else if (count < rows) {
    Relayout(count, col_count_);
    ReclaimIfWorthIt();
  }
  ClampCurrent();
}

void StringGrid::SetColCount(int count) {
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
  // The text may be a view of the block, which growing moves.
  const std::less<const char*> before;
  const bool inside =
      !before(text.data(), text_.data()) && before(text.data(), text_.data() + text_.size());
  const size_t from = inside ? static_cast<size_t>(text.data() - text_.data()) : 0;
  const CellRef ref = StoredRef(text_.size(), text.size());
  if (inside) {
    text_.append(text_, from, text.size());
  } else {
    text_.append(text);
  }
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
  } else if (!IsInline(ref) && text.size() <= Word(ref, 4)) {
    // In place; the text may overlap the cell's own.
    std::memmove(text_.data() + Word(ref, 0), text.data(), text.size());
    unused_ += Word(ref, 4) - text.size();
    ref = StoredRef(Word(ref, 0), text.size());
  } else {
    const CellRef placed = Append(text);
    Release(ref);
    ref = placed;
  }
}

void StringGrid::SetCell(int col, int row, std::string_view text) {
  if (!Contains(col, row)) return;
  Place(Ref(col, row), text);
  ReclaimIfWorthIt();
}

void StringGrid::SetRowLines(int row, std::string_view text) {
  if (!Contains(0, row)) return;
  ClearRow(row);
  int col = 0;
  SplitLines(text, [&](std::string_view line) {
    Place(Ref(col, row), line.empty() ? std::string_view(" ") : line);
    return ++col < col_count_;
  });
  ReclaimIfWorthIt();
}

StringGrid::NewCells::NewCells(int rows, int cols)
    : rows_(rows),
      cols_(cols),
      cells_(SlotsFor(static_cast<size_t>(std::max(rows, 1)),
                      static_cast<size_t>(std::max(cols, 1)))) {}

void StringGrid::NewCells::AddRecord(std::string_view text) {
  const size_t width = static_cast<size_t>(std::max(cols_, 1));
  if (next_ >= static_cast<size_t>(std::max(rows_, 1))) return;
  CellRef* row = cells_.data() + Slot(next_++, 0, width);
  size_t col = 0;
  SplitLines(text, [&](std::string_view line) {
    CellRef& cell = row[col * kBand];
    if (line.empty()) {
      cell = InlineRef(" ");
    } else if (line.size() <= kInline) {
      cell = InlineRef(line);
    } else {
      if (line.size() > kMaxText - text_.size()) TooLarge();
      cell = StoredRef(text_.size(), line.size());
      text_.append(line);
    }
    return ++col < width;
  });
}

void StringGrid::Replace(NewCells&& cells) {
  SetCounts(cells.rows_, cells.cols_);
  const size_t rows = static_cast<size_t>(std::max(cells.rows_, 1));
  cells_ = std::move(cells.cells_);
  order_.resize(rows);
  std::iota(order_.begin(), order_.end(), 0u);
  stored_rows_ = rows;
  text_ = std::move(cells.text_);
  text_.shrink_to_fit();
  unused_ = 0;
  ClampCurrent();
}

void StringGrid::ReverseCell(int col, int row) {
  if (!Contains(col, row)) return;
  CellRef& ref = Ref(col, row);
  char* text = IsInline(ref) ? ref.bytes : text_.data() + Word(ref, 0);
  std::reverse(text, text + Length(ref));
}

void StringGrid::SwapRows(int a, int b) {
  if (a == b || !Contains(0, a) || !Contains(0, b)) return;
  std::swap(order_[static_cast<size_t>(a)], order_[static_cast<size_t>(b)]);
}

void StringGrid::ClearRow(int row) {
  if (!Contains(0, row)) return;
  for (int c = 0; c < col_count_; ++c) {
    CellRef& ref = Ref(c, row);
    Release(ref);
    ref = {};
  }
}

void StringGrid::Clear() {
  std::fill(cells_.begin(), cells_.end(), CellRef{});
  std::string().swap(text_);
  unused_ = 0;
}

void StringGrid::ReclaimIfWorthIt() {
  if (unused_ < kReclaimFrom || unused_ < text_.size() - unused_) return;
  std::string text;
  text.reserve(text_.size() - unused_);
  for (CellRef& ref : cells_) {
    if (IsInline(ref)) continue;
    const size_t length = Word(ref, 4);
    const size_t offset = text.size();
    text.append(text_, Word(ref, 0), length);
    ref = length == 0 ? CellRef{} : StoredRef(offset, length);
  }
  text_ = std::move(text);
  unused_ = 0;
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

size_t StringGrid::BytesHeld() const {
  return text_.capacity() + cells_.capacity() * sizeof(CellRef) +
         order_.capacity() * sizeof(uint32_t) + col_widths_.capacity() * sizeof(int);
}

}  // namespace kestrin
