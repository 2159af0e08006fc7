// The installer and the uninstaller under Wine, through their real windows:
// a driver finds each page by its buttons' captions and clicks them, then
// the installed files, the log, the shortcuts and the bookmark are checked,
// and the uninstaller removes what it should and nothing else.
#include <windows.h>
// COM, the shell, access lists and the process list after windows.h
#include <aclapi.h>
#include <objbase.h>
#include <shlobj.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ClientDriver.h"
#include "SymbolicLink_win32.h"
#include "installer/InstallLog.h"
#include "platform/Gbk.h"
#include "platform/ShellFolders.h"
#include "ui/Gdi.h"
#include "ui/PngWriter.h"

namespace kestrin::test {
namespace {

namespace fs = std::filesystem;
constexpr int kWaitMs = 30000;

std::wstring TextOf(HWND hwnd) {
  wchar_t text[1024] = L"";
  SendMessageTimeoutW(hwnd, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 2000,
                      nullptr);
  return text;
}

struct TopFind {
  DWORD pid;
  const wchar_t* cls;
  const wchar_t* title;
  HWND hwnd = nullptr;
};

BOOL CALLBACK FindTop(HWND hwnd, LPARAM data) {
  auto* find = reinterpret_cast<TopFind*>(data);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  wchar_t cls[64] = L"";
  GetClassNameW(hwnd, cls, 64);
  if (pid == find->pid && IsWindowVisible(hwnd) && std::wstring(cls) == find->cls &&
      TextOf(hwnd) == find->title) {
    find->hwnd = hwnd;
    return FALSE;
  }
  return TRUE;
}

HWND WaitForBox(DWORD pid, const wchar_t* caption) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
  while (std::chrono::steady_clock::now() < until) {
    TopFind find{pid, L"#32770", caption};
    EnumWindows(FindTop, reinterpret_cast<LPARAM>(&find));
    if (find.hwnd) return find.hwnd;
    Sleep(30);
  }
  return nullptr;
}

void Press(HWND control) {
  ASSERT_NE(control, nullptr);
  PostMessageW(control, WM_KEYDOWN, VK_SPACE, 0);
}

// The top-level window holding a control, photographed from the screen.
void Photograph(HWND control, const std::string& name) {
  HWND window = GetAncestor(control, GA_ROOT);
  RECT r;
  GetWindowRect(window, &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  const ui::MemoryDc memory(screen);
  void* bits = nullptr;
  const ui::Bitmap bitmap = ui::Bitmap::Pixels32(screen, w, h, &bits);
  const bool made = memory && bitmap;
  std::vector<uint8_t> pixels;
  if (made) {
    const ui::Selected selected(memory.get(), bitmap);
    BitBlt(memory.get(), 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    GdiFlush();
    pixels.assign(static_cast<const uint8_t*>(bits),
                  static_cast<const uint8_t*>(bits) + size_t(w) * h * 4);
  }
  ReleaseDC(nullptr, screen);
  ASSERT_TRUE(made);
  fs::create_directories(KESTRIN_SCREENSHOT_DIR);
  ui::WritePng(std::wstring(KESTRIN_SCREENSHOT_DIR) + L"/" + GbkToWide(name) + L".png", w, h,
               pixels);
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string text;
  char piece[65536];
  while (in.read(piece, sizeof piece) || in.gcount() > 0) text.append(piece, size_t(in.gcount()));
  return text;
}

std::wstring LinkTarget(const fs::path& link) {
  IShellLinkW* shell = nullptr;
  std::wstring target;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                 reinterpret_cast<void**>(&shell)))) {
    IPersistFile* file = nullptr;
    if (SUCCEEDED(shell->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
      if (SUCCEEDED(file->Load(link.wstring().c_str(), STGM_READ))) {
        wchar_t path[MAX_PATH] = L"";
        shell->GetPath(path, MAX_PATH, nullptr, 0);
        target = path;
      }
      file->Release();
    }
    shell->Release();
  }
  return target;
}

PROCESS_INFORMATION Start(const std::wstring& program) {
  std::wstring command = L"\"" + program + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                 &process);
  return process;
}

DWORD EndOf(const PROCESS_INFORMATION& process) {
  DWORD code = 0;
  if (WaitForSingleObject(process.hProcess, kWaitMs) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 1);
    code = 0x1234;
  } else {
    GetExitCodeProcess(process.hProcess, &code);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code;
}

// The process `parent` started, once it is there (0: none within the wait).
DWORD ChildOf(DWORD parent) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
  while (std::chrono::steady_clock::now() < until) {
    HANDLE list = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    DWORD child = 0;
    for (BOOL more = Process32FirstW(list, &entry); more && !child;
         more = Process32NextW(list, &entry)) {
      if (entry.th32ParentProcessID == parent) child = entry.th32ProcessID;
    }
    CloseHandle(list);
    if (child) return child;
    Sleep(20);
  }
  return 0;
}

std::vector<BYTE> TokenUserOfThisProcess() {
  HANDLE token = nullptr;
  OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token);
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<BYTE> user(size);
  GetTokenInformation(token, TokenUser, user.data(), size, &size);
  CloseHandle(token);
  return user;
}

// Only the token's user may open the folder, and it inherits nothing. Wine
// keeps no access list of its own: it reads one back from the Unix mode,
// with an entry for the system added and no protection flag.
void ExpectOnlyTheUserMayOpen(const fs::path& folder) {
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ASSERT_EQ(GetNamedSecurityInfoW(folder.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                  nullptr, nullptr, &dacl, nullptr, &descriptor),
            ERROR_SUCCESS);
  ASSERT_NE(dacl, nullptr);
  std::vector<BYTE> user = TokenUserOfThisProcess();
  PSID user_sid = reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid;
  BYTE system[SECURITY_MAX_SID_SIZE];
  DWORD system_size = sizeof system;
  CreateWellKnownSid(WinLocalSystemSid, nullptr, system, &system_size);
  const bool wine = UnderWine();
  for (DWORD k = 0; k < dacl->AceCount; ++k) {
    ACCESS_ALLOWED_ACE* ace = nullptr;
    ASSERT_TRUE(GetAce(dacl, k, reinterpret_cast<void**>(&ace)));
    EXPECT_EQ(ace->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
    PSID sid = &ace->SidStart;
    EXPECT_TRUE(EqualSid(sid, user_sid) || (wine && EqualSid(sid, system))) << k;
  }
  if (!wine) {
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    GetSecurityDescriptorControl(descriptor, &control, &revision);
    EXPECT_TRUE(control & SE_DACL_PROTECTED);
    EXPECT_EQ(dacl->AceCount, 1u);
  }
  LocalFree(descriptor);
}

// The temporary folder, without a separator at its end.
std::wstring TempFolder() {
  std::wstring temp = fs::temp_directory_path().wstring();
  while (!temp.empty() && (temp.back() == L'\\' || temp.back() == L'/')) temp.pop_back();
  return temp;
}

bool NamedLikeTheCopy(const fs::path& path) {
  return path.filename().wstring().rfind(L"kestrin-uninstall-", 0) == 0;
}

class Installer : public ::testing::Test {
 public:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "no display for windows";
    CoInitialize(nullptr);
    wchar_t system[MAX_PATH] = L"C";
    GetSystemDirectoryW(system, MAX_PATH);
    folder = fs::path(std::wstring(1, system[0]) + L":\\Program Files\\xqmxqm");
    desktop = fs::path(GbkToWide(UserShellFolder("Desktop")));
    startup = fs::path(GbkToWide(UserShellFolder("Startup")));
    maker = fs::path(GbkToWide(UserShellFolder("Programs"))) / L"Morvane软件";
    // Where the toolbar stand-in notes how it was started.
    note = fs::temp_directory_path() / L"kestrin-trevola-started.txt";
    SetEnvironmentVariableW(L"KESTRIN_TREVOLA_NOTE", note.wstring().c_str());
    CleanUp();
  }
  void TearDown() override { CleanUp(); }
  void CleanUp() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::remove_all(maker, ignored);
    fs::remove(desktop / L"LumaroKestrin.lnk", ignored);
    fs::remove(startup / L"LumaroKestrin.lnk", ignored);
    fs::remove(note, ignored);
  }

  // Runs the wizard from the welcome page to the finish page with the
  // default choices, photographing each page when `photos`; unticks the
  // toolbar box when asked.
  PROCESS_INFORMATION InstallToFinish(bool photos, bool untick_toolbar = false) {
    PROCESS_INFORMATION process = InstallToCopy(photos, untick_toolbar);
    const DWORD pid = process.dwProcessId;
    HWND detail = WaitForControl(pid, L"详细信息:    ");
    EXPECT_NE(detail, nullptr);
    if (photos && detail) {
      Sleep(2600);  // the copy step has started and written some files
      Photograph(detail, "install-7-copying");
    }
    HWND done = WaitForControl(pid, L"完成");
    EXPECT_NE(done, nullptr);
    if (photos && done) Photograph(done, "install-8-finish");
    return process;
  }

  // The wizard up to the copy page.
  PROCESS_INFORMATION InstallToCopy(bool photos, bool untick_toolbar = false) {
    PROCESS_INFORMATION process = Start(KESTRIN_INSTALLER_EXE);
    const DWORD pid = process.dwProcessId;
    auto step = [&](const wchar_t* forward, const char* photo) {
      HWND button = WaitForControl(pid, forward);
      EXPECT_NE(button, nullptr) << WideToGbk(forward);
      if (!button) return;
      Sleep(150);
      if (photos) Photograph(button, photo);
      Press(button);
    };
    step(L"开始(S)", "install-1-welcome");
    step(L"我同意(A)", "install-2-licence");
    WaitForControl(pid, L"主程序(Kestrin)");
    step(L"下一步(N)", "install-3-components");
    EXPECT_NE(WaitForControl(pid, L"浏览"), nullptr);
    step(L"下一步(N)", "install-4-folder");
    EXPECT_NE(WaitForControl(pid, L"创建快捷方式"), nullptr);
    step(L"下一步(N)", "install-5-tasks");
    HWND box = WaitForControl(pid, L"安装Trevola工具栏");
    EXPECT_NE(box, nullptr);
    if (photos && box) Photograph(box, "install-6-toolbar");
    if (untick_toolbar && box) {
      Press(box);
      Press(WaitForControl(pid, L"下一步(N)"));
    }
    // The toolbar page goes on by itself after four seconds.
    return process;
  }

  // Finishes with both boxes unticked: the thank-you message, then the end.
  DWORD FinishQuietly(PROCESS_INFORMATION process) {
    const DWORD pid = process.dwProcessId;
    Press(WaitForControl(pid, L"查阅官方网站最新信息"));
    Sleep(200);
    Press(WaitForControl(pid, L"完成"));
    HWND thanks = WaitForBox(pid, L"安装成功!");
    EXPECT_NE(thanks, nullptr);
    if (thanks) {
      EXPECT_EQ(ClientDriver::MessageText(thanks), L"感谢您对我们的支持!");
      PostMessageW(thanks, WM_COMMAND, IDOK, 0);
    }
    return EndOf(process);
  }

  fs::path folder, desktop, startup, maker, note;
};

TEST_F(Installer, ADefaultInstallThenTheUninstaller) {
  const DWORD code = FinishQuietly(InstallToFinish(true));
  EXPECT_EQ(code, 0xFFFFFFFFu);

  // The files, byte for byte as the build made them.
  const fs::path payload = KESTRIN_PAYLOAD_DIR;
  for (const char* name : {"config.ini", "xqmdata.txt", "xqmband.bin", "stocktype.bin",
                           "xqmstockdata_1.bin", "xqmstockdata_5.bin", "xqmstockdata_7.bin"}) {
    EXPECT_EQ(ReadAll(folder / name), ReadAll(payload / name)) << name;
  }
  EXPECT_EQ(ReadAll(folder / "xqmxqm.exe"), ReadAll(fs::path(KESTRIN_PROGRAMS_DIR) / "xqmxqm.exe"));
  EXPECT_EQ(ReadAll(folder / "UnInstall.exe"),
            ReadAll(fs::path(KESTRIN_PROGRAMS_DIR) / "UnInstall.exe"));
  EXPECT_FALSE(fs::exists(folder / "wininet.dll"));
  EXPECT_FALSE(fs::exists(folder / "wsock32.dll"));
  // The log: 14 files, the start-menu and the desktop shortcut, CR LF each.
  const std::string log_text = ReadAll(folder / "InsLog.log");
  const auto log = installer::ReadInstallLog(log_text);
  ASSERT_EQ(log.size(), 16u) << log_text;
  EXPECT_EQ(log_text.size() - log_text.find_last_of('\n'), 1u);
  EXPECT_EQ(GbkToWide(log[0]), (folder / L"config.ini").wstring());
  EXPECT_EQ(GbkToWide(log[14]), (maker / L"LumaroKestrin.lnk").wstring());
  EXPECT_EQ(GbkToWide(log[15]), (desktop / L"LumaroKestrin.lnk").wstring());
  // The shortcuts point at the client and the uninstaller.
  EXPECT_EQ(LinkTarget(maker / L"LumaroKestrin.lnk"), (folder / L"xqmxqm.exe").wstring());
  EXPECT_EQ(LinkTarget(desktop / L"LumaroKestrin.lnk"), (folder / L"xqmxqm.exe").wstring());
  EXPECT_TRUE(fs::exists(maker / L"卸载程序.lnk"));
  EXPECT_FALSE(fs::exists(startup / L"LumaroKestrin.lnk"));
  // The toolbar stand-in was started hidden, and wrote nothing into the
  // install folder.
  EXPECT_EQ(ReadAll(note), "show 0\r\n");
  EXPECT_FALSE(fs::exists(folder / "trevola-started.txt"));
  // The favourites bookmark.
  wchar_t favourites[MAX_PATH] = L"";
  SHGetFolderPathW(nullptr, CSIDL_FAVORITES, nullptr, 0, favourites);
  const std::string bookmark = ReadAll(fs::path(favourites) / L"LumaroTessivo.URL");
  EXPECT_NE(bookmark.find("[InternetShortcut]"), std::string::npos);
  EXPECT_NE(bookmark.find("URL=http://www.lumaro.cn"), std::string::npos);
  EXPECT_NE(bookmark.find("HotKey=0"), std::string::npos);

  // A line of the log that names a file outside the install is left alone,
  // and so is a folder of the start menu's marker outside it, reached by a
  // line that comes back into the install folder.
  const fs::path precious = fs::temp_directory_path() / L"kestrin-precious.txt";
  { std::ofstream(precious) << "keep"; }
  const fs::path victim = folder.root_path() / L"Victim" / L"程序" / L"Morvane软件";
  fs::create_directories(victim);
  { std::ofstream(victim / "keep.txt") << "keep"; }
  {
    std::ofstream(folder / "InsLog.log", std::ios::app | std::ios::binary)
        << WideToGbk(precious.wstring()) << "\r\n"
        << WideToGbk(folder.wstring() +
                     L"\\..\\..\\Victim\\程序\\Morvane软件\\..\\..\\..\\Program Files"
                     L"\\xqmxqm\\none.txt")
        << "\r\n";
  }
  // A file the client made: the install folder stays for it.
  { std::ofstream(folder / "watchlist.ini") << "mine"; }

  // The uninstaller: Cancel leaves everything.
  const std::wstring uninstaller = (folder / L"UnInstall.exe").wstring();
  PROCESS_INFORMATION run = Start(uninstaller);
  HWND question = WaitForBox(run.dwProcessId, L"提示信息");
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(ClientDriver::MessageText(question), L"您确定要卸载Kestrin系统吗？");
  SendMessageW(question, WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(EndOf(run), 0xFFFFFFFFu);
  EXPECT_TRUE(fs::exists(folder / "xqmxqm.exe"));
  // OK removes what the log lists and the maker's start-menu folder.
  run = Start(uninstaller);
  question = WaitForBox(run.dwProcessId, L"提示信息");
  ASSERT_NE(question, nullptr);
  TopFind uninstall_window{run.dwProcessId, L"KestrinWindow", L"软件卸载-请稍等......"};
  EnumWindows(FindTop, reinterpret_cast<LPARAM>(&uninstall_window));
  EXPECT_NE(uninstall_window.hwnd, nullptr);
  if (uninstall_window.hwnd) Photograph(uninstall_window.hwnd, "uninstall");
  SendMessageW(question, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(EndOf(run), 0xFFFFFFFFu);
  EXPECT_FALSE(fs::exists(folder / "xqmxqm.exe"));
  EXPECT_FALSE(fs::exists(folder / "xqmstockdata_5.bin"));
  EXPECT_FALSE(fs::exists(desktop / L"LumaroKestrin.lnk"));
  EXPECT_FALSE(fs::exists(maker));  // an English-named start menu too
  EXPECT_TRUE(fs::exists(folder / "InsLog.log"));
  EXPECT_TRUE(fs::exists(folder / "UnInstall.exe"));
  EXPECT_EQ(ReadAll(folder / "watchlist.ini"), "mine");
  EXPECT_TRUE(fs::exists(precious));
  EXPECT_EQ(ReadAll(victim / "keep.txt"), "keep");
  std::error_code ignored;
  // A second run finds nothing to do.
  run = Start(uninstaller);
  question = WaitForBox(run.dwProcessId, L"提示信息");
  ASSERT_NE(question, nullptr);
  SendMessageW(question, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(EndOf(run), 0xFFFFFFFFu);
  EXPECT_TRUE(fs::exists(precious));
  EXPECT_EQ(ReadAll(victim / "keep.txt"), "keep");
  fs::remove(precious);
  fs::remove_all(folder.root_path() / L"Victim", ignored);
}

TEST_F(Installer, WithNothingElseLeftTheUninstallerRemovesItselfAndTheFolder) {
  EXPECT_EQ(FinishQuietly(InstallToFinish(false)), 0xFFFFFFFFu);
  // Held without sharing deletion, the uninstaller's file keeps its copy
  // trying to delete it, long enough to look at the copy.
  const fs::path own = folder / L"UnInstall.exe";
  HANDLE held =
      CreateFileW(own.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  PROCESS_INFORMATION run = Start(own.wstring());
  const DWORD uninstaller = run.dwProcessId;
  HWND question = WaitForBox(uninstaller, L"提示信息");
  ASSERT_NE(question, nullptr);
  SendMessageW(question, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(EndOf(run), 0xFFFFFFFFu);

  // The copy runs from a new folder of its own in the temporary folder,
  // named at random, that only this user may open.
  const DWORD copy_id = ChildOf(uninstaller);
  ASSERT_NE(copy_id, 0u);
  HANDLE copy = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, copy_id);
  ASSERT_NE(copy, nullptr);
  wchar_t image[MAX_PATH * 2] = L"";
  DWORD length = MAX_PATH * 2;
  ASSERT_TRUE(QueryFullProcessImageNameW(copy, 0, image, &length));
  const fs::path copy_file = image;
  const fs::path copy_folder = copy_file.parent_path();
  EXPECT_EQ(copy_file.filename().wstring(), L"UnInstall.exe");
  EXPECT_EQ(lstrcmpiW(copy_folder.parent_path().c_str(), TempFolder().c_str()), 0) << copy_folder;
  const std::wstring name = copy_folder.filename().wstring();
  EXPECT_TRUE(NamedLikeTheCopy(copy_folder)) << copy_folder;
  EXPECT_EQ(name.size(), std::wstring(L"kestrin-uninstall-").size() + 32) << name;
  EXPECT_EQ(name.find_first_not_of(L"0123456789abcdef", 18), std::wstring::npos) << name;
  ExpectOnlyTheUserMayOpen(copy_folder);
  // While it runs, nobody writes, replaces or renames its file.
  for (const DWORD access : {DWORD{GENERIC_WRITE}, DWORD{DELETE}}) {
    HANDLE other = CreateFileW(copy_file.c_str(), access,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(other, INVALID_HANDLE_VALUE) << access;
    if (other != INVALID_HANDLE_VALUE) CloseHandle(other);
  }
  EXPECT_FALSE(MoveFileW(copy_file.c_str(), (copy_folder / L"moved.exe").c_str()));
  EXPECT_TRUE(fs::exists(folder));  // the uninstaller's file is still held

  CloseHandle(held);
  EXPECT_EQ(WaitForSingleObject(copy, kWaitMs), WAIT_OBJECT_0);
  CloseHandle(copy);
  // The system deletes the copy's file once the copy has ended: wait for it.
  auto copies_left = [] {
    int left = 0;
    for (const auto& entry : fs::directory_iterator(fs::temp_directory_path())) {
      if (NamedLikeTheCopy(entry.path())) ++left;
    }
    return left;
  };
  for (int k = 0; k < 200 && copies_left() > 0; ++k) Sleep(50);
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_FALSE(fs::exists(maker));
  EXPECT_FALSE(fs::exists(copy_folder));
  EXPECT_FALSE(fs::exists(copy_file));
  for (const auto& entry : fs::directory_iterator(fs::temp_directory_path())) {
    EXPECT_FALSE(NamedLikeTheCopy(entry.path())) << entry.path();
  }
}

// A link in the maker's start-menu folder's place, and a logged line that
// goes through a link inside the install folder: what they point at stays.
// Wine 8 opens what a link points at even when asked for the link itself
// (FILE_FLAG_OPEN_REPARSE_POINT), and deletes that: there the uninstaller
// can remove no link, and leaves each as it was; Windows removes the link.
TEST_F(Installer, LinksAreRemovedOrLeftNeverFollowed) {
  EXPECT_EQ(FinishQuietly(InstallToFinish(false)), 0xFFFFFFFFu);
  const fs::path mine = fs::temp_directory_path() / L"kestrin-user-folder";
  const fs::path elsewhere = fs::temp_directory_path() / L"kestrin-elsewhere";
  fs::create_directories(mine);
  fs::create_directories(elsewhere);
  { std::ofstream(mine / "keep.txt") << "mine"; }
  { std::ofstream(mine / L"LumaroKestrin.lnk") << "the user's own"; }
  { std::ofstream(elsewhere / "secret.txt") << "secret"; }
  fs::remove_all(maker);
  ASSERT_TRUE(MakeSymbolicLink(maker.wstring(), mine.wstring()));
  ASSERT_TRUE(MakeSymbolicLink((folder / L"j").wstring(), elsewhere.wstring()));
  {
    std::ofstream(folder / "InsLog.log", std::ios::app | std::ios::binary)
        << WideToGbk((folder / L"j" / L"secret.txt").wstring()) << "\r\n";
  }

  PROCESS_INFORMATION run = Start((folder / L"UnInstall.exe").wstring());
  HWND question = WaitForBox(run.dwProcessId, L"提示信息");
  ASSERT_NE(question, nullptr);
  SendMessageW(question, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(EndOf(run), 0xFFFFFFFFu);

  EXPECT_EQ(ReadAll(mine / "keep.txt"), "mine");
  EXPECT_EQ(ReadAll(mine / L"LumaroKestrin.lnk"), "the user's own");
  EXPECT_EQ(ReadAll(elsewhere / "secret.txt"), "secret");
  EXPECT_FALSE(fs::exists(folder / "xqmxqm.exe"));
  EXPECT_FALSE(fs::exists(desktop / L"LumaroKestrin.lnk"));
  const bool removes_links = !UnderWine();
  EXPECT_EQ(EntryExists(maker.wstring()), !removes_links);
  EXPECT_TRUE(EntryExists((folder / L"j").wstring()));  // not in the log: the user's

  RemoveTreeWithLinks(maker.wstring());
  RemoveTreeWithLinks(folder.wstring());
  RemoveTreeWithLinks(mine.wstring());
  RemoveTreeWithLinks(elsewhere.wstring());
}

TEST_F(Installer, UntickedToolbarIsWrittenButNotStarted) {
  const DWORD code = FinishQuietly(InstallToFinish(false, true));
  EXPECT_EQ(code, 0xFFFFFFFFu);
  EXPECT_TRUE(fs::exists(folder / "trevola.exe"));
  EXPECT_FALSE(fs::exists(note));
  EXPECT_EQ(installer::ReadInstallLog(ReadAll(folder / "InsLog.log")).size(), 16u);
}

TEST_F(Installer, InstallingOverAnEarlierInstallReplacesItsFilesOnly) {
  EXPECT_EQ(FinishQuietly(InstallToFinish(false)), 0xFFFFFFFFu);
  { std::ofstream(folder / "config.ini", std::ios::binary) << "changed"; }
  { std::ofstream(folder / "download.ini", std::ios::binary) << "the client's own"; }
  EXPECT_EQ(FinishQuietly(InstallToFinish(false)), 0xFFFFFFFFu);
  EXPECT_EQ(ReadAll(folder / "config.ini"), ReadAll(fs::path(KESTRIN_PAYLOAD_DIR) / "config.ini"));
  EXPECT_EQ(ReadAll(folder / "download.ini"), "the client's own");
  const std::string log = ReadAll(folder / "InsLog.log");
  EXPECT_EQ(installer::ReadInstallLog(log).size(), 16u);
  EXPECT_EQ(log.find("download.ini"), std::string::npos);
}

TEST_F(Installer, AFileThatCannotBeWrittenStopsTheCopyWithTheErrorBox) {
  // A folder where the client would go: its file cannot be created.
  fs::create_directories(folder / "xqmxqm.exe" / "x");
  PROCESS_INFORMATION process = InstallToCopy(false);
  const DWORD pid = process.dwProcessId;
  HWND error = WaitForBox(pid, L"LumaroKestrin系统");
  ASSERT_NE(error, nullptr);
  EXPECT_NE(ClientDriver::MessageText(error).find(L"xqmxqm.exe"), std::wstring::npos);
  SendMessageW(error, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(fs::exists(folder / "config.ini"));    // the rows before it
  EXPECT_FALSE(fs::exists(folder / "xqmdata.txt"));  // none after it
  EXPECT_FALSE(fs::exists(folder / "InsLog.log"));
  // The page stays; its frame still closes it, with the question.
  HWND detail = WaitForControl(pid, L"详细信息:    ");
  ASSERT_NE(detail, nullptr);
  PostMessageW(GetAncestor(detail, GA_ROOT), WM_CLOSE, 0, 0);
  HWND box = WaitForBox(pid, L"提示信息!");
  ASSERT_NE(box, nullptr);
  SendMessageW(box, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(EndOf(process), 0xFFFFFFFFu);
}

TEST_F(Installer, CancelAsksAndOkEndsIt) {
  PROCESS_INFORMATION process = Start(KESTRIN_INSTALLER_EXE);
  const DWORD pid = process.dwProcessId;
  Press(WaitForControl(pid, L"取消"));
  HWND box = WaitForBox(pid, L"提示信息!");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(ClientDriver::MessageText(box), L"确认退出安装吗?");
  SendMessageW(box, WM_COMMAND, IDCANCEL, 0);
  EXPECT_NE(WaitForControl(pid, L"开始(S)"), nullptr);  // still there
  Press(WaitForControl(pid, L"取消"));
  box = WaitForBox(pid, L"提示信息!");
  ASSERT_NE(box, nullptr);
  SendMessageW(box, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(EndOf(process), 0xFFFFFFFFu);
  EXPECT_FALSE(fs::exists(folder));
}

TEST_F(Installer, TheUninstallerWithoutALogSaysSo) {
  const fs::path alone = fs::temp_directory_path() / L"kestrin-uninstall-alone";
  fs::create_directories(alone);
  fs::copy_file(fs::path(KESTRIN_PROGRAMS_DIR) / "UnInstall.exe", alone / "UnInstall.exe",
                fs::copy_options::overwrite_existing);
  PROCESS_INFORMATION run = Start((alone / L"UnInstall.exe").wstring());
  HWND question = WaitForBox(run.dwProcessId, L"提示信息");
  ASSERT_NE(question, nullptr);
  SendMessageW(question, WM_COMMAND, IDOK, 0);
  HWND missing = WaitForBox(run.dwProcessId, L"提示信息!");
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(ClientDriver::MessageText(missing), L"文件缺失,无法完成卸载操作!");
  PostMessageW(missing, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(EndOf(run), 0xFFFFFFFFu);
  std::error_code ignored;
  fs::remove_all(alone, ignored);
}

}  // namespace
}  // namespace kestrin::test
