#include "ui/ProgressBar.h"

#include <algorithm>

#include "ui/Gdi.h"
#include "ui/Theme.h"

namespace kestrin::ui {

void ProgressBar::Create(HWND parent) {
  Window::Create(parent, WS_CHILD);
}

void ProgressBar::SetPercent(int percent) {
  percent = std::clamp(percent, 0, 100);
  if (percent == percent_) return;
  percent_ = percent;
  Invalidate();
}

LRESULT ProgressBar::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  const RECT client = ClientRect();
  FillRectColour(dc, client, theme::kListBack);
  RECT done = client;
  done.right = client.left + (client.right - client.left) * percent_ / 100;
  FillGradient(dc, done, theme::kAccent, theme::kAccentDark);
  FrameRectColour(dc, client, theme::kBorder);
  EndPaint(hwnd_, &ps);
  return 0;
}

LRESULT ProgressBar::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      return OnPaint();
    default:
      return Window::OnMessage(message, wparam, lparam);
  }
}

}  // namespace kestrin::ui
