// The per-stock chart in the real client under Wine: opened from a grid's
// menu and from Enter, stepped with the keys and the mouse, and left with
// 返回; photographed at 100% and drawn for 150%.
#include <gtest/gtest.h>

#include <sstream>

#include "ClientDriver.h"
#include "WindowActions.h"

namespace kestrin::test {
namespace {

class ChartWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "no display for windows";
    ASSERT_TRUE(client.Start()) << "the main window did not appear";
  }

  std::string Value(const std::string& name) {
    const std::string line = client.Hook("get " + name + "\n");
    const size_t equals = line.find('=');
    std::string value = equals == std::string::npos ? line : line.substr(equals + 1);
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
    return value;
  }
  std::string CodeOf(const std::string& grid, int row) {
    return Rows(client.Hook("print " + grid + "\n"))[static_cast<size_t>(row)][1];
  }
  void Key(HWND hwnd, WPARAM key) { SendMessageW(hwnd, WM_KEYDOWN, key, 0); }

  ClientDriver client;
};

TEST_F(ChartWindow, OpensFromAStockRowAndStepsThroughDaysAndStocks) {
  const std::string strength = "frmQiangRuo.SG_1";
  const std::string second = CodeOf(strength, 2), third = CodeOf(strength, 3);
  // Enter on a selected stock row opens its chart in the page area.
  ClickCell(client, strength, 4, 2, false);
  Key(client.Control(strength), VK_RETURN);
  HWND chart = client.Control("frmTuBiao.chart");
  ASSERT_NE(chart, nullptr);
  EXPECT_TRUE(IsWindowVisible(chart));
  EXPECT_FALSE(IsWindowVisible(client.Control(strength)));
  EXPECT_EQ(Value("frmTuBiao.Title").rfind(second + " ", 0), 0u);
  // The cursor starts on the newest day; Left steps back, Right on.
  EXPECT_EQ(Value("frmTuBiao.Readout").rfind("T-0 ", 0), 0u);
  Key(chart, VK_LEFT);
  Key(chart, VK_LEFT);
  EXPECT_EQ(Value("frmTuBiao.Readout").rfind("T-2 ", 0), 0u);
  Key(chart, VK_RIGHT);
  EXPECT_EQ(Value("frmTuBiao.Readout").rfind("T-1 ", 0), 0u);
  // The mouse puts the cursor on the day under it: the left edge is the
  // oldest day.
  RECT area;
  GetClientRect(chart, &area);
  SendMessageW(chart, WM_MOUSEMOVE, 0, MAKELPARAM(70, area.bottom / 2));
  const std::string oldest = Value("frmTuBiao.Readout");
  EXPECT_NE(oldest.rfind("T-0 ", 0), 0u);
  EXPECT_NE(oldest.rfind("T-1 ", 0), 0u);
  EXPECT_TRUE(client.Screenshot("13-chart"));
  EXPECT_TRUE(client.ChartScreenshot("14-chart-150", 144));
  // PageDown: the next stock of the grid it came from.
  Key(chart, VK_NEXT);
  EXPECT_EQ(Value("frmTuBiao.Title").rfind(third + " ", 0), 0u);
  Key(chart, VK_PRIOR);
  EXPECT_EQ(Value("frmTuBiao.Title").rfind(second + " ", 0), 0u);
  // 返回 shows the grid again, as it was.
  HWND back = FindByText(client.main_window(), L"返回");
  ASSERT_NE(back, nullptr);
  ClickWindow(back);
  EXPECT_TRUE(IsWindowVisible(client.Control(strength)));
  EXPECT_FALSE(IsWindowVisible(chart));
}

TEST_F(ChartWindow, UpAndDownZoomAroundTheCursorAndHomeAndEndJump) {
  const std::string strength = "frmQiangRuo.SG_1";
  ClickCell(client, strength, 4, 2, false);
  Key(client.Control(strength), VK_RETURN);
  HWND chart = client.Control("frmTuBiao.chart");
  ASSERT_NE(chart, nullptr);
  // The sample's 61 days of prices, all on screen; the cursor on the newest.
  ASSERT_EQ(Value("frmTuBiao.View"), "0+61/61");
  // Up: a third fewer each time, down to ten, the newest staying the last on
  // screen.
  for (const char* view :
       {"21+40/61", "35+26/61", "44+17/61", "50+11/61", "51+10/61", "51+10/61"}) {
    Key(chart, VK_UP);
    EXPECT_EQ(Value("frmTuBiao.View"), view);
  }
  EXPECT_TRUE(client.Screenshot("15-chart-zoomed"));
  EXPECT_TRUE(client.ChartScreenshot("16-chart-zoomed-150", 144));
  // Home and End: the first and the last day, brought on screen.
  Key(chart, VK_HOME);
  EXPECT_EQ(Value("frmTuBiao.Readout").rfind("T-60 ", 0), 0u);
  EXPECT_EQ(Value("frmTuBiao.View"), "0+10/61");
  Key(chart, VK_END);
  EXPECT_EQ(Value("frmTuBiao.Readout").rfind("T-0 ", 0), 0u);
  EXPECT_EQ(Value("frmTuBiao.View"), "51+10/61");
  // Down: half as many more again, up to all of them.
  for (const char* view : {"45+16/61", "36+25/61", "23+38/61", "3+58/61", "0+61/61"}) {
    Key(chart, VK_DOWN);
    EXPECT_EQ(Value("frmTuBiao.View"), view);
  }
  // The day's prices are in the readout.
  EXPECT_NE(Value("frmTuBiao.Readout").find(U8(u8" 收 ")), std::string::npos);
}

TEST_F(ChartWindow, TheGridsMenuOpensTheChartAndEscapeGoesBack) {
  client.Hook("toolbar 5\n");  // 资金流向: the main-force page
  const std::string grid = "frmZhuLi.SG_1";
  const std::string code = CodeOf(grid, 3);
  POINT at;
  ASSERT_TRUE(CellCentre(client, grid, 4, 3, &at));
  HWND hwnd = client.Control(grid);
  ClientToScreen(hwnd, &at);
  PostMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(at.x, at.y));
  HWND menu = WaitForVisibleWindow(client.process_id(), L"#32768");
  ASSERT_NE(menu, nullptr);
  PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);  // 个股图表
  for (int k = 0; k < 500 && IsWindow(menu) && IsWindowVisible(menu); ++k) Sleep(10);
  EXPECT_EQ(Value("frmTuBiao.Title").rfind(code + " ", 0), 0u);
  HWND chart = client.Control("frmTuBiao.chart");
  EXPECT_TRUE(IsWindowVisible(chart));
  Key(chart, VK_ESCAPE);
  EXPECT_TRUE(IsWindowVisible(client.Control(grid)));
}

}  // namespace
}  // namespace kestrin::test
