/*
 * Tracks a drag with the mouse captured and reports positions through on_drag; moving the bar is
 * left to the owner. dragging_ holds from the press until the release or the loss of the capture.
 */
#include "ui/Splitter.h"

#include <windowsx.h>

#include "ui/Gdi.h"
#include "ui/Theme.h"

namespace kestrin::ui {

void Splitter::Create(HWND parent, Options options) {
  on_drag_ = std::move(options.on_drag);
  Window::Create(parent, WS_CHILD | WS_VISIBLE);
}

void Splitter::Paint(HDC dc, const RECT&) {
  FillRectColour(dc, ClientRect(), theme::kBorder);
}

LRESULT Splitter::OnMouseMove(int x) {
  if (!dragging_) return 0;
  POINT p = {x, 0};
  // The message gives x relative to this bar, which may itself move during the drag. For a bar at
  // 200, a pointer at -5 is reported as 195.
  MapWindowPoints(hwnd_, GetParent(hwnd_), &p, 1);
  on_drag_(p.x);
  return 0;
}

LRESULT Splitter::EndDrag() {
  if (dragging_) {
    // ReleaseCapture sends WM_CAPTURECHANGED before it returns; the flag is already down by then.
    dragging_ = false;
    ReleaseCapture();
  }
  return 0;
}

LRESULT Splitter::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SETCURSOR:
      SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
      return TRUE;
    case WM_LBUTTONDOWN:
      dragging_ = true;
      SetCapture(hwnd_);
      return 0;
    case WM_MOUSEMOVE:
      return OnMouseMove(GET_X_LPARAM(lparam));
    case WM_LBUTTONUP:
      return EndDrag();
    case WM_CAPTURECHANGED:
      dragging_ = false;  // another window took the mouse: the drag ends here
      return 0;
    default:
      return DrawnWindow::OnMessage(message, wparam, lparam);
  }
}

}  // namespace kestrin::ui
