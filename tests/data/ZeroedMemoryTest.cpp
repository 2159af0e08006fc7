// Large arrays from the system: zeroed, usable to their last byte, on both
// sides of the size from which a block is mapped on its own; and a table that
// large keeps every cell as it grows and shrinks across that size.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "data/StringGrid.h"
#include "platform/ZeroedMemory.h"

namespace kestrin {
namespace {

TEST(ZeroedMemory, BlocksOfEverySizeComeZeroedAndUsableToTheEnd) {
  constexpr size_t kMiB = size_t{1} << 20;
  for (size_t bytes :
       {size_t{1}, size_t{4096}, 2 * kMiB - 1, 2 * kMiB, 2 * kMiB + 1, 5 * kMiB + 3}) {
    SCOPED_TRACE(bytes);
    auto* memory = static_cast<unsigned char*>(AllocateZeroed(bytes));
    ASSERT_NE(memory, nullptr);
    EXPECT_TRUE(std::all_of(memory, memory + bytes, [](unsigned char b) { return b == 0; }));
    std::fill(memory, memory + bytes, 0x5a);
    EXPECT_EQ(memory[bytes - 1], 0x5a);
    FreeZeroed(memory, bytes);
  }
}

std::string CellText(int c, int r) {
  // Short cells sit in the cell itself, longer ones in the block.
  return (c + r) % 3 == 0 ? std::to_string(c) + "/" + std::to_string(r) + "-long-text"
                          : std::to_string(c * 7 + r);
}

TEST(ZeroedMemory, ALargeTableKeepsItsCellsAsItGrowsAndShrinks) {
  // 300 x 1000 cells take more than 2 MB: their array is mapped on its own.
  StringGrid grid(300, 1000);
  for (int r = 0; r < 1000; r += 7)
    for (int c = 0; c < 300; c += 3) grid.SetCell(c, r, CellText(c, r));
  grid.SetRowCount(2500);
  for (int r = 1000; r < 2500; r += 97) EXPECT_EQ(grid.Cell(299, r), "");
  grid.SetColCount(100);  // below the size again
  grid.SetRowCount(800);
  for (int r = 0; r < 800; ++r) {
    for (int c = 0; c < 100; ++c) {
      const bool written = r % 7 == 0 && c % 3 == 0;
      ASSERT_EQ(grid.Cell(c, r), written ? CellText(c, r) : "") << c << "," << r;
    }
  }
  grid.Clear();
  EXPECT_EQ(grid.Cell(0, 0), "");
}

}  // namespace
}  // namespace kestrin
