#include <gtest/gtest.h>

#include <filesystem>

#include "ClientFixture.h"
#include "RecordingHost.h"
#include "data/FileLayout.h"
#include "platform/UiHost.h"

namespace kestrin {
namespace {

using test::ClientFixture;

TEST(Shell, CreatesThePagesInTheClientsOrder) {
  ClientFixture f;
  Client& c = f.Create();
  std::vector<std::string> names;
  for (Page* page : c.Pages()) names.push_back(page->Name);
  EXPECT_EQ(names, (std::vector<std::string>{"frmMain", "frmZouShi", "frmZiJin", "frmMagic",
                                             "frmXiaZai", "frmQiangRuo", "frmChengJiao",
                                             "frmBanKuai", "frmZhuLi", "frmXiaZaiExec", "frmHelp",
                                             "frmZengShi", "frmAns_6", "frmAns_7", "frmAns_0",
                                             // the client's own pages come last
                                             "frmZiXuan", "frmTuBiao", "frmTiaoJian"}));
  EXPECT_EQ(c.sectors.Kind, SectorKind::kConcept);
  EXPECT_EQ(c.auto_pick.SG_1.Cell(2, 0), "平均换手");
}

TEST(Shell, TwoClientsKeepTheirPagesApart) {
  ClientFixture f;
  f.folder.WriteTable(
      layout::kMainForceFile.name,
      TextTable{{"序号", "代码", "名称", "1"}, {"", "", "", ""}, {"1", "600000", "甲", "2"}});
  // Each client on a context of its own (the same folder).
  const auto services = MakeSystemUpdateServices();
  ClientContext first_context(f.folder.path(), *services);
  ClientContext second_context(f.folder.path(), *services);
  Client first(first_context);
  Client second(second_context);
  // Each client's pages work with the pages of their own client.
  first.main.OpenMainForce();
  EXPECT_EQ(first.main.FrontPage(), &first.main_force);
  EXPECT_EQ(first.main_force.SG_1.Cell(1, 2), "600000");
  EXPECT_EQ(second.main.FrontPage(), nullptr);
  EXPECT_EQ(second.main_force.SG_1.Cell(1, 2), "");
  second.auto_pick.RunMidPick();
  EXPECT_EQ(second.main_force.SG_1.Cell(1, 2), "600000");
  EXPECT_EQ(second.auto_pick.SG_3.RowCount(), 31);
  EXPECT_EQ(second.auto_pick.SG_3.Cell(1, 0), "股票代码");
  EXPECT_EQ(first.auto_pick.SG_3.RowCount(), 5);
  EXPECT_EQ(first.auto_pick.SG_3.Cell(1, 0), "");
}

TEST(Shell, StartOpensTheStrengthPageAndLoadsTheCodeList) {
  ClientFixture f;
  f.folder.WriteTable(layout::kStrengthFile.name, TextTable{{"序号", "代码"}, {"1", "600000"}});
  f.folder.WriteTable(layout::kBandFileName, {{"代码"}, {"600000"}}, 1);
  f.folder.WriteTable(layout::kStockTypeFileName, {{"代码", "0_银行"}}, 2);
  Client& c = f.Start();
  EXPECT_EQ(c.main.FrontPage(), &c.strength);
  EXPECT_EQ(c.strength.Parent, "TBC");
  EXPECT_EQ(c.strength.SG_1.Cell(1, 1), "600000");
  EXPECT_EQ(c.main.SG_CODE.Cell(0, 1), "600000");
  EXPECT_EQ(c.main.StockTypes().Cell(1, 0), "0_银行");
  for (int g = 0; g < 3; ++g) EXPECT_FALSE(c.main.GroupOpen[static_cast<size_t>(g)]);
}

// A data update cut off while it replaced the files (the machine went off)
// is undone before the client reads any of them.
TEST(Shell, StartUndoesADataUpdateCutOffWhileItReplacedTheFiles) {
  ClientFixture f;
  f.folder.WriteTable("xqmstockdata_1.bin.old", TextTable{{"序号", "代码"}, {"1", "600000"}});
  f.folder.WriteTable(layout::kStrengthFile.name, TextTable{{"序号", "代码"}, {"1", "000001"}});
  f.folder.Write("xqmdata.journal", "xqmdata journal 1\nold xqmstockdata_1.bin\nend 1\n");
  Client& c = f.Start();
  EXPECT_EQ(c.strength.SG_1.Cell(1, 1), "600000");
  EXPECT_FALSE(std::filesystem::exists(f.folder.path() / "xqmdata.journal"));
  EXPECT_FALSE(std::filesystem::exists(f.folder.path() / "xqmstockdata_1.bin.old"));
}

TEST(Shell, WithoutTheCodeListTheStockTypeTableIsNotLoaded) {
  ClientFixture f;
  f.folder.WriteTable(layout::kStockTypeFileName, {{"代码", "0_银行"}}, 2);
  Client& c = f.Start();
  EXPECT_EQ(c.main.StockTypes().Cell(1, 0), "");
}

TEST(Shell, OpeningAPageReadsItsFileEachTime) {
  ClientFixture f;
  f.folder.WriteTable(layout::kTrendFile.name, TextTable{{"序号", "代码"}, {"1", "600000"}});
  Client& c = f.Start();
  c.main.OpenTrend();
  EXPECT_EQ(c.trend.SG_1.Cell(1, 1), "600000");
  f.folder.WriteTable(layout::kTrendFile.name, TextTable{{"序号", "代码"}, {"1", "000001"}});
  c.main.OpenStrength();
  c.main.OpenTrend();
  EXPECT_EQ(c.trend.SG_1.Cell(1, 1), "000001");
  EXPECT_EQ(c.main.FrontPage(), &c.trend);
  c.main.OpenUpdate();
  EXPECT_EQ(c.main.FrontPage(), &c.update);
}

TEST(Shell, NavigationGroupsToggleIndependently) {
  ClientFixture f;
  Client& c = f.Start();
  MainPage& m = c.main;
  m.ToggleAutoPickGroup();
  EXPECT_EQ(m.GroupState[0], "隐藏");
  EXPECT_TRUE(m.GroupOpen[0]);
  EXPECT_EQ(c.auto_pick.Parent, "TBC_1");
  m.ToggleHelpGroup();  // opens group 1, hides body 0; header 0 keeps "隐藏"
  EXPECT_FALSE(m.GroupOpen[0]);
  EXPECT_TRUE(m.GroupOpen[1]);
  EXPECT_EQ(m.GroupState[0], "隐藏");
  EXPECT_EQ(c.help.Parent, "TBC_0");
  m.ToggleAutoPickGroup();  // closes all groups
  EXPECT_EQ(m.GroupOpen, (std::array<bool, 3>{false, false, false}));
  EXPECT_EQ(m.GroupState[0], "展开");
  m.ToggleAutoPickGroup();  // only now group 0 opens again
  EXPECT_TRUE(m.GroupOpen[0]);
  // The menu entry "帮助" is header 1, toggle included.
  m.ToggleHelpGroup();  // header 1 still "隐藏": closes all
  EXPECT_EQ(m.GroupOpen, (std::array<bool, 3>{false, false, false}));
  EXPECT_EQ(m.GroupState[1], "展开");
  m.ToggleHelpGroup();
  EXPECT_TRUE(m.GroupOpen[1]);
  m.ToggleLookupGroup();
  EXPECT_EQ(c.lookup.Parent, "gb_2");
}

TEST(Shell, ClosingAsksFirst) {
  ClientFixture f;
  Client& c = f.Start();
  test::RecordingHost cancel(MessageAnswer::kCancel);
  f.context().ui.Use(&cancel);
  c.main.AskToClose();
  EXPECT_EQ(cancel.messages, std::vector<std::string>{"提示: 是否要退出系统?"});
  EXPECT_EQ(cancel.last_buttons, MessageButtons::kOkCancel);
  EXPECT_FALSE(c.main.CloseRequested());
  test::RecordingHost ok(MessageAnswer::kOk);
  f.context().ui.Use(&ok);
  c.main.AskToClose();
  EXPECT_TRUE(c.main.CloseRequested());
  f.context().ui.Use(nullptr);
}

}  // namespace
}  // namespace kestrin
