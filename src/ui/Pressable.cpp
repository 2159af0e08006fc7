/*
 * Turns mouse and keyboard messages into hover and press flags and calls the derived class's
 * Click. A flag change asks for a repaint, and Paint combines the flags with the live focus and
 * enabled state for PaintFace. Messages not consumed here go on to DrawnWindow.
 */
#include "ui/Pressable.h"

#include <windowsx.h>

namespace kestrin::ui {

LRESULT Pressable::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SETCURSOR:
      if (!hand_cursor_) break;
      SetCursor(LoadCursorW(nullptr, IDC_HAND));
      return TRUE;
    case WM_MOUSEMOVE:
      return OnMouseMove();
    case WM_MOUSELEAVE:
      return OnMouseLeave();
    case WM_LBUTTONDOWN:
    // The second press of a quick pair can arrive as a double click; treating it alike keeps fast
    // clicking from losing presses.
    case WM_LBUTTONDBLCLK:
      return OnLButtonDown();
    case WM_LBUTTONUP:
      return OnLButtonUp({GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
    case WM_CAPTURECHANGED:
      // lparam: the window that takes the mouse (this one again on a repeated press).
      if (reinterpret_cast<HWND>(lparam) != hwnd_) return OnCaptureChanged();
      return 0;
    case WM_KEYDOWN:
      if (OnKeyDown(wparam)) return 0;
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
      Invalidate();
      break;
    default:
      break;
  }
  return DrawnWindow::OnMessage(message, wparam, lparam);
}

void Pressable::Paint(HDC dc, const RECT&) {
  const State state{.hot = hot_,
                    .pressed = pressed_,
                    .focused = GetFocus() == hwnd_,
                    .enabled = IsWindowEnabled(hwnd_) != FALSE};
  PaintFace(dc, ClientRect(), state);
}

LRESULT Pressable::OnMouseMove() {
  if (!hot_) {
    hot_ = true;
    // WM_MOUSELEAVE comes only on request and once per request, so each new hover asks again.
    NotifyMouseLeave();
    Invalidate();
  }
  return 0;
}

LRESULT Pressable::OnMouseLeave() {
  hot_ = false;
  Invalidate();
  return 0;
}

LRESULT Pressable::OnLButtonDown() {
  if (!IsWindowEnabled(hwnd_)) return 0;
  pressed_ = true;
  SetCapture(hwnd_);
  if (take_focus_) SetFocus(hwnd_);
  Invalidate();
  return 0;
}

LRESULT Pressable::OnLButtonUp(POINT at) {
  if (!pressed_) return 0;
  pressed_ = false;
  ReleaseCapture();  // WM_CAPTURECHANGED finds the press already ended
  Invalidate();
  const RECT client = ClientRect();
  // Capture also delivers releases outside the control; those end the press without a click.
  if (PtInRect(&client, at)) Click();
  return 0;
}

LRESULT Pressable::OnCaptureChanged() {
  if (pressed_) {
    pressed_ = false;
    Invalidate();
  }
  return 0;
}

bool Pressable::OnKeyDown(WPARAM key) {
  // Returning false sends the key on to DrawnWindow.
  if (key != VK_SPACE && key != VK_RETURN) return false;
  Click();
  return true;
}

}  // namespace kestrin::ui
