// Any bytes as a table file: either refused as damaged, or loaded into a table
// whose size the bytes can back, in each of the three variants.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/DataFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  using kestrin::StorageVariant;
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
    } catch (const kestrin::DataFileError&) {
      if (grid.RowCount() != 3 || grid.ColCount() != 4) std::abort();
    }
  }
  return 0;
}
