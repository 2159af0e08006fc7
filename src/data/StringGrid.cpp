#include "data/StringGrid.h"

#include <algorithm>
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

StringGrid::StringGrid(int cols, int rows, int fixed_cols, int fixed_rows)
    : text_(" "),
      col_count_(std::max(cols, 1)),
      fixed_rows_(std::clamp(fixed_rows, 0, std::max(rows, 1) - 1)),
      fixed_cols_(std::clamp(fixed_cols, 0, std::max(cols, 1) - 1)),
      row_(fixed_rows_),
      col_(fixed_cols_) {
  const size_t row_count = static_cast<size_t>(std::max(rows, 1));
  cells_.assign(row_count * static_cast<size_t>(col_count_), CellRef{});
  order_.resize(row_count);
  std::iota(order_.begin(), order_.end(), 0u);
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
  std::vector<CellRef> cells(static_cast<size_t>(rows) * new_cols);
  for (int r = 0; r < RowCount(); ++r) {
    for (int c = 0; c < col_count_; ++c) {
      const CellRef& ref = Ref(c, r);
      if (r < rows && c < cols) {
        cells[static_cast<size_t>(r) * new_cols + static_cast<size_t>(c)] = ref;
      } else {
        Release(ref);
      }
    }
  }
  cells_ = std::move(cells);
  order_.resize(static_cast<size_t>(rows));
  std::iota(order_.begin(), order_.end(), 0u);
}

void StringGrid::SetRowCount(int count) {
  count = std::max(count, 1);
  if (count <= fixed_rows_) fixed_rows_ = count - 1;
  const int rows = RowCount();
  if (count > rows) {
    // New rows take new storage rows at the end.
    const uint32_t first = static_cast<uint32_t>(cells_.size() / static_cast<size_t>(col_count_));
    cells_.resize(cells_.size() + static_cast<size_t>(count - rows) * col_count_, CellRef{});
    for (int k = 0; k < count - rows; ++k) order_.push_back(first + static_cast<uint32_t>(k));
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
  if (text.empty()) return {};
  if (text.size() > kMaxText - text_.size()) TooLarge();
  // The text may be a view of the block, which growing moves.
  const std::less<const char*> before;
  const bool inside =
      !before(text.data(), text_.data()) && before(text.data(), text_.data() + text_.size());
  const size_t from = inside ? static_cast<size_t>(text.data() - text_.data()) : 0;
  const CellRef ref{static_cast<uint32_t>(text_.size()), static_cast<uint32_t>(text.size())};
  if (inside) {
    text_.append(text_, from, text.size());
  } else {
    text_.append(text);
  }
  return ref;
}

void StringGrid::SetCell(int col, int row, std::string_view text) {
  if (!Contains(col, row)) return;
  CellRef& ref = Ref(col, row);
  if (text.size() <= ref.length && !IsBlank(ref)) {
    // In place; the text may overlap the cell's own.
    if (!text.empty()) std::memmove(text_.data() + ref.offset, text.data(), text.size());
    unused_ += ref.length - text.size();
    ref.length = static_cast<uint32_t>(text.size());
    ReclaimIfWorthIt();
    return;
  }
  const CellRef placed = Append(text);
  Release(ref);
  ref = placed;
  ReclaimIfWorthIt();
}

void StringGrid::SetRowLines(int row, std::string_view text) {
  if (!Contains(0, row)) return;
  ClearRow(row);
  int col = 0;
  SplitLines(text, [&](std::string_view line) {
    CellRef& ref = Ref(col, row);
    ref = line.empty() ? CellRef{blank_, 1} : Append(line);
    return ++col < col_count_;
  });
  ReclaimIfWorthIt();
}

void StringGrid::LoadLines(int rows, int cols, std::string block, size_t blank,
                           const std::vector<Span>& records) {
  if (block.size() > kMaxText || blank >= block.size() || block[blank] != ' ') {
    throw std::invalid_argument("StringGrid::LoadLines: no blank in the block");
  }
  SetCounts(rows, cols);
  rows = std::max(rows, 1);
  const size_t width = static_cast<size_t>(col_count_);
  std::vector<CellRef>().swap(cells_);  // the old cells go before the new ones come
  cells_.assign(static_cast<size_t>(rows) * width, CellRef{});
  order_.resize(static_cast<size_t>(rows));
  std::iota(order_.begin(), order_.end(), 0u);
  text_ = std::move(block);
  blank_ = static_cast<uint32_t>(blank);
  size_t used = 1;
  const size_t filled = std::min(records.size(), static_cast<size_t>(rows));
  for (size_t r = 0; r < filled; ++r) {
    CellRef* row = cells_.data() + r * width;
    size_t col = 0;
    const Span& span = records[r];
    SplitLines(std::string_view(text_).substr(span.offset, span.length),
               [&](std::string_view line) {
                 if (line.empty()) {
                   row[col] = CellRef{blank_, 1};
                 } else {
                   row[col] = CellRef{static_cast<uint32_t>(line.data() - text_.data()),
                                      static_cast<uint32_t>(line.size())};
                   used += line.size();
                 }
                 return ++col < width;
               });
  }
  unused_ = text_.size() - used;
  ClampCurrent();
}

void StringGrid::ReverseCell(int col, int row) {
  if (!Contains(col, row)) return;
  const CellRef& ref = Ref(col, row);
  // The shared blank reads the same either way.
  if (ref.offset != blank_)
    std::reverse(text_.data() + ref.offset, text_.data() + ref.offset + ref.length);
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
  std::string(" ").swap(text_);
  blank_ = 0;
  unused_ = 0;
}

void StringGrid::ReclaimIfWorthIt() {
  if (unused_ < kReclaimFrom || unused_ < text_.size() - unused_) return;
  std::string text(" ");
  text.reserve(text_.size() - unused_ + 1);
  for (CellRef& ref : cells_) {
    if (ref.length == 0) {
      ref = {};
    } else if (IsBlank(ref)) {
      ref = {0, 1};
    } else {
      const uint32_t offset = static_cast<uint32_t>(text.size());
      text.append(text_, ref.offset, ref.length);
      ref.offset = offset;
    }
  }
  text_ = std::move(text);
  blank_ = 0;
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
