// The real client under Wine: started, driven through its windows, and
// photographed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ClientDriver.h"
#include "FetchText.h"
#include "WindowActions.h"
#include "data/DataWriter.h"
#include "data/FileLayout.h"
#include "platform/UpdateServices.h"

namespace kestrin::test {
namespace {

class ClientWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "no display for windows";
    ASSERT_TRUE(client.Start()) << "the main window did not appear";
  }
  ClientDriver client;
};

// The system's services, for the tests' own requests.
UpdateServices& SystemServices() {
  static const auto services = MakeSystemUpdateServices();
  return *services;
}

TEST_F(ClientWindow, ControlsAreFoundAndClickedByTheirCaptions) {
  // Toolbar buttons, page buttons, tabs, group boxes and pages carry their
  // captions as their window texts.
  HWND main_force = FindByText(client.main_window(), L"资金流向");
  ASSERT_NE(main_force, nullptr);
  ClickWindow(main_force);
  EXPECT_TRUE(IsWindowVisible(client.Control("frmZhuLi.SG_1")));
  EXPECT_NE(FindByText(client.main_window(), L"主力追踪"), nullptr);  // the page itself
  HWND totals = FindByText(client.main_window(), L"资金流向累计分析");
  ASSERT_EQ(totals, client.Control("frmZhuLi.btnLJ"));
  ClickWindow(totals);
  EXPECT_EQ(Rows(client.Hook("print frmZhuLi.SG_1\n"))[0][3], U8(u8"1日资金"));
  HWND second_tab = FindByText(client.main_window(), L"对比涨势");
  ASSERT_NE(second_tab, nullptr);
  ClickWindow(second_tab);
  EXPECT_TRUE(IsWindowVisible(client.Control("frmZhuLi.SG_2")));
  EXPECT_FALSE(IsWindowVisible(client.Control("frmZhuLi.SG_1")));
  ClickWindow(FindByText(client.main_window(), L"更新数据"));
  EXPECT_NE(FindByText(client.main_window(), L"用户端最新数据"), nullptr);
  EXPECT_EQ(FindByText(client.main_window(), L"第一步：查询最新数据"),
            client.Control("frmXiaZai.btnQuery_1"));
}

TEST_F(ClientWindow, APressThatLosesTheMouseDoesNotClick) {
  client.Hook("toolbar 6\n");  // 资金分解
  HWND button = client.Control("frmZiJin.btnLJ");
  const auto before = Rows(client.Hook("print frmZiJin.SG_1\n"));
  SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  // Another window takes the mouse before the button is released.
  SendMessageW(button, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(client.main_window()));
  SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_TRUE(Rows(client.Hook("print frmZiJin.SG_1\n")) == before);
  // A whole press still clicks: the accumulation captions its columns.
  ClickWindow(button);
  EXPECT_EQ(Rows(client.Hook("print frmZiJin.SG_1\n"))[0][3], U8(u8"1日内资金"));
}

TEST_F(ClientWindow, StartsOnTheStrengthPageWithItsStatusBar) {
  EXPECT_TRUE(IsWindowVisible(client.Control("frmQiangRuo.SG_1")));
  const std::string status = client.Hook("status\n");
  EXPECT_EQ(status.rfind(U8(u8"Lumaro|Kestrin系统v4.0.9.8||登陆时间|"), 0), 0u) << status;
  EXPECT_NE(status.find(U8(u8"|官方网站 http://")), std::string::npos) << status;
  EXPECT_TRUE(client.Screenshot("1-strength"));
}

TEST_F(ClientWindow, RefusesASecondCopy) {
  PROCESS_INFORMATION second = client.Launch();
  ASSERT_NE(second.hProcess, nullptr);
  HWND box = client.WaitForMessageBox(second.dwProcessId, L"提示信息");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(ClientDriver::MessageText(box), L"LumaroKestrin系统正在运行中...");
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(WaitForSingleObject(second.hProcess, 30000), WAIT_OBJECT_0);
  CloseHandle(second.hProcess);
  CloseHandle(second.hThread);
  EXPECT_EQ(WaitForSingleObject(client.process(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
}

TEST_F(ClientWindow, ToolbarSwitchesPages) {
  client.Hook("toolbar 6\n");  // 资金分解
  EXPECT_TRUE(IsWindowVisible(client.Control("frmZiJin.SG_1")));
  EXPECT_FALSE(IsWindowVisible(client.Control("frmQiangRuo.SG_1")));
  client.Hook("press frmZiJin.btnLJ\n");
  const auto rows = Rows(client.Hook("print frmZiJin.SG_1\n"));
  ASSERT_GT(rows.size(), 2u);
  EXPECT_EQ(rows[0][3], U8(u8"1日内资金"));
  EXPECT_TRUE(client.Screenshot("2-capital-accumulated"));
  client.Hook("toolbar 4\n");  // 板块动向
  EXPECT_TRUE(IsWindowVisible(client.Control("frmBanKuai.SG_1")));
  EXPECT_FALSE(IsWindowVisible(client.Control("frmZiJin.SG_1")));
  EXPECT_TRUE(client.Screenshot("3-sectors"));
}

TEST_F(ClientWindow, DoubleClickSortsTheRealGrid) {
  ClickCell(client, "frmQiangRuo.SG_1", 4, 1, true);
  const auto rows = Rows(client.Hook("print frmQiangRuo.SG_1\n"));
  ASSERT_GT(rows.size(), 10u);
  for (size_t r = 2; r < rows.size(); ++r) {
    ASSERT_GE(std::stod(rows[r - 1][4]), std::stod(rows[r][4])) << "row " << r;
    ASSERT_EQ(rows[r][0], std::to_string(r));
  }
  // A second double click on the same column reverses the order.
  ClickCell(client, "frmQiangRuo.SG_1", 4, 1, true);
  const auto again = Rows(client.Hook("print frmQiangRuo.SG_1\n"));
  EXPECT_LE(std::stod(again[1][4]), std::stod(again[2][4]));
}

TEST_F(ClientWindow, ADoubleClickOffTheCellsDoesNotSort) {
  HWND grid = client.Control("frmQiangRuo.SG_1");
  const auto before = Rows(client.Hook("print frmQiangRuo.SG_1\n"));
  const auto top = [&] { return client.Hook("toprow frmQiangRuo.SG_1\n"); };
  ASSERT_EQ(top(), "frmQiangRuo.SG_1.TopRow=1\n");
  const auto twice = [&](int x, int y) {
    const LPARAM at = MAKELPARAM(x, y);
    SendMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(grid, WM_LBUTTONUP, 0, at);
    SendMessageW(grid, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    SendMessageW(grid, WM_LBUTTONUP, 0, at);
  };
  // The scroll bar's down arrow: both presses scroll a line.
  RECT client_rect;
  GetClientRect(grid, &client_rect);
  const int bar = 14;  // at 96 dots per inch
  twice(client_rect.right - bar / 2, client_rect.bottom - bar - bar / 2);
  EXPECT_EQ(top(), "frmQiangRuo.SG_1.TopRow=3\n");
  // The border between two column heads.
  std::istringstream head(client.Hook("cellrect frmQiangRuo.SG_1 4 0\n"));
  int x = 0, y = 0, w = 0, h = 0;
  ASSERT_TRUE(head >> x >> y >> w >> h);
  twice(x + w, y + h / 2);
  EXPECT_TRUE(Rows(client.Hook("print frmQiangRuo.SG_1\n")) == before);
}

TEST_F(ClientWindow, LookupWizardMovesTheGrids) {
  client.Hook("call frmMain.tolBar_02Click\ncall frmMain.tolBar_01Click\nheader 2\n");
  const auto codes = Rows(client.Hook("print frmMain.SG_CODE\n"));
  ASSERT_GT(codes.size(), 100u);
  const std::string code = codes[100][0];
  HWND input = client.Control("frmMagic.edt_CN");
  ASSERT_TRUE(IsWindowVisible(input));
  for (char c : code.substr(0, 4)) SendMessageW(input, WM_CHAR, static_cast<WPARAM>(c), 0);
  const auto listed = Rows(client.Hook("print frmMagic.VLE_CN\n"));
  ASSERT_FALSE(listed.empty());
  EXPECT_TRUE(client.Screenshot("5-lookup-wizard"));
  for (char c : code.substr(4)) SendMessageW(input, WM_CHAR, static_cast<WPARAM>(c), 0);
  SendMessageW(input, WM_CHAR, L'\r', 0);
  EXPECT_EQ(Rows(client.Hook("print frmMagic.VLE_CN\n")).size(), 0u);
  // Strength and trend tables are in code order: the stock is in row 100.
  EXPECT_EQ(client.Hook("get frmQiangRuo.SG_1.Row\nget frmZouShi.SG_1.Row\n"),
            "frmQiangRuo.SG_1.Row=100\nfrmZouShi.SG_1.Row=100\n");
  std::istringstream rect(client.Hook("cellrect frmQiangRuo.SG_1 1 100\n"));
  int x = -1;
  EXPECT_TRUE(rect >> x) << "row 100 was scrolled into view";
}

TEST_F(ClientWindow, PicksRunFromTheAutomaticPickingPage) {
  client.Hook("header 0\npress frmAns_0.spSkinButton1\n");
  const auto rows = Rows(client.Hook("print frmAns_0.SG_2\n"));
  ASSERT_EQ(rows.size(), 31u);
  EXPECT_EQ(rows[1][0], "1");
  EXPECT_TRUE(client.Screenshot("4-short-term-pick"));
}

TEST_F(ClientWindow, HelpAndUpdatePagesShowTheirControls) {
  client.Hook("header 1\n");
  HWND notes = client.Control("frmHelp.mem_1");
  ASSERT_TRUE(IsWindowVisible(notes));
  // Another process's control: its text comes through WM_GETTEXT.
  wchar_t text[4096] = L"";
  SendMessageW(notes, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text));
  EXPECT_NE(std::wstring(text).find(L"股市有风险，炒股需谨慎"), std::wstring::npos);
  // The notes wrap at the panel's width: a vertical scroll bar, no horizontal one.
  const LONG style = GetWindowLongW(notes, GWL_STYLE);
  EXPECT_TRUE(style & WS_VSCROLL);
  EXPECT_FALSE(style & (WS_HSCROLL | ES_AUTOHSCROLL));
  EXPECT_TRUE(client.Screenshot("6-help"));
  client.Hook("header 1\ntoolbar 8\n");  // 更新数据
  EXPECT_TRUE(IsWindowVisible(client.Control("frmXiaZai.btnQuery_1")));
  EXPECT_FALSE(IsWindowEnabled(client.Control("frmXiaZai.btnQuery_3")));
  EXPECT_TRUE(client.Screenshot("7-update"));
}

// A control's place in its parent's client area.
RECT PlaceInParent(HWND control) {
  RECT place{};
  GetWindowRect(control, &place);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
  return place;
}

// Wine keeps a window's DPI while it runs: the test hook sets another and
// tells every window as the system does when the window moves to a monitor
// of that DPI. The client makes every page's window at its start.
TEST_F(ClientWindow, EveryPageIsLaidOutAgainAtAnotherDpi) {
  ASSERT_EQ(client.Hook("dpi 0\n"), "dpi=96\n") << "the display is not at 96 DPI";
  // Places given at 96 DPI, which double at 192.
  const char* const scaled[] = {"frmXiaZai.btnQuery_1", "frmXiaZai.btnQuery_3",
                                "frmXiaZaiExec.btnDownload", "frmMagic.edt_CN"};
  std::vector<RECT> before;
  for (const char* name : scaled) before.push_back(PlaceInParent(client.Control(name)));
  ASSERT_EQ(client.Hook("dpi 192\n"), "dpi=192\n");
  for (size_t k = 0; k < std::size(scaled); ++k) {
    SCOPED_TRACE(scaled[k]);
    const RECT after = PlaceInParent(client.Control(scaled[k]));
    EXPECT_EQ(after.left, 2 * before[k].left);
    EXPECT_EQ(after.top, 2 * before[k].top);
    EXPECT_EQ(after.bottom - after.top, 2 * (before[k].bottom - before[k].top));
  }
  // The notes fill their tab, whose strip is higher now.
  HWND notes = client.Control("frmHelp.mem_1");
  RECT holder{};
  GetClientRect(GetParent(notes), &holder);
  const RECT memo = PlaceInParent(notes);
  EXPECT_EQ(memo.right - memo.left, holder.right);
  EXPECT_EQ(memo.bottom - memo.top, holder.bottom);
  client.Hook("header 1\ntoolbar 8\n");  // 更新数据
  EXPECT_TRUE(client.Screenshot("7-update-at-192-dpi"));
}

TEST_F(ClientWindow, AnErrorInAHandlerIsShownAndTheProgramGoesOn) {
  // A capital file with letters in a value cell: the accumulation stops there.
  WriteBytes((std::filesystem::path(client.folder()) / layout::kCapitalFile.name).string(),
             EncodeTableFile(layout::kCapitalFile.name,
                             {{"序号", "代码", "名称", "1", "", "", ""},
                              {"", "", "", ""},
                              {"1", "600000", "甲", "abc", "0", "0", "0"}},
                             7));
  client.Hook("toolbar 6\n");
  HWND button = client.Control("frmZiJin.btnLJ");
  PostMessageW(button, WM_KEYDOWN, VK_SPACE, 0);
  HWND box = client.WaitForMessageBox(client.process_id(), L"LumaroKestrin系统V4.0.9.8");
  DWORD exit_code = 0;
  GetExitCodeProcess(client.process(), &exit_code);
  ASSERT_NE(box, nullptr) << "no error box; the client "
                          << (exit_code == STILL_ACTIVE
                                  ? std::string("still runs")
                                  : "ended with " + std::to_string(exit_code));
  EXPECT_NE(ClientDriver::MessageText(box).find(L"abc"), std::wstring::npos);
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  // The accumulation stopped before the row changed: its numbers are as the
  // file gave them, not running totals ("0.000"). The cell that is not a
  // number reads "0.00" once the grid has painted it (the paint-time rule),
  // which may or may not have happened while the box was up.
  const auto row = Rows(client.Hook("print frmZiJin.SG_1\n"))[2];
  EXPECT_TRUE(row[3] == "abc" || row[3] == "0.00") << row[3];
  EXPECT_EQ(std::vector<std::string>(row.begin() + 4, row.end()),
            (std::vector<std::string>{"0", "0", "0"}));
  EXPECT_EQ(WaitForSingleObject(client.process(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
}

TEST_F(ClientWindow, CancellingTheQuitQuestionChangesNothing) {
  client.Hook("toolbar 5\nselect frmZhuLi.SG_1 4 5\n");
  const std::string before = client.Hook("get frmZhuLi.SG_1.Row\nget frmZhuLi.SG_1.Col\n");
  PostMessageW(client.main_window(), WM_CLOSE, 0, 0);
  HWND box = client.WaitForMessageBox(client.process_id(), L"提示");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(ClientDriver::MessageText(box), L"是否要退出系统?");
  SendMessageW(box, WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(WaitForSingleObject(client.process(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_TRUE(IsWindowVisible(client.Control("frmZhuLi.SG_1")));
  EXPECT_EQ(client.Hook("get frmZhuLi.SG_1.Row\nget frmZhuLi.SG_1.Col\n"), before);
  // Asked again, OK ends the program.
  PostMessageW(client.main_window(), WM_CLOSE, 0, 0);
  box = client.WaitForMessageBox(client.process_id(), L"提示");
  ASSERT_NE(box, nullptr);
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(WaitForSingleObject(client.process(), 30000), WAIT_OBJECT_0);
}

// The data service of the test run, when it has one.
std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct ServiceFiles {
  std::filesystem::path dir;
  std::string Read(const char* name) const {
    std::ifstream in(dir / name, std::ios::binary);
    std::string text;
    std::getline(in, text);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
  }
};

// Asks the client (through its test hook) until the answer holds `wanted`.
bool WaitForHook(ClientDriver& client, const std::string& script, const std::string& wanted) {
  for (int k = 0; k < 600; ++k) {
    if (client.Hook(script).find(wanted) != std::string::npos) return true;
    Sleep(50);
  }
  return false;
}

TEST_F(ClientWindow, TheUpdatePagesDownloadThroughTheirButtons) {
  const char* dir = std::getenv("KESTRIN_SERVICE");
  if (!dir || !*dir) GTEST_SKIP() << "no data service for this run";
  const ServiceFiles service{std::filesystem::path(std::string("Z:") + dir)};
  const std::string fault = service.Read("fault.port");
  std::string ignored;
  // Slow enough to be seen at work.
  ASSERT_TRUE(FetchText(SystemServices(), static_cast<uint16_t>(std::stoi(fault)),
                        "/__mode/trickle/16384", ignored));
  const std::filesystem::path folder(client.folder());
  WriteBytes(
      (folder / "config.ini").string(),
      "[Service]\r\nHost=127.0.0.1:" + fault + "\r\nPublicKey=" + service.Read("key.pub") + "\r\n");
  WriteBytes((folder / layout::kDateFileName).string(), "2026-12-01\r\n");
  client.Hook("toolbar 8\npress frmXiaZai.btnQuery_1\n");
  EXPECT_EQ(client.Hook("get frmXiaZai.edtServer\n"), "frmXiaZai.edtServer=2026-12-15\n");
  EXPECT_TRUE(IsWindowEnabled(client.Control("frmXiaZai.btnQuery_3")));

  // The download runs while the window goes on: the waiting label shows.
  PostMessageW(client.Control("frmXiaZai.btnQuery_3"), WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_TRUE(WaitForHook(client, "get frmXiaZai.lab_1.Visible\n", "=1"));
  EXPECT_TRUE(client.Screenshot("8-update-downloading"));
  HWND box = client.WaitForMessageBox(client.process_id(), L"提示信息");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(ClientDriver::MessageText(box), L"数据包下载完毕,并且已完成数据更新,请查阅!");
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  // The date is recorded once the message is answered.
  EXPECT_TRUE(WaitForHook(client, "get frmXiaZai.btnQuery_3.Enabled\n", "=0"));
  EXPECT_EQ(ReadText(folder / layout::kDateFileName), "2026-12-15\r\n");
  EXPECT_FALSE(IsWindowEnabled(client.Control("frmXiaZai.btnQuery_3")));

  // The upgrade window, from the third button, with its own download (of
  // data newer than the local data once more).
  WriteBytes((folder / layout::kDateFileName).string(), "2026-12-01\r\n");
  client.Hook("press frmXiaZai.btnUpgrade\n");
  HWND download = client.Control("frmXiaZaiExec.btnDownload");
  ASSERT_TRUE(IsWindowVisible(download));
  PostMessageW(download, WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_TRUE(WaitForHook(client, "get frmXiaZaiExec.btnDownload\n", U8(u8"下载中...")));
  EXPECT_TRUE(WaitForHook(client, "get frmXiaZaiExec.lstDownloadLog\n", U8(u8"正在下载")));
  EXPECT_TRUE(client.Screenshot("9-upgrade-downloading"));
  EXPECT_TRUE(WaitForHook(client, "get frmXiaZaiExec.lstDownloadLog\n", U8(u8"数据更新完毕")));
  client.Hook("press frmXiaZaiExec.btnBack\n");
  EXPECT_TRUE(IsWindowVisible(client.Control("frmXiaZai.btnQuery_1")));
  FetchText(SystemServices(), static_cast<uint16_t>(std::stoi(fault)), "/__mode/normal", ignored);
}

// The data service the test run started, its fault server told to answer
// in `mode`, and the client's settings pointing there. Empty when there is
// no service.
std::string UseFaultServer(ClientDriver& client, const std::string& mode) {
  const char* dir = std::getenv("KESTRIN_SERVICE");
  if (!dir || !*dir) return {};
  const ServiceFiles service{std::filesystem::path(std::string("Z:") + dir)};
  const std::string fault = service.Read("fault.port");
  std::string ignored;
  FetchText(SystemServices(), static_cast<uint16_t>(std::stoi(fault)), "/__mode/" + mode, ignored);
  WriteBytes(
      (std::filesystem::path(client.folder()) / "config.ini").string(),
      "[Service]\r\nHost=127.0.0.1:" + fault + "\r\nPublicKey=" + service.Read("key.pub") + "\r\n");
  return fault;
}

// Closes the client as the user does (the window's close, then OK to the
// question) and tells whether its process is gone within three seconds.
bool ClosedWithinThreeSeconds(ClientDriver& client) {
  PostMessageW(client.main_window(), WM_CLOSE, 0, 0);
  HWND question = client.WaitForMessageBox(client.process_id(), L"提示");
  if (!question) return false;
  PostMessageW(question, WM_COMMAND, IDOK, 0);
  return WaitForSingleObject(client.process(), 3000) == WAIT_OBJECT_0;
}

TEST_F(ClientWindow, ClosingDuringAStalledUpgradeEndsAtOnceAndKeepsThePart) {
  const std::string fault = UseFaultServer(client, "stall_mid/300000");
  if (fault.empty()) GTEST_SKIP() << "no data service for this run";
  client.Hook("toolbar 8\npress frmXiaZai.btnUpgrade\n");
  PostMessageW(client.Control("frmXiaZaiExec.btnDownload"), WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_TRUE(WaitForHook(client, "get frmXiaZaiExec.downloadProc\n", "=300000/"));
  EXPECT_TRUE(ClosedWithinThreeSeconds(client));
  // What came is kept for the next start to resume.
  const std::string state = ReadText(std::filesystem::path(client.folder()) / "download.ini");
  EXPECT_NE(state.find("lastByte=300000"), std::string::npos) << state;
  EXPECT_NE(state.find("url=http://127.0.0.1:" + fault + "/update/xqmdata.exe"), std::string::npos)
      << state;
  UseFaultServer(client, "normal");
}

TEST_F(ClientWindow, ClosingDuringAStalledUpdateEndsAtOnceAndChangesNothing) {
  if (UseFaultServer(client, "normal").empty()) GTEST_SKIP() << "no data service for this run";
  const std::filesystem::path folder(client.folder());
  WriteBytes((folder / layout::kDateFileName).string(), "2026-12-01\r\n");
  client.Hook("toolbar 8\npress frmXiaZai.btnQuery_1\n");
  ASSERT_EQ(client.Hook("get frmXiaZai.edtServer\n"), "frmXiaZai.edtServer=2026-12-15\n");
  UseFaultServer(client, "stall_mid/300000");
  const std::string before = ReadText(folder / layout::kCapitalFile.name);
  PostMessageW(client.Control("frmXiaZai.btnQuery_3"), WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_TRUE(WaitForHook(client, "get frmXiaZai.lab_1.Visible\n", "=1"));
  EXPECT_TRUE(ClosedWithinThreeSeconds(client));
  EXPECT_EQ(ReadText(folder / layout::kDateFileName), "2026-12-01\r\n");
  EXPECT_EQ(ReadText(folder / layout::kCapitalFile.name), before);
  EXPECT_FALSE(std::filesystem::exists(folder / "xqmdata.bin"));
  EXPECT_FALSE(std::filesystem::exists(folder / "xqmdata.exe"));
  UseFaultServer(client, "normal");
}

}  // namespace
}  // namespace kestrin::test
