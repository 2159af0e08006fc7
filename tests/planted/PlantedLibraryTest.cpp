// Libraries planted beside our programs under the names of the system
// libraries they load late: with Windows' search order forced (the
// program's folder first: the test's runner sets it for every program it
// starts), none is ever loaded and nothing crashes, through a whole data
// update in the client and in xqmtool, and through the installer's first
// page.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "ClientDriver.h"
#include "SampleData.h"
#include "data/DataWriter.h"
#include "data/FileLayout.h"

namespace kestrin::test {
namespace {

namespace fs = std::filesystem;

// The system libraries the programs load when they first need them. (Not
// version.dll, which the client loads late too: Wine's own user32 imports
// it, so under Wine a file of that name beside any program is loaded before
// the program's first instruction. On Windows user32 and what it imports
// are known libraries, always taken from the system folder.)
const wchar_t* const kLateLibraries[] = {L"wininet",  L"ws2_32",  L"bcrypt", L"comctl32",
                                         L"comdlg32", L"msimg32", L"shell32"};

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string ServiceValue(const char* name) {
  const char* dir = std::getenv("KESTRIN_SERVICE");
  std::string text = ReadText(fs::path(std::string("Z:") + dir) / name);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

DWORD Finish(PROCESS_INFORMATION& process, DWORD wait_ms = 60000) {
  DWORD code = 0x1234;
  if (WaitForSingleObject(process.hProcess, wait_ms) == WAIT_OBJECT_0) {
    GetExitCodeProcess(process.hProcess, &code);
  } else {
    TerminateProcess(process.hProcess, 1);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code;
}

PROCESS_INFORMATION StartProgram(const std::wstring& command, const fs::path& folder,
                                 HANDLE output = nullptr) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (output) {
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = startup.hStdError = output;
  }
  PROCESS_INFORMATION info{};
  std::wstring line = command;
  CreateProcessW(nullptr, line.data(), nullptr, nullptr, output != nullptr, 0, nullptr,
                 folder.wstring().c_str(), &startup, &info);
  return info;
}

class PlantedLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "no display for windows";
    const char* service = std::getenv("KESTRIN_SERVICE");
    if (!service || !*service) GTEST_SKIP() << "no data service for this run";
  }
  void TearDown() override { SetEnvironmentVariableW(L"KESTRIN_PLANTED_MARKER", nullptr); }

  // Puts the planted library into `folder` under each late-bound name (but
  // one the program imports itself: the system protects those).
  void Plant(const fs::path& folder, bool imports_shell = false) {
    for (const wchar_t* name : kLateLibraries) {
      if (imports_shell && std::wstring(name) == L"shell32") continue;
      ASSERT_TRUE(
          CopyFileW(KESTRIN_PLANTED_DLL, (folder / (std::wstring(name) + L".dll")).c_str(), FALSE));
    }
    marker = folder / L"planted-loaded.txt";
    SetEnvironmentVariableW(L"KESTRIN_PLANTED_MARKER", marker.wstring().c_str());
  }
  // A folder of the client's: settings for the service (and sample data
  // when asked).
  static void ClientFolder(const fs::path& folder, bool data = false) {
    if (data) {
      SampleOptions options;
      options.stocks = 100;
      WriteSampleData(folder.string(), options);
    }
    std::ofstream(folder / "config.ini", std::ios::binary)
        << "[Service]\r\nHost=127.0.0.1:" << ServiceValue("nginx.port")
        << "\r\nPublicKey=" << ServiceValue("key.pub") << "\r\n";
    std::ofstream(folder / layout::kDateFileName, std::ios::binary) << "2026-12-01\r\n";
  }
  static fs::path NewFolder(const wchar_t* name) {
    const fs::path folder = fs::temp_directory_path() / (std::wstring(L"kestrin-planted-") + name);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder);
    return folder;
  }

  fs::path marker;
};

TEST_F(PlantedLibrary, ThePlantedFilesWouldBeFound) {
  // Without care, a bare name finds the planted file: the setting works.
  const fs::path folder = NewFolder(L"probe");
  Plant(folder);
  const fs::path probe = folder / L"probe.exe";
  ASSERT_TRUE(CopyFileW(KESTRIN_LIBRARY_PROBE, probe.c_str(), FALSE));
  PROCESS_INFORMATION run = StartProgram(L"\"" + probe.wstring() + L"\" wininet.dll", folder);
  ASSERT_NE(run.hProcess, nullptr);
  EXPECT_EQ(Finish(run), 0u);
  EXPECT_NE(ReadText(marker).find("wininet.dll"), std::string::npos);
}

TEST_F(PlantedLibrary, XqmtoolUpdatesWithoutLoadingOne) {
  const fs::path folder = NewFolder(L"xqmtool");
  ClientFolder(folder, /*data=*/true);
  const fs::path tool = folder / L"xqmtool.exe";
  ASSERT_TRUE(CopyFileW(KESTRIN_XQMTOOL_EXE, tool.c_str(), FALSE));
  Plant(folder);
  std::ofstream(folder / "update.script") << "call frmXiaZai.btnQuery_1Click\n"
                                             "call frmXiaZai.btnQuery_3Click\n"
                                             "get frmXiaZai.btnQuery_3.Enabled\n";
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  const fs::path out_file = folder / L"out.txt";
  HANDLE out = CreateFileW(out_file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(out, INVALID_HANDLE_VALUE);
  PROCESS_INFORMATION run =
      StartProgram(L"\"" + tool.wstring() + L"\" run \"" + folder.wstring() + L"\" \"" +
                       (folder / L"update.script").wstring() + L"\"",
                   folder, out);
  CloseHandle(out);
  ASSERT_NE(run.hProcess, nullptr);
  EXPECT_EQ(Finish(run), 0u);
  const std::string printed = ReadText(out_file);
  EXPECT_NE(printed.find("frmXiaZai.btnQuery_3.Enabled=0"), std::string::npos) << printed;
  EXPECT_EQ(ReadText(folder / layout::kDateFileName), "2026-12-15\r\n");
  EXPECT_EQ(ReadText(marker), "");
}

TEST_F(PlantedLibrary, TheClientUpdatesWithoutLoadingOne) {
  ClientDriver client;
  const fs::path folder(client.folder());
  ClientFolder(folder);
  Plant(folder);
  ASSERT_TRUE(client.Start());
  client.Hook("toolbar 8\npress frmXiaZai.btnQuery_1\n");
  std::string server = client.Hook("get frmXiaZai.edtServer\n");
  if (server == "frmXiaZai.edtServer=\n") {
    // Seen once in many loaded runs: the date query's connection never
    // reached the server (its log holds no request) and the page said the
    // network was busy, as it must. The user asks again; so does the test,
    // which is about libraries, and says so.
    HWND busy = client.WaitForMessageBox(client.process_id(), L"提示信息");
    ASSERT_NE(busy, nullptr);
    std::wcout << L"the first date query failed: " << ClientDriver::MessageText(busy).size()
               << L" characters said; asking again" << std::endl;
    PostMessageW(busy, WM_COMMAND, IDOK, 0);
    for (int i = 0; i < 300 && IsWindow(busy); ++i) Sleep(10);
    client.Hook("status\n");  // the first press's answer is written by now
    client.Hook("press frmXiaZai.btnQuery_1\n");
    server = client.Hook("get frmXiaZai.edtServer\n");
  }
  EXPECT_EQ(server, "frmXiaZai.edtServer=2026-12-15\n");
  PostMessageW(client.Control("frmXiaZai.btnQuery_3"), WM_KEYDOWN, VK_SPACE, 0);
  HWND box = client.WaitForMessageBox(client.process_id(), L"提示信息");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(ClientDriver::MessageText(box), L"数据包下载完毕,并且已完成数据更新,请查阅!");
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(client.Screenshot("planted-libraries-client"));
  PostMessageW(client.main_window(), WM_CLOSE, 0, 0);
  HWND question = client.WaitForMessageBox(client.process_id(), L"提示");
  ASSERT_NE(question, nullptr);
  PostMessageW(question, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(WaitForSingleObject(client.process(), 30000), WAIT_OBJECT_0);
  DWORD code = 1;
  GetExitCodeProcess(client.process(), &code);
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(ReadText(folder / layout::kDateFileName), "2026-12-15\r\n");
  EXPECT_EQ(ReadText(marker), "");
}

TEST_F(PlantedLibrary, TheInstallerStartsWithoutLoadingOne) {
  const fs::path folder = NewFolder(L"install");
  const fs::path installer = folder / L"install.exe";
  ASSERT_TRUE(CopyFileW(KESTRIN_INSTALLER_EXE, installer.c_str(), FALSE));
  Plant(folder, /*imports_shell=*/true);
  PROCESS_INFORMATION run = StartProgram(L"\"" + installer.wstring() + L"\"", folder);
  ASSERT_NE(run.hProcess, nullptr);
  ASSERT_NE(WaitForControl(run.dwProcessId, L"开始(S)"), nullptr);
  HWND cancel = WaitForControl(run.dwProcessId, L"取消");
  ASSERT_NE(cancel, nullptr);
  PostMessageW(cancel, WM_KEYDOWN, VK_SPACE, 0);
  PostMessageW(cancel, WM_KEYUP, VK_SPACE, 0);
  HWND box = WaitForControl(run.dwProcessId, L"确认退出安装吗?");
  ASSERT_NE(box, nullptr);
  PostMessageW(GetParent(box), WM_COMMAND, IDOK, 0);
  EXPECT_EQ(Finish(run), 0xFFFFFFFFu);
  EXPECT_EQ(ReadText(marker), "");
}

}  // namespace
}  // namespace kestrin::test
