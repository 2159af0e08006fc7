#include "installer/win/Pages.h"
#include "installer/win/Pictures.h"
#include "installer/win/ShellLinks.h"
#include "ui/PictureView.h"

namespace kestrin::installer {

constexpr UINT_PTR kHideTimer = 1;

// A borderless black window with the product banner, shown with a 1000 ms
// animation from its centre.
class SplashWindow : public ui::Window {
 public:
  explicit SplashWindow(Wizard& wizard) : wizard_(wizard) {}

  void Build() {
    UseToolkit(*wizard_.toolkit);
    Window::Create(nullptr, WS_POPUP, WS_EX_TOOLWINDOW, L"LumaroKestrin系统");
    const int width = Scale(392), height = Scale(120);
    SetWindowPos(hwnd_, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    banner_.Create(hwnd_, {.painter = PaintBanner});
    banner_.SetBounds(0, 0, width, height);
    wizard_.main_window = hwnd_;
    // Written at every start, whatever the user chooses later.
    WriteFavouritesBookmark(hwnd_, wizard_.home_url);
    AnimateWindow(hwnd_, 1000, AW_CENTER | AW_ACTIVATE);
    ShowWindow(hwnd_, SW_SHOW);
    UpdateWindow(hwnd_);
    Sleep(300);
  }

  void Go() {
    Show(false);
    wizard_.welcome->ShowPage();
  }

 protected:
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override {
    if (message == WM_TIMER && wparam == kHideTimer) {
      Show(false);
      KillTimer(hwnd_, kHideTimer);
      return 0;
    }
    if (message == WM_ERASEBKGND) return 1;
    return Window::OnMessage(message, wparam, lparam);
  }

 private:
  Wizard& wizard_;
  ui::PictureView banner_;
};

std::shared_ptr<SplashWindow> MakeSplash(Wizard& wizard) {
  auto splash = std::make_shared<SplashWindow>(wizard);
  splash->Build();
  return splash;
}

void RunSplash(SplashWindow& splash) {
  SetTimer(splash.hwnd(), kHideTimer, 1000, nullptr);
  splash.Go();
}

HWND SplashHandle(const SplashWindow& splash) {
  return splash.hwnd();
}

}  // namespace kestrin::installer
