#include "data/CellPaint.h"

#include <gtest/gtest.h>

#include <string>

#include "data/TableSort.h"

namespace kestrin {
namespace {

struct LookCase {
  const char* name;
  CellRegions regions;
  const char* text;
  CellLook look;
  bool rewrite;
};

TEST(PaintAnalysisCell, ChoosesTheLookOfEachRegion) {
  const CellRegions value{false, true, false};
  const CellRegions identity{true, false, false};
  const CellRegions plain{false, false, true};
  const CellRegions value_and_plain{false, true, true};
  const CellRegions identity_and_plain{true, false, true};
  const LookCase cases[] = {
      {"above the threshold", value, "5", CellLook::kRed, false},
      {"at the threshold", value, "0", CellLook::kRed, false},
      {"below the threshold", value, "-0.01", CellLook::kGreen, false},
      {"letters become 0.00", value, "abc", CellLook::kRed, true},
      {"empty becomes 0.00", value, "", CellLook::kRed, true},
      {"blank becomes 0.00", value, " ", CellLook::kRed, true},
      {"number with blanks", value, " -3 ", CellLook::kGreen, false},
      {"identity", identity, "600000", CellLook::kIdentity, false},
      {"plain", plain, "-5", CellLook::kPlain, false},
      {"value and plain shows coloured", value_and_plain, "-5", CellLook::kGreen, false},
      {"identity and plain shows yellow", identity_and_plain, "x", CellLook::kIdentity, false},
      {"no region", CellRegions{}, "-5", CellLook::kOrdinary, false},
  };
  const auto red = ThresholdRule(0);
  for (const LookCase& c : cases) {
    SCOPED_TRACE(c.name);
    bool rewrite = true;
    EXPECT_EQ(CellLookFor(c.regions, red, 3, c.text, &rewrite), c.look);
    EXPECT_EQ(rewrite, c.rewrite);
  }
}

TEST(PaintAnalysisCell, ColourRulesMayDependOnTheColumn) {
  // Below 0.9 is green in column 5, every other number red.
  const auto red = [](int col, double v) { return col == 5 ? v >= 0.9 : true; };
  bool rewrite;
  EXPECT_EQ(CellLookFor({false, true, false}, red, 5, "0.85", &rewrite), CellLook::kGreen);
  EXPECT_EQ(CellLookFor({false, true, false}, red, 5, "0.9", &rewrite), CellLook::kRed);
  EXPECT_EQ(CellLookFor({false, true, false}, red, 7, "-2", &rewrite), CellLook::kRed);
  // Not a number: shown as 0.00, which is green in column 5.
  EXPECT_EQ(CellLookFor({false, true, false}, red, 5, "x", &rewrite), CellLook::kGreen);
}

TEST(PaintAnalysisCell, ARewrittenCellHoldsZeroFromThenOn) {
  StringGrid grid(4, 3, 0, 1);
  grid.SetCell(3, 1, "abc");
  grid.SetCell(3, 2, "-1");
  PaintRule rule;
  rule.regions = [](int col, int row, int, int) {
    return CellRegions{false, col >= 3 && row >= 1, row == 0};
  };
  rule.red = ThresholdRule(0);
  EXPECT_EQ(PaintAnalysisCell(grid, rule, 3, 1), CellLook::kRed);
  EXPECT_EQ(grid.Cell(3, 1), "0.00");
  EXPECT_EQ(PaintAnalysisCell(grid, rule, 3, 1), CellLook::kRed);
  EXPECT_EQ(PaintAnalysisCell(grid, rule, 3, 0), CellLook::kPlain);
  EXPECT_EQ(PaintAnalysisCell(grid, rule, 0, 1), CellLook::kOrdinary);
  // A later sort sees 0: the letters no longer stop it.
  EXPECT_TRUE(SortTable(grid, 3, true));
  EXPECT_EQ(grid.Cell(3, 1), "-1");
  EXPECT_EQ(grid.Cell(3, 2), "0.00");
}

}  // namespace
}  // namespace kestrin
