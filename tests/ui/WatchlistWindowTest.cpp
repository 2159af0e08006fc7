// The watchlist in the real client under Wine: kept through the grids'
// right-click menu and keys, opened from the toolbar and the navigation
// group, reordered and emptied on its own page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ClientDriver.h"
#include "WindowActions.h"

namespace kestrin::test {
namespace {

class WatchlistWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "no display for windows";
    ASSERT_TRUE(client.Start()) << "the main window did not appear";
  }

  std::string ListFile() {
    std::ifstream in(std::filesystem::path(client.folder()) / L"watchlist.ini", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The code in column 1 of a grid's row.
  std::string CodeOf(const std::string& grid, int row) {
    return Rows(client.Hook("print " + grid + "\n"))[static_cast<size_t>(row)][1];
  }

  // Right-clicks a cell and chooses the menu's entry (counted from 0; -1
  // closes it with none chosen) with the keyboard, as a user does.
  void ChooseFromMenu(const std::string& grid, int col, int row, int entry) {
    POINT at;
    EXPECT_TRUE(CellCentre(client, grid, col, row, &at));
    HWND hwnd = client.Control(grid);
    ClientToScreen(hwnd, &at);
    PostMessageW(hwnd, WM_RBUTTONDOWN, MK_RBUTTON, 0);
    PostMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(at.x, at.y));
    HWND menu = WaitForVisibleWindow(client.process_id(), L"#32768");
    ASSERT_NE(menu, nullptr) << "no menu";
    for (int k = 0; k <= entry; ++k) PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
    for (int k = 0; k < 500 && IsWindow(menu) && IsWindowVisible(menu); ++k) Sleep(10);
    // Once the menu's command has run, the window answers again.
    client.Hook("toprow " + grid + "\n");
  }

  ClientDriver client;
};

TEST_F(WatchlistWindow, StocksAreKeptThroughTheGridsMenusAndKeys) {
  const std::string strength = "frmQiangRuo.SG_1";
  const std::string first = CodeOf(strength, 2), second = CodeOf(strength, 3);
  // The right-click menu of a stock row adds it.
  ChooseFromMenu(strength, 4, 2, 0);  // 加入自选股
  EXPECT_EQ(ListFile(), "[Watchlist]\r\n1=" + first + "\r\n");
  // Insert adds the selected row's stock.
  ClickCell(client, strength, 4, 3, false);
  SendMessageW(client.Control(strength), WM_KEYDOWN, VK_INSERT, 0);
  EXPECT_EQ(ListFile(), "[Watchlist]\r\n1=" + first + "\r\n2=" + second + "\r\n");
  EXPECT_TRUE(client.Screenshot("10-watched-rows"));
  // A menu closed with nothing chosen changes nothing, and the right click
  // sorts nothing.
  const auto before = Rows(client.Hook("print " + strength + "\n"));
  ChooseFromMenu(strength, 4, 2, -1);
  EXPECT_EQ(ListFile(), "[Watchlist]\r\n1=" + first + "\r\n2=" + second + "\r\n");
  EXPECT_TRUE(Rows(client.Hook("print " + strength + "\n")) == before);
  // The menu of a watched stock removes it; Insert brings it back at the end.
  ChooseFromMenu(strength, 4, 2, 0);  // 从自选股删除
  EXPECT_EQ(ListFile(), "[Watchlist]\r\n1=" + second + "\r\n");
  ClickCell(client, strength, 4, 2, false);
  SendMessageW(client.Control(strength), WM_KEYDOWN, VK_INSERT, 0);
  EXPECT_EQ(ListFile(), "[Watchlist]\r\n1=" + second + "\r\n2=" + first + "\r\n");

  // The toolbar opens the page, in the user's order.
  HWND button = FindByText(client.main_window(), L"自选股");
  ASSERT_NE(button, nullptr);
  ClickWindow(button);
  const auto rows = Rows(client.Hook("print frmZiXuan.SG_1\n"));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1][1], second);
  EXPECT_EQ(rows[2][1], first);
  EXPECT_EQ(rows[0][3], U8(u8"现价"));
  EXPECT_EQ(rows[0][5], U8(u8"5日涨幅%"));
  // The sample has prices: each row its newest close and that close's change.
  EXPECT_FALSE(rows[1][3].empty());
  EXPECT_FALSE(rows[1][4].empty());
  EXPECT_TRUE(IsWindowVisible(client.Control("frmZiXuan.SG_1")));
  EXPECT_TRUE(client.Screenshot("11-watchlist"));

  // Delete on the page removes the selected row.
  ClickCell(client, "frmZiXuan.SG_1", 4, 1, false);
  SendMessageW(client.Control("frmZiXuan.SG_1"), WM_KEYDOWN, VK_DELETE, 0);
  EXPECT_EQ(ListFile(), "[Watchlist]\r\n1=" + first + "\r\n");
  EXPECT_EQ(CodeOf("frmZiXuan.SG_1", 1), first);
  // The menu removes the last one; the page then says how to add one.
  ChooseFromMenu("frmZiXuan.SG_1", 4, 1, 0);  // 从自选股删除
  EXPECT_EQ(ListFile(), "[Watchlist]\r\n");
  wchar_t notice[256] = L"";
  SendMessageW(client.Control("frmZiXuan.lblNotice"), WM_GETTEXT, 256,
               reinterpret_cast<LPARAM>(notice));
  EXPECT_EQ(std::wstring(notice).rfind(L"自选股为空", 0), 0u);
}

TEST_F(WatchlistWindow, TheNavigationGroupOpensThePageAndCtrlArrowsReorder) {
  const std::string strength = "frmQiangRuo.SG_1";
  std::string codes[3];
  for (int row = 1; row <= 3; ++row) {
    codes[row - 1] = CodeOf(strength, row);
    ClickCell(client, strength, 4, row, false);
    SendMessageW(client.Control(strength), WM_KEYDOWN, VK_INSERT, 0);
  }
  client.Hook("header 0\n");  // 自动选股
  HWND entry = FindByText(client.main_window(), L"自选股");
  ASSERT_NE(entry, nullptr);
  ClickWindow(entry);
  ASSERT_TRUE(IsWindowVisible(client.Control("frmZiXuan.SG_1")));
  EXPECT_TRUE(client.Screenshot("12-watchlist-navigation"));
  // Ctrl+Down with the real keyboard moves the first stock down one place.
  ClickCell(client, "frmZiXuan.SG_1", 4, 1, false);
  SetForegroundWindow(client.main_window());
  INPUT keys[4] = {};
  const WORD sequence[4][2] = {
      {VK_CONTROL, 0}, {VK_DOWN, 0}, {VK_DOWN, KEYEVENTF_KEYUP}, {VK_CONTROL, KEYEVENTF_KEYUP}};
  for (int k = 0; k < 4; ++k) {
    keys[k].type = INPUT_KEYBOARD;
    keys[k].ki.wVk = sequence[k][0];
    keys[k].ki.dwFlags = sequence[k][1];
  }
  SendInput(4, keys, sizeof(INPUT));
  const std::string moved =
      "[Watchlist]\r\n1=" + codes[1] + "\r\n2=" + codes[0] + "\r\n3=" + codes[2] + "\r\n";
  for (int k = 0; k < 300 && ListFile() != moved; ++k) Sleep(10);
  EXPECT_EQ(ListFile(), moved);
  EXPECT_EQ(CodeOf("frmZiXuan.SG_1", 2), codes[0]);
}

}  // namespace
}  // namespace kestrin::test
