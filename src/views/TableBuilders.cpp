#include "views/TableBuilders.h"

#include "data/NumberText.h"
#include "data/TextUtil.h"

namespace kestrin {

void AccumulateRunningTotals(StringGrid& grid, int first_row, int first_col, int caption_offset,
                             std::string_view caption_suffix) {
  for (int r = first_row; r < grid.RowCount(); ++r) {
    float total = 0;
    for (int c = first_col; c < grid.ColCount(); ++c) {
      std::string& cell = grid.At(c, r);
      const auto value = ParseNumber(cell);
      total = value ? AddToTotal(total, *value) : 0.0f;
      FormatFixedTo(cell, total, 3);
      grid.SetCell(c, 0, std::to_string(c - caption_offset) + std::string(caption_suffix));
    }
  }
}

void SizeAndEmpty(StringGrid& grid, int rows, int cols) {
  grid.Clear();
  grid.SetRowCount(rows);
  grid.SetColCount(cols);
}

std::string ReplaceFirstCell(const std::string& first, std::string_view record) {
  const size_t cut = record.find("\r\n");
  return cut == std::string_view::npos ? first : first + std::string(record.substr(cut));
}

int CompareTopHundred(const StringGrid& ranked, const char* file, int header_records,
                      StringGrid& target) {
  int written = 0;
  const ReadResult result = ForEachRecord(
      file, [&](int rows, int cols) { SizeAndEmpty(target, rows, cols); },
      [&](int index, std::string_view record) {
        if (index < header_records) {
          FillRow(target, written++, record);
          return;
        }
        for (int r = 2; r <= 101; ++r) {
          const std::string& code = ranked.Cell(1, r);
          if (IsBlank(code) || record.find(code) == std::string_view::npos) continue;
          FillRow(target, written++, ReplaceFirstCell(std::to_string(r - 1), record));
          return;
        }
      });
  return result == ReadResult::kAbsent ? -1 : written;
}

}  // namespace kestrin
