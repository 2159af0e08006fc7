#include "data/TableSort.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "data/NumberText.h"
#include "data/TextUtil.h"

namespace kestrin {

namespace {

// A sort key per row, parsed once per sort and moved with its row.
struct Key {
  enum State : unsigned char { kNumber, kEmpty, kInvalid };
  double value;
  State state;
};

Key KeyOf(std::string_view text) {
  if (text.empty()) return {0.0, Key::kEmpty};
  double value;
  return ParseNumberTo(text, value) ? Key{value, Key::kNumber} : Key{0.0, Key::kInvalid};
}

class QuickSort {
 public:
  QuickSort(StringGrid& grid, int column, bool ascending)
      : grid_(grid), column_(column), ascending_(ascending), lo_(grid.FixedRows()) {
    const int hi = grid.RowCount() - 1;
    // The texts first, then their keys: the reads of the rows do not wait
    // for one another.
    std::vector<std::string_view> texts;
    texts.reserve(static_cast<size_t>(std::max(hi - lo_ + 1, 0)));
    for (int r = lo_; r <= hi; ++r) texts.push_back(grid.Cell(column, r));
    keys_.reserve(texts.size());
    for (std::string_view text : texts) keys_.push_back(KeyOf(text));
  }

  // False when a cell that is not a number stopped the sort.
  bool Run() {
    // Ranges wait on a stack, the lower part on top, so they are sorted in
    // the order the recursive form sorts them; deep recursion cannot
    // overflow the thread's stack.
    std::vector<std::pair<int, int>> ranges{{lo_, grid_.RowCount() - 1}};
    while (!ranges.empty()) {
      const auto [lo, hi] = ranges.back();
      ranges.pop_back();
      int i = lo;
      int j = hi;
      if (!SortRange(lo, hi, i, j)) return false;
      if (i < hi) ranges.emplace_back(i, hi);
      if (lo < j) ranges.emplace_back(lo, j);
    }
    return true;
  }

 private:
  Key& KeyAt(int row) { return keys_[static_cast<size_t>(row - lo_)]; }
  bool InRange(int row) const { return row >= lo_ && row < grid_.RowCount(); }

  void ZeroIfEmpty(int row) {
    Key& key = KeyAt(row);
    if (key.state == Key::kEmpty) {
      grid_.SetCell(column_, row, "0");
      key = {0.0, Key::kNumber};
    }
  }

  // Partitions lo..hi; i and j end where the recursion continues.
  bool SortRange(int lo, int hi, int& i, int& j) {
    const Key pivot_key = KeyAt((lo + hi) / 2);
    Key pivot = pivot_key.state == Key::kEmpty ? Key{0.0, Key::kNumber} : pivot_key;
    do {
      ZeroIfEmpty(i);
      ZeroIfEmpty(j);
      if (pivot.state != Key::kNumber) return false;
      if (ascending_) {
        for (;;) {
          if (!InRange(i) || KeyAt(i).state != Key::kNumber) return false;
          if (!(KeyAt(i).value < pivot.value)) break;
          ++i;
        }
        for (;;) {
          if (!InRange(j) || KeyAt(j).state != Key::kNumber) return false;
          if (!(KeyAt(j).value > pivot.value)) break;
          --j;
        }
      } else {
        for (;;) {
          if (!InRange(i) || KeyAt(i).state != Key::kNumber) return false;
          if (!(KeyAt(i).value > pivot.value)) break;
          ++i;
        }
        for (;;) {
          if (!InRange(j) || KeyAt(j).state != Key::kNumber) return false;
          if (!(KeyAt(j).value < pivot.value)) break;
          --j;
        }
      }
      if (i <= j) {
        grid_.SwapRows(i, j);
        std::swap(KeyAt(i), KeyAt(j));
        ++i;
        --j;
      }
    } while (i <= j);
    return true;
  }

  StringGrid& grid_;
  int column_;
  bool ascending_;
  int lo_;
  std::vector<Key> keys_;
};

}  // namespace

bool SortTable(StringGrid& grid, int column, bool ascending) {
  // A column outside the table reads as empty text that cannot be set to
  // "0": the first comparison stops the sort.
  if (column < 0 || column >= grid.ColCount()) return false;
  return QuickSort(grid, column, ascending).Run();
}

void NormaliseColumn(StringGrid& grid, int column, int first_row) {
  if (column < 0 || column >= grid.ColCount()) return;
  for (int r = std::max(first_row, 0); r < grid.RowCount(); ++r) {
    const std::string_view cell = grid.Cell(column, r);
    if (IsBlank(cell) || !IsNumber(cell)) grid.SetCell(column, r, "0");
  }
}

void RenumberRows(StringGrid& grid, int first_row) {
  for (int r = std::max(first_row, 0); r < grid.RowCount(); ++r) {
    grid.SetCell(0, r, std::to_string(r - first_row + 1));
  }
}

}  // namespace kestrin
