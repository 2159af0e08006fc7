/*
 * Turns the system's paint messages into calls of the subclass's Paint and passes the rest on to
 * Window.
 */
#include "ui/DrawnWindow.h"

namespace kestrin::ui {

LRESULT DrawnWindow::OnPaint() {
  PAINTSTRUCT ps;
  // BeginPaint also clears the update region, without which WM_PAINT would keep coming.
  HDC dc = BeginPaint(hwnd_, &ps);
  Paint(dc, ps.rcPaint);
  EndPaint(hwnd_, &ps);
  return 0;
}

LRESULT DrawnWindow::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      return OnPaint();
    case WM_PRINTCLIENT:
      Paint(reinterpret_cast<HDC>(wparam), ClientRect());
      return 0;
    default:
      return Window::OnMessage(message, wparam, lparam);
  }
}

}  // namespace kestrin::ui
