// Any bytes as a table file: either refused as damaged, or loaded into a table
// whose size the bytes can back, in each of the three variants; every cell of
// a loaded table, read whole rows at a time and cell by cell, is the line of
// its record that the framing rules give. Read as the price file, each day
// of each row is either a sound candle or no prices at all.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/StockSeries.h"
#include "data/DataFile.h"
#include "data/FileLayout.h"
#include "data/LineSplit.h"

namespace {

using kestrin::StorageVariant;

// The cells a record's row must hold, split the plain way.
std::vector<std::string> ExpectedRow(std::string_view stored, StorageVariant variant, int cols) {
  std::string text(stored);
  if (variant == StorageVariant::kReversedRecords) std::reverse(text.begin(), text.end());
  std::vector<std::string> row(static_cast<size_t>(cols));
  size_t col = 0;
  kestrin::SplitLines(text, [&](std::string_view line) {
    row[col] = line.empty() ? " " : std::string(line);
    return ++col < row.size();
  });
  if (variant == StorageVariant::kReversedCells) {
    for (size_t c = 0; c < std::min<size_t>(row.size(), 8); ++c) {
      std::reverse(row[c].begin(), row[c].end());
    }
  }
  return row;
}

void CheckCells(const kestrin::StringGrid& grid, const kestrin::TableFileLayout& layout,
                StorageVariant variant) {
  for (int r = 0; r < grid.RowCount(); ++r) {
    const std::vector<std::string> expected =
        r < static_cast<int>(layout.records.size())
            ? ExpectedRow(layout.records[static_cast<size_t>(r)], variant, grid.ColCount())
            : std::vector<std::string>(static_cast<size_t>(grid.ColCount()));
    // Odd rows whole first (not split), even rows cell by cell first.
    std::vector<std::string> whole;
    auto read_whole = [&] {
      whole.clear();
      grid.ForEachCellInRow(r, [&](std::string_view text) { whole.emplace_back(text); });
      if (whole != expected) std::abort();
    };
    if (r % 2 == 1) read_whole();
    for (int c = grid.ColCount() - 1; c >= 0; --c) {
      if (grid.Cell(c, r) != expected[static_cast<size_t>(c)]) std::abort();
    }
    if (r % 2 == 0) read_whole();
  }
}

// Each day of each row as the chart takes a day's prices.
void CheckPrices(const kestrin::StringGrid& grid) {
  const kestrin::layout::TableFile& file = kestrin::layout::kPriceFile;
  for (int r = 0; r < grid.RowCount(); ++r) {
    for (int d = 0; d < file.DaysIn(grid.ColCount()); ++d) {
      std::array<std::string, kestrin::StockSeries::kPrices> texts;
      for (size_t k = 0; k < texts.size(); ++k) {
        texts[k] = std::string(grid.Cell(file.Column(static_cast<int>(k), d), r));
      }
      const auto p = kestrin::SoundPrices(texts);
      if (std::isnan(p[0])) {
        for (double v : p) {
          if (!std::isnan(v)) std::abort();
        }
        continue;
      }
      using namespace kestrin::layout;
      if (!(p[kLow] > 0) || p[kHigh] < p[kLow] || p[kOpen] < p[kLow] || p[kOpen] > p[kHigh] ||
          p[kPriceClose] < p[kLow] || p[kPriceClose] > p[kHigh] || !(p[kVolume] >= 0)) {
        std::abort();
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (StorageVariant variant :
       {StorageVariant::kReversedRecords, StorageVariant::kReversedCells, StorageVariant::kPlain}) {
    kestrin::StringGrid grid(4, 3, 1, 2);
    try {
      const kestrin::TableFileLayout layout = kestrin::ParseTableFile(bytes, "fuzz.bin");
      // Filling a wide table is the same code as filling a narrow one, only
      // slower: keep the fuzzer on the parsing and splitting paths.
      if (static_cast<long long>(layout.rows) * layout.cols > 4096) continue;
      kestrin::FillTable(grid, layout, variant);
      if (static_cast<long long>(grid.RowCount()) * grid.ColCount() >
          kestrin::MaxCellsForFileSize(size)) {
        std::abort();
      }
      CheckCells(grid, layout, variant);
      CheckPrices(grid);
    } catch (const kestrin::DataFileError&) {
      if (grid.RowCount() != 3 || grid.ColCount() != 4) std::abort();
    }
  }
  return 0;
}
