/*
 * Ties window objects to system windows and routes their messages. Attach stores the object in the
 * window's user data, where both window procedures look it up. Dispatch offers a message first to
 * the child it came from, then to the caption buttons, then to OnMessage, and lets the caption
 * buttons redraw last. A toolkit must be given, or be found through the parent, before a window is
 * created. Standard exceptions end in Dispatch, so that they do not unwind into the system's code
 * that called the procedure.
 */
#include "ui/Window.h"

#include <algorithm>
#include <atomic>
#include <exception>

#include "platform/Gbk.h"

namespace kestrin::ui {

namespace {

const wchar_t kClassName[] = L"KestrinWindow";

void RegisterOnce(WNDPROC procedure) {
  static bool registered = false;
  if (registered) return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  // Without CS_DBLCLKS the windows would get no double-click messages for their client area.
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = procedure;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
  wc.lpszClassName = kClassName;
  // A failure leaves the flag false, so the next creation tries again.
  if (!RegisterClassExW(&wc)) throw WindowError("无法注册窗口类");
  registered = true;
}

[[noreturn]] void ThrowCreateError(const char* what) {
  throw WindowError(std::string("无法创建窗口(") + what + "), 错误代码 " +
                    std::to_string(GetLastError()));
}

// The child window a notification comes from, or null.
HWND NotifyingChild(UINT message, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSCROLLBAR:
      // A WM_COMMAND from a menu or an accelerator carries 0 here, which gives null, and the
      // parent handles it itself.
      return reinterpret_cast<HWND>(lparam);
    case WM_NOTIFY:
      return lparam ? reinterpret_cast<const NMHDR*>(lparam)->hwndFrom : nullptr;
    default:
      return nullptr;
  }
}

}  // namespace

namespace {
std::atomic<int> dpi_override{0};
}  // namespace

void OverrideDpi(int dpi) {
  dpi_override = dpi;
  // The frames of the thread's windows are drawn again (their caption
  // buttons follow the DPI), as after a move to another monitor.
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND hwnd, LPARAM) -> BOOL {
        // The thread may also own windows that are not the toolkit's; those are left alone.
        if (Window::FromHandle(hwnd))
          RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
        return TRUE;
      },
      0);
}

int DpiOf(HWND hwnd) {
  // 0 means that no override is set.
  if (const int forced = dpi_override) return forced;
  const UINT dpi = hwnd ? GetDpiForWindow(hwnd) : GetDpiForSystem();
  return dpi ? static_cast<int>(dpi) : 96;
}

Window::~Window() {
  if (!hwnd_) return;
  // Detached first: the window's last messages find no object.
  HWND hwnd = hwnd_;
  // The derived parts of the object are already destroyed here, so a message dispatched now could
  // not reach their overrides.
  Detach();
  DestroyWindow(hwnd);
}

void Window::InheritToolkit(HWND parent) {
  // A toolkit given through UseToolkit wins over the parent's. Without one, a null parent or one
  // that is not a toolkit window ends in the exception below.
  if (!toolkit_) {
    if (const Window* owner = FromHandle(parent)) toolkit_ = owner->toolkit_;
  }
  if (!toolkit_) throw WindowError("窗口没有所属程序的工具集");
}

Toolkit& Window::toolkit() const {
  return *toolkit_;
}

Font Window::FontOf(const wchar_t* face, int pixels, bool bold, bool underline) const {
  // The height is scaled before the lookup, so each scaled size has its own entry in the toolkit's
  // fonts.
  return Font(toolkit_->Font(face, Scale(pixels), bold, underline));
}

void Window::RunHandler(const std::function<void()>& handler) const {
  toolkit_->RunHandler(handler);
}

void Window::Create(HWND parent, DWORD style, DWORD ex_style, const std::wstring& text) {
  InheritToolkit(parent);
  RegisterOnce(&Window::Procedure);
  // Every window of the toolkit lets the Tab key reach the controls inside it.
  text_ = text;
  // The last argument brings this object to WM_NCCREATE, which attaches it. So hwnd_ is set and
  // OnMessage can run before this call returns.
  HWND hwnd = CreateWindowExW(ex_style | WS_EX_CONTROLPARENT, kClassName, text.c_str(), style, 0, 0,
                              10, 10, parent, nullptr, GetModuleHandleW(nullptr), this);
  if (!hwnd) ThrowCreateError("KestrinWindow");
}

void Window::CreateSystemControl(const wchar_t* class_name, HWND parent, DWORD style,
                                 DWORD ex_style) {
  InheritToolkit(parent);
  HWND hwnd = CreateWindowExW(ex_style, class_name, L"", style, 0, 0, 10, 10, parent, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  if (!hwnd) ThrowCreateError(WideToGbk(class_name).c_str());
  // Attached before the procedure is swapped, because ControlProcedure finds the object through
  // the user data. The messages of the control's creation have passed by then and never reach
  // OnMessage.
  Attach(hwnd);
  control_procedure_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Window::ControlProcedure)));
}

void Window::Attach(HWND hwnd) {
  hwnd_ = hwnd;
  // A new window starts at 0, 0 with size 10 x 10, so the first SetBounds must go through even if
  // it repeats the bounds of an earlier window.
  placed_ = false;
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

void Window::Detach() {
  if (!hwnd_) return;
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
  if (control_procedure_) {
    SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(control_procedure_));
  }
  hwnd_ = nullptr;
}

Window* Window::FromHandle(HWND hwnd) {
  if (!hwnd) return nullptr;
  const auto procedure = GetWindowLongPtrW(hwnd, GWLP_WNDPROC);
  // Another window's user data may hold anything, so it is read as an object only when the window
  // runs one of the two procedures here.
  if (procedure != reinterpret_cast<LONG_PTR>(&Window::Procedure) &&
      procedure != reinterpret_cast<LONG_PTR>(&Window::ControlProcedure)) {
    return nullptr;
  }
  return reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

LRESULT CALLBACK Window::Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    if (auto* self = static_cast<Window*>(create->lpCreateParams)) self->Attach(hwnd);
  }
  auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // Messages sent before WM_NCCREATE, or after Detach, find no object and get the default
  // handling.
  if (!self) return DefWindowProcW(hwnd, message, wparam, lparam);
  if (message == WM_NCDESTROY) {
    self->Detach();
    return DefWindowProcW(hwnd, message, wparam, lparam);
  }
  return self->Dispatch(message, wparam, lparam);
}

LRESULT CALLBACK Window::ControlProcedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcW(hwnd, message, wparam, lparam);
  if (message == WM_NCDESTROY) {
    // Detach clears the user data and puts the control's own procedure back; this last message is
    // still passed on to that procedure by hand.
    const WNDPROC original = self->control_procedure_;
    self->Detach();
    return CallWindowProcW(original, hwnd, message, wparam, lparam);
  }
  return self->Dispatch(message, wparam, lparam);
}

LRESULT Window::Dispatch(UINT message, WPARAM wparam, LPARAM lparam) {
  try {
    LRESULT result = 0;
    if (ForwardToChild(message, wparam, lparam, &result)) return result;
    if (title_bar_.Before(hwnd_, message, wparam, lparam, &result)) return result;
    // Kept in a local because OnMessage may end this object's life. The check below compares only
    // the pointer and reads no member; after a Detach, FromHandle gives null and After is skipped.
    HWND hwnd = hwnd_;
    result = OnMessage(message, wparam, lparam);
    // A handler may have destroyed the window and its object with it.
    if (FromHandle(hwnd) != this) return result;
    return title_bar_.After(hwnd, message, lparam, result);
  } catch (const std::exception& e) {
    toolkit_->ShowError(e.what());
    return 0;
  }
}

bool Window::ForwardToChild(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) {
  HWND child = NotifyingChild(message, lparam);
  Window* target = child && child != hwnd_ ? FromHandle(child) : nullptr;
  // When the child declines with false, Dispatch carries on and the parent handles the message
  // itself.
  return target && target->OnNotification(message, wparam, lparam, result);
}

void Window::SetBounds(int x, int y, int width, int height) {
  // A layout that leaves a window where it is costs no call to the system
  // (a window's place is set here and nowhere else).
  const RECT wanted = {x, y, x + std::max(width, 0), y + std::max(height, 0)};
  // A negative width or height counts as 0, so -5 after 0 at the same place is no change.
  if (placed_ && EqualRect(&wanted, &bounds_)) return;
  bounds_ = wanted;
  placed_ = true;
  SetWindowPos(hwnd_, nullptr, x, y, std::max(width, 0), std::max(height, 0),
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void Window::Show(bool visible) {
  // SW_SHOWNA shows the window without activating it, so the active window stays as it is.
  ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE);
}

bool Window::IsShown() const {
  // Also false while a parent is hidden, even if this window itself was shown.
  return IsWindowVisible(hwnd_) != FALSE;
}

void Window::Invalidate() const {
  // FALSE asks for no background erase before the repaint.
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

void Window::SetText(const std::wstring& text) {
  // An unchanged text costs no repaint, so callers can set it repeatedly.
  if (text == text_) return;
  text_ = text;
  SetWindowTextW(hwnd_, text_.c_str());
  Invalidate();
}

LRESULT Window::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  return Default(message, wparam, lparam);
}

bool Window::OnNotification(UINT, WPARAM, LPARAM, LRESULT*) {
  return false;
}

LRESULT Window::Default(UINT message, WPARAM wparam, LPARAM lparam) {
  // The value that SetWindowLongPtrW returned may be a handle instead of a plain address, so it
  // must be called through CallWindowProcW.
  if (control_procedure_)
    return CallWindowProcW(control_procedure_, hwnd_, message, wparam, lparam);
  return DefWindowProcW(hwnd_, message, wparam, lparam);
}

// A request is good for one WM_MOUSELEAVE only, so it has to be made again when the pointer comes
// back.
void Window::NotifyMouseLeave() const {
  TRACKMOUSEEVENT track{};
  track.cbSize = sizeof track;
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = hwnd_;
  TrackMouseEvent(&track);
}

}  // namespace kestrin::ui
