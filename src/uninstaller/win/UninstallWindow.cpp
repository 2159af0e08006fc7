#include "uninstaller/win/UninstallWindow.h"

#include <windows.h>

#include <string>

#include "installer/win/Pictures.h"
#include "platform/Gbk.h"
#include "platform/ShellFolders.h"
#include "ui/Panel.h"
#include "ui/PictureView.h"
#include "ui/ProgressBar.h"
#include "ui/Toolkit.h"
#include "uninstaller/UninstallRun.h"
#include "uninstaller/win/SelfRemoval.h"
#include "uninstaller/win/SystemFiles.h"

namespace kestrin::uninstaller {

namespace {

constexpr UINT_PTR kHideTimer = 1;

class Win32Host : public SystemFiles {
 public:
  Win32Host(HWND owner, ui::ProgressBar& progress) : owner_(owner), progress_(progress) {}
  bool Confirm() override {
    return MessageBoxW(owner_, L"您确定要卸载Kestrin系统吗？", L"提示信息",
                       MB_OKCANCEL | MB_ICONINFORMATION) == IDOK;
  }
  void TellLogMissing() override {
    MessageBoxW(owner_, L"文件缺失,无法完成卸载操作!", L"提示信息!", MB_OK | MB_ICONINFORMATION);
  }
  std::string OwnProgram() override {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
      const DWORD got = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
      if (got == 0) return {};
      if (got < path.size()) return WideToGbk(path.substr(0, got));
      path.resize(path.size() * 2);
    }
  }
  std::string DesktopFolder() override { return UserShellFolder("Desktop"); }
  std::string StartupFolder() override { return UserShellFolder("Startup"); }
  std::string ProgramsFolder() override { return UserShellFolder("Programs"); }
  void RemoveSelfAfterExit(const std::string& program, const std::string&) override {
    uninstaller::RemoveSelfAfterExit(GbkToWide(program));
  }
  void SetProgress(int percent) override {
    progress_.SetPercent(percent);
    UpdateWindow(progress_.hwnd());
  }

 private:
  HWND owner_;
  ui::ProgressBar& progress_;
};

class UninstallWindow : public ui::Window {
 public:
  void Build() {
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME;
    Window::Create(nullptr, style, WS_EX_LAYERED, L"软件卸载-请稍等......");
    SetLayeredWindowAttributes(hwnd_, 0, 180, LWA_ALPHA);
    RECT outer = {0, 0, Scale(392), Scale(120)};
    AdjustWindowRectEx(&outer, style, FALSE, WS_EX_LAYERED);
    SetWindowPos(hwnd_, nullptr, Scale(200), Scale(160), outer.right - outer.left,
                 outer.bottom - outer.top, SWP_NOZORDER);
    group_.Create(hwnd_, {.colour = RGB(255, 255, 255)});
    group_.SetBounds(0, 0, Scale(392), Scale(120));
    banner_.Create(group_.hwnd(), {.painter = installer::PaintBanner});
    banner_.SetBounds(Scale(2), Scale(2), Scale(388), Scale(115));
    progress_.Create(group_.hwnd(), {});
    progress_.Show(true);
    progress_.SetBounds(Scale(72), Scale(104), Scale(257), Scale(17));
    Show(true);
    SetTimer(hwnd_, kHideTimer, 1000, nullptr);
  }

 protected:
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override {
    switch (message) {
      case WM_TIMER:
        if (wparam == kHideTimer) {
          KillTimer(hwnd_, kHideTimer);
          Win32Host host(hwnd_, progress_);
          RunUninstall(host);
          CloseProgram();
        }
        return 0;
      case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
      default:
        return Window::OnMessage(message, wparam, lparam);
    }
  }

 private:
  // closeexe: the waiting messages once, then the end, exit code -1.
  [[noreturn]] void CloseProgram() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    TerminateProcess(GetCurrentProcess(), 0xFFFFFFFFu);
    ExitProcess(0xFFFFFFFFu);
  }

  ui::Panel group_;
  ui::PictureView banner_;
  ui::ProgressBar progress_;
};

}  // namespace

int RunUninstallWindow() {
  ui::Toolkit toolkit(L"提示信息");
  UninstallWindow window;
  window.UseToolkit(toolkit);
  window.Build();
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

}  // namespace kestrin::uninstaller
