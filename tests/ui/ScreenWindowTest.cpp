// The page 条件选股 in the real client under Wine: a screen built with the
// row controls as a user does (typing the field, choosing the operator with
// the keys, typing the values), run, saved, run again from the saved list
// after the client started again, a result added to the watchlist; and
// xqmtool finds what the page found.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ClientDriver.h"
#include "WindowActions.h"

namespace kestrin::test {
namespace {

std::string Value(ClientDriver& client, const std::string& name) {
  const std::string line = client.Hook("get " + name + "\n");
  const size_t equals = line.find('=');
  std::string value = equals == std::string::npos ? line : line.substr(equals + 1);
  while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
  return value;
}

// Types text into an edit control (or a combo box's edit) as the keyboard does.
void Type(HWND control, const std::wstring& text) {
  HWND edit = FindWindowExW(control, nullptr, L"Edit", nullptr);
  HWND target = edit ? edit : control;
  SetFocus(target);
  for (wchar_t c : text) SendMessageW(target, WM_CHAR, c, 1);
}

// Chooses the operator at `index` of a closed list with the keys.
void ChooseWithKeys(HWND combo, int index) {
  SendMessageW(combo, WM_KEYDOWN, VK_HOME, 0);
  for (int k = 0; k < index; ++k) SendMessageW(combo, WM_KEYDOWN, VK_DOWN, 0);
}

std::string ReadFile(const std::wstring& file) {
  std::ifstream in(std::filesystem::path(file), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// What xqmtool prints on standard output for the arguments.
std::string ToolOutput(const std::wstring& arguments, const std::wstring& folder) {
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  const std::wstring out_file = folder + L"\\tool-out.txt";
  HANDLE out = CreateFileW(out_file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE) return "";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = out;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION run{};
  std::wstring line = L"\"" + std::wstring(KESTRIN_XQMTOOL_EXE) + L"\" " + arguments;
  const bool started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      folder.c_str(), &startup, &run);
  CloseHandle(out);
  if (!started) return "";
  WaitForSingleObject(run.hProcess, 60000);
  CloseHandle(run.hProcess);
  CloseHandle(run.hThread);
  return ReadFile(out_file);
}

void OpenScreens(ClientDriver& client) {
  client.Hook("header 0\n");
  HWND entry = FindByText(client.main_window(), L"条件选股");
  ASSERT_NE(entry, nullptr);
  ClickWindow(entry);
  ASSERT_TRUE(IsWindowVisible(client.Control("frmTiaoJian.SG_1")));
}

TEST(ScreenWindow, AScreenBuiltRunSavedAndRunAgainFromTheList) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display for windows";
  ClientDriver client;
  ASSERT_TRUE(client.Start());
  ASSERT_NO_FATAL_FAILURE(OpenScreens(client));

  // 5日涨幅% >= 2, then a second row: 换手率% 介于 1 8.
  Type(client.Control("frmTiaoJian.cboField0"), L"5日涨幅%");
  ChooseWithKeys(client.Control("frmTiaoJian.cboOp0"), 1);  // >=
  Type(client.Control("frmTiaoJian.edtValue0"), L"2");
  client.Hook("press frmTiaoJian.btnAdd\n");
  Type(client.Control("frmTiaoJian.cboField1"), L"换手率%");
  ChooseWithKeys(client.Control("frmTiaoJian.cboOp1"), 5);  // 介于
  HWND second = client.Control("frmTiaoJian.edtSecond1");
  EXPECT_TRUE(IsWindowVisible(second));
  Type(client.Control("frmTiaoJian.edtValue1"), L"8");
  Type(second, L"1");
  EXPECT_EQ(Value(client, "frmTiaoJian.Text"), U8(u8"5日涨幅% >= 2; 换手率% 介于 8 1"));
  client.Hook("press frmTiaoJian.btnRun\n");
  EXPECT_EQ(Value(client, "frmTiaoJian.Status"), "");
  const std::string found = Value(client, "frmTiaoJian.Found");
  EXPECT_EQ(found.rfind(U8(u8"选出 "), 0), 0u) << found;
  const auto rows = Rows(client.Hook("print frmTiaoJian.SG_1\n"));
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[0][3], U8(u8"5日涨幅%"));
  EXPECT_EQ(rows[0][4], U8(u8"换手率%"));
  for (size_t r = 1; r < rows.size(); ++r) {
    EXPECT_GE(std::stod(rows[r][3]), 2) << rows[r][1];
    if (r > 1) {
      EXPECT_GE(std::stod(rows[r - 1][3]), std::stod(rows[r][3]));  // highest first
    }
  }
  EXPECT_TRUE(client.Screenshot("18-screen"));
  // xqmtool finds the same stocks with the same values.
  EXPECT_TRUE(
      Rows(ToolOutput(L"screen \"" + client.folder() + L"\" \"5日涨幅% >= 2; 换手率% 介于 8 1\"",
                      client.folder())) == rows);

  // Saved under a name typed into the box.
  Type(client.Control("frmTiaoJian.edtName"), L"强势换手");
  client.Hook("press frmTiaoJian.btnSave\n");
  EXPECT_EQ(Value(client, "frmTiaoJian.SavedNames"), U8(u8"强势换手"));
  EXPECT_EQ(ReadFile(client.folder() + L"\\screens.ini"),
            "[Screens]\r\n\xC7\xBF\xCA\xC6\xBB\xBB\xCA\xD6=5\xC8\xD5\xD5\xC7\xB7\xF9% >= 2; "
            "\xBB\xBB\xCA\xD6\xC2\xCA% \xBD\xE9\xD3\xDA 1 8\r\n");

  // The first stock found goes to the watchlist with Insert.
  ClickCell(client, "frmTiaoJian.SG_1", 4, 1, false);
  SendMessageW(client.Control("frmTiaoJian.SG_1"), WM_KEYDOWN, VK_INSERT, 0);
  EXPECT_EQ(ReadFile(client.folder() + L"\\watchlist.ini"),
            "[Watchlist]\r\n1=" + rows[1][1] + "\r\n");

  // Started again: the saved screen runs from the list.
  PostMessageW(client.main_window(), WM_CLOSE, 0, 0);
  HWND question = client.WaitForMessageBox(client.process_id(), L"提示");
  ASSERT_NE(question, nullptr);
  PostMessageW(question, WM_COMMAND, IDOK, 0);
  ASSERT_EQ(WaitForSingleObject(client.process(), 30000), WAIT_OBJECT_0);
  ASSERT_TRUE(client.Start());
  ASSERT_NO_FATAL_FAILURE(OpenScreens(client));
  EXPECT_EQ(Value(client, "frmTiaoJian.Found"), "");
  ChooseWithKeys(client.Control("frmTiaoJian.cboSaved"), 0);
  EXPECT_EQ(Value(client, "frmTiaoJian.Text"), U8(u8"5日涨幅% >= 2; 换手率% 介于 1 8"));
  EXPECT_EQ(Value(client, "frmTiaoJian.Found"), found);
  EXPECT_TRUE(Rows(client.Hook("print frmTiaoJian.SG_1\n")) == rows);
  EXPECT_TRUE(client.Screenshot("19-screen-saved"));
}

}  // namespace
}  // namespace kestrin::test
