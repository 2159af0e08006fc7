#include "ui/Window.h"

#include <algorithm>
#include <exception>

#include "platform/Gbk.h"
#include "ui/EditBox.h"

namespace kestrin::ui {

namespace {

const wchar_t kClassName[] = L"KestrinWindow";

std::wstring& Title() {
  static std::wstring title = L"Kestrin";
  return title;
}

std::function<void()>& AfterHandler() {
  static std::function<void()> after;
  return after;
}

void RegisterOnce() {
  static bool registered = false;
  if (registered) return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
  wc.lpszClassName = kClassName;
  RegisterClassExW(&wc);
  registered = true;
}

}  // namespace

int DpiOf(HWND hwnd) {
  const UINT dpi = hwnd ? GetDpiForWindow(hwnd) : GetDpiForSystem();
  return dpi ? static_cast<int>(dpi) : 96;
}

Window::~Window() {
  if (hwnd_ && IsWindow(hwnd_)) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

void Window::Create(HWND parent, DWORD style, DWORD ex_style, const wchar_t* title) {
  RegisterOnce();
  // Every window of the toolkit lets the Tab key reach the controls inside it.
  hwnd_ = CreateWindowExW(ex_style | WS_EX_CONTROLPARENT, kClassName, title, style, 0, 0, 10, 10,
                          parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Window::Procedure));
}

void Window::SetBounds(int x, int y, int width, int height) {
  SetWindowPos(hwnd_, nullptr, x, y, std::max(width, 0), std::max(height, 0),
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void Window::Show(bool visible) {
  ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE);
}

bool Window::IsShown() const {
  return IsWindowVisible(hwnd_) != FALSE;
}

void Window::Invalidate() const {
  InvalidateRect(hwnd_, nullptr, FALSE);
}

RECT Window::ClientRect() const {
  RECT rect{};
  GetClientRect(hwnd_, &rect);
  return rect;
}

int Window::Dpi() const {
  return DpiOf(hwnd_);
}

LRESULT Window::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  return Default(message, wparam, lparam);
}

LRESULT Window::Default(UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcW(hwnd_, message, wparam, lparam);
}

void Window::NotifyMouseLeave() const {
  TRACKMOUSEEVENT track{};
  track.cbSize = sizeof track;
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = hwnd_;
  TrackMouseEvent(&track);
}

LRESULT CALLBACK Window::Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcW(hwnd, message, wparam, lparam);
  LRESULT child_result = 0;
  if (HandleChildMessage(message, wparam, lparam, &child_result)) return child_result;
  try {
    return self->OnMessage(message, wparam, lparam);
  } catch (const std::exception& e) {
    ShowError(e.what());
    return 0;
  }
}

void SetApplicationTitle(const std::wstring& title) {
  Title() = title;
}
const std::wstring& ApplicationTitle() {
  return Title();
}

void ShowError(const std::string& gbk_text) {
  MessageBoxW(GetActiveWindow(), GbkToWide(gbk_text).c_str(), Title().c_str(),
              MB_OK | MB_ICONERROR);
}

void SetAfterHandler(std::function<void()> after) {
  AfterHandler() = std::move(after);
}

void RunHandler(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    if (AfterHandler()) AfterHandler()();
    ShowError(e.what());
    return;
  }
  if (AfterHandler()) AfterHandler()();
}

}  // namespace kestrin::ui
