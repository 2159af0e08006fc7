#include "ui/Panel.h"

#include "ui/Theme.h"

namespace kestrin::ui {

void Panel::Create(HWND parent, COLORREF colour) {
  colour_ = colour;
  Window::Create(parent, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
}

void Panel::PaintTo(HDC dc) {
  const RECT client = ClientRect();
  FillRectColour(dc, client, colour_);
  const std::wstring& caption = Text();
  if (!caption.empty()) {
    Font font(L"Tahoma", Scale(12));
    Selected select(dc, font.get());
    RECT frame = client;
    frame.top += Scale(7);
    FrameRectColour(dc, frame, theme::kBorder);
    SIZE size;
    GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
    RECT text = {Scale(8), 0, Scale(8) + size.cx + Scale(6), Scale(15)};
    FillRectColour(dc, text, colour_);
    DrawTextIn(dc, caption, text, theme::kAccent, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
  }
  if (on_paint) on_paint(dc, client);
}

LRESULT Panel::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  PaintTo(dc);
  EndPaint(hwnd_, &ps);
  return 0;
}

LRESULT Panel::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PRINTCLIENT:
      PaintTo(reinterpret_cast<HDC>(wparam));
      return 0;
    case WM_PAINT:
      return OnPaint();
    default:
      return Window::OnMessage(message, wparam, lparam);
  }
}

}  // namespace kestrin::ui
