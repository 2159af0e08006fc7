// xqmxqm: the analysis client.
#include <windows.h>

#include <exception>
#include <memory>

#include "platform/FileBytes.h"
#include "platform/Gbk.h"
#include "platform/LateBinding_win32.h"
#include "shell/Client.h"
#include "shell/win/AppIcon.h"
#include "shell/win/FileVersion.h"
#include "shell/win/MainWindow.h"
#include "shell/win/TestHooks.h"
#include "shell/win/Win32UiHost.h"
#include "ui/Window.h"

namespace {

const wchar_t kMutexName[] = L"ORLENDXQMXQM";

std::filesystem::path ExecutablePath() {
  wchar_t path[MAX_PATH * 4];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
  return std::filesystem::path(std::wstring(path, length));
}

// The main window, with the test hooks when they are enabled.
class ClientWindow : public kestrin::MainWindow {
 public:
  using MainWindow::MainWindow;
  kestrin::Client* client = nullptr;
  bool hooks = false;

 protected:
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override {
    if (message == WM_COPYDATA && hooks) {
      return OnTestHook(*reinterpret_cast<const COPYDATASTRUCT*>(lparam));
    }
    return MainWindow::OnMessage(message, wparam, lparam);
  }

 private:
  // Runs a test script and writes what it printed to "testhook.out".
  LRESULT OnTestHook(const COPYDATASTRUCT& data) {
    if (data.dwData != kestrin::kTestHookMagic) return FALSE;
    const std::string script(static_cast<const char*>(data.lpData), data.cbData);
    const std::string out = kestrin::RunTestHook(*client, *this, script);
    kestrin::ReplaceWholeFile(client->Context().files.File("testhook.out"), out);
    return TRUE;
  }
};

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  kestrin::LoadLibrariesFromSystemOnly();
  // A second copy on this desktop: say so and end; the running copy is left alone.
  if (HANDLE running = OpenMutexW(MUTEX_ALL_ACCESS, FALSE, kMutexName)) {
    CloseHandle(running);
    MessageBoxW(nullptr, L"LumaroKestrin系统正在运行中...", L"提示信息",
                MB_OK | MB_ICONINFORMATION);
    return 0;
  }
  HANDLE mutex = CreateMutexW(nullptr, TRUE, kMutexName);
  (void)mutex;  // held until the process ends

  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  kestrin::ui::Toolkit toolkit(L"LumaroKestrin系统V4.0.9.8");
  const std::filesystem::path exe = ExecutablePath();
  // What the pages work with: the program folder, the window's message
  // boxes (once it exists) and the system's update services.
  const auto services = kestrin::MakeSystemUpdateServices();
  kestrin::ClientContext context(exe.parent_path(), *services);

  kestrin::Client client(context);
  // The window's icons, kept until the window is gone.
  kestrin::AppIcons icons;
  ClientWindow window(toolkit, client, kestrin::LoadSettings(context.files));
  window.client = &client;
  window.hooks = kestrin::TestHooksEnabled();
  kestrin::Win32UiHost host([&window] { window.Sync(); },
                            [&window]() -> void* { return window.hwnd(); });
  context.ui.Use(&host);
  toolkit.SetAfterHandler([&window] { window.Sync(); });
  window.Build(kestrin::GetFileVersion(exe.wstring()));
  icons = kestrin::SetAppIcon(window.hwnd());

  try {
    // The strength page opens and loads; the window shows it as soon as it
    // can, then the code list and the stock-type table load and the other
    // pages' windows are made -- all before the first message is handled.
    client.main.OpenStrength();
    window.ShowCoveringScreen();
    kestrin::SignalFirstPaintWhenAsked(window.hwnd());
    client.main.LoadCode();
    window.BuildRemainingViews();
    window.Sync();
  } catch (const std::exception& e) {
    // An error while starting is shown, and the program ends.
    toolkit.ShowError(e.what());
    return 1;
  }

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    // Tab and Shift+Tab move the focus between the controls of the window.
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_TAB) {
      const bool back = GetKeyState(VK_SHIFT) < 0;
      if (HWND next = GetNextDlgTabItem(window.hwnd(), GetFocus(), back ? TRUE : FALSE)) {
        SetFocus(next);
        continue;
      }
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  context.ui.Use(nullptr);
  return 0;
}
