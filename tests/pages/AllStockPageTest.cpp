#include <gtest/gtest.h>

#include "ClientFixture.h"
#include "data/FileLayout.h"

namespace kestrin {
namespace {

using test::ClientFixture;
using test::Column;
using test::Looks;

const std::vector<std::string> kHeader = {"序号", "代码", "名称", "c3", "c4", "c5",
                                          "c6",   "c7",   "c8",   "c9", "c10"};

TEST(TrendPage, ColoursByColumnThresholds) {
  ClientFixture f;
  f.folder.WriteTable(
      layout::kTrendFile.name,
      test::StockTable(kHeader,
                       {{"1", "600000", "甲", "-2", "0", "0.85", "-5", "-2", "x", "", "0.79"},
                        {"2", "600001", "乙", "2", "-0.1", "0.9", "1", "1", "1", "1", "0.8"}}));
  Client& c = f.Start();
  c.main.OpenTrend();
  // Row 0 is plain; the identity columns yellow; non-numbers become 0.00.
  EXPECT_EQ(Looks(c, "frmZouShi.SG_1", 0), "PPPPPPPPPPP");
  EXPECT_EQ(Looks(c, "frmZouShi.SG_1", 1), "YYYGRGRRRRG");
  EXPECT_EQ(Looks(c, "frmZouShi.SG_1", 2), "YYYRGRRRRRR");
  EXPECT_EQ(c.trend.SG_1.Cell(8, 1), "0.00");
  EXPECT_EQ(c.trend.SG_1.Cell(9, 1), "0.00");
}

TEST(TurnoverPage, GreenBelowOneInColumnsThreeToSix) {
  ClientFixture f;
  f.folder.WriteTable(layout::kTurnoverFile.name,
                      test::StockTable(kHeader, {{"1", "600000", "甲", "0.99", "1", "5", "0.2",
                                                  "0.5", "-3", "1", "1"}}));
  Client& c = f.Start();
  c.main.OpenTurnover();
  EXPECT_EQ(Looks(c, "frmChengJiao.SG_1", 1), "YYYGRRGRRRR");
}

TEST(StrengthPage, LastColumnIsPlainAndTheRestByThreshold) {
  ClientFixture f;
  f.folder.WriteTable(layout::kStrengthFile.name,
                      test::StockTable({"序号", "代码", "名称", "5日", "10日", "概率"},
                                       {{"1", "600000", "甲", "-5", "0", "-5"},
                                        {"2", "600001", "乙", "abc", "3", "x"}}));
  Client& c = f.Start();  // the client opens on the strength page
  EXPECT_EQ(Looks(c, "frmQiangRuo.SG_1", 0), "PPPPPP");
  EXPECT_EQ(Looks(c, "frmQiangRuo.SG_1", 1), "YYYGRP");
  EXPECT_EQ(Looks(c, "frmQiangRuo.SG_1", 2), "YYYRRP");
  EXPECT_EQ(c.strength.SG_1.Cell(5, 2), "x");  // plain: never rewritten
  EXPECT_EQ(c.strength.SG_1.ColWidth(0), 30);
}

TEST(AllStockPages, DoubleClickSortsValueColumnsAndRenumbers) {
  ClientFixture f;
  f.folder.WriteTable(layout::kTurnoverFile.name, test::StockTable({"序号", "代码", "名称", "v"},
                                                                   {{"7", "600000", "甲", "3"},
                                                                    {"8", "600001", "乙", "10"},
                                                                    {"9", "600002", "丙", "7"}}));
  Client& c = f.Start();
  c.main.OpenTurnover();
  TurnoverPage& page = c.turnover;
  // The name column selected: nothing changes, not even the direction.
  page.SG_1SelectCell(2, 1);
  page.SG_1DblClick();
  EXPECT_EQ(Column(page.SG_1, 0, 1), (std::vector<std::string>{"7", "8", "9"}));
  EXPECT_FALSE(page.SG_1.SortAscending);
  page.SG_1SelectCell(3, 1);
  page.SG_1DblClick();
  EXPECT_EQ(Column(page.SG_1, 3, 1), (std::vector<std::string>{"10", "7", "3"}));
  EXPECT_EQ(Column(page.SG_1, 0, 1), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(page.SG_1.ColWidth(0), 30);
  EXPECT_EQ(page.SG_1.ColWidth(1), 60);
  EXPECT_EQ(page.SG_1.ColWidth(2), 60);
  EXPECT_EQ(page.SG_1.ColWidth(3), 70);
  page.SG_1DblClick();
  EXPECT_EQ(Column(page.SG_1, 3, 1), (std::vector<std::string>{"3", "7", "10"}));
}

TEST(AllStockPages, AMissingFileLeavesTheTableAsItWas) {
  ClientFixture f;
  Client& c = f.Start();
  c.main.OpenTrend();
  EXPECT_EQ(c.trend.SG_1.RowCount(), 2);
  EXPECT_EQ(c.trend.SG_1.ColCount(), 2);
  EXPECT_EQ(Column(c.trend.SG_1, 0), (std::vector<std::string>{"", ""}));
}

}  // namespace
}  // namespace kestrin
