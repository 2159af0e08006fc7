#include "analysis/TableBuilders.h"

#include <algorithm>
#include <vector>

#include "data/NumberText.h"
#include "data/SubstringFinder.h"
#include "data/TextUtil.h"

namespace kestrin {

namespace {
// The record's restored text with its first cell replaced: `first` followed
// by the part of the text from its first CR LF (nothing when it has none).
std::string ReplaceFirstCell(const std::string& first, std::string_view record) {
  const size_t cut = record.find("\r\n");
  return cut == std::string_view::npos ? first : first + std::string(record.substr(cut));
}
}  // namespace

void AccumulateRunningTotals(StringGrid& grid, int first_row, int first_col, int caption_offset,
                             std::string_view caption_suffix) {
  FixedText fixed;
  std::vector<float> totals(static_cast<size_t>(std::max(grid.ColCount(), 1)));
  for (int r = first_row; r < grid.RowCount(); ++r) {
    // The totals of the row first, then their texts: two short loops, which
    // the processor runs side by side better than one long one.
    float total = 0;
    int col = 0;
    grid.ForEachCellInRow(r, [&](std::string_view cell) {
      if (col >= first_col) {
        double value;
        total = ParseNumberTo(cell, value) ? AddToTotal(total, value) : 0.0f;
        totals[static_cast<size_t>(col)] = total;
      }
      ++col;
    });
    grid.RewriteRow(r, first_col, [&](int c, std::string_view) {
      return StringGrid::PaddedText{FormatFixedInto(fixed, totals[static_cast<size_t>(c)], 3)};
    });
    // Every row writes the same captions; the first one that does sets them.
    if (r == first_row) {
      for (int c = first_col; c < grid.ColCount(); ++c) {
        grid.SetCell(c, 0, std::to_string(c - caption_offset) + std::string(caption_suffix));
      }
    }
  }
}

void FillChosenRecords(StringGrid& target, const TableFileLayout& layout,
                       const std::vector<ChosenRecord>& chosen, int min_rows) {
  const int rows = static_cast<int>(chosen.size());
  // The rows are split into cells when they are used.
  StringGrid::NewCells cells(std::min(layout.rows, std::max(rows + 1, min_rows)), layout.cols);
  size_t bytes = 0;
  for (const ChosenRecord& pick : chosen) {
    bytes += layout.records[static_cast<size_t>(pick.record)].size() + pick.first_cell.size();
  }
  cells.Reserve(bytes);
  std::string text;
  for (const ChosenRecord& pick : chosen) {
    const std::string_view stored = layout.records[static_cast<size_t>(pick.record)];
    if (pick.replace_first) {
      text.assign(stored.rbegin(), stored.rend());
      cells.AddRecord(ReplaceFirstCell(pick.first_cell, text));
    } else {
      cells.AddRecord(stored, true);
    }
  }
  target.Replace(std::move(cells));
}

int CompareTopHundred(ProgramFolder& files, const StringGrid& ranked, std::string_view file,
                      int header_records, StringGrid& target) {
  const auto bytes = ReadProgramFileShared(files, file);
  if (!bytes) return -1;
  const TableFileLayout layout = ParseTableFile(*bytes, file);

  // The codes of rows 2 to 101 in row order (a blank code takes part in no
  // test), so that the first match is the upper row.
  std::vector<std::string> codes;
  std::vector<int> ranks;
  for (int r = 2; r <= 101; ++r) {
    const std::string_view code = ranked.Cell(1, r);
    if (IsBlank(code)) continue;
    codes.emplace_back(code);
    ranks.push_back(r - 1);
  }
  const SubstringFinder finder(codes);

  std::vector<ChosenRecord> chosen;
  std::string text;
  for (int index = 0; index < layout.rows; ++index) {
    if (index < header_records) {
      chosen.push_back({index, {}, false});
      continue;
    }
    const std::string_view stored = layout.records[static_cast<size_t>(index)];
    text.assign(stored.rbegin(), stored.rend());
    const int k = finder.FirstMatch(text);
    if (k >= 0) chosen.push_back({index, std::to_string(ranks[static_cast<size_t>(k)]), true});
  }
  FillChosenRecords(target, layout, chosen);
  return static_cast<int>(chosen.size());
}

}  // namespace kestrin
