#include "ui/Label.h"

namespace kestrin::ui {

void Label::Create(HWND parent, const std::wstring& text, COLORREF colour, int font_pixels,
                   bool wrap) {
  colour_ = colour;
  wrap_ = wrap;
  Window::Create(parent, WS_CHILD | WS_VISIBLE, 0, text);
  font_ = Font(L"Tahoma", Scale(font_pixels));
}

LRESULT Label::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  // Transparent: the parent's background shows through.
  HWND parent = GetParent(hwnd_);
  POINT origin = {0, 0};
  MapWindowPoints(hwnd_, parent, &origin, 1);
  SetViewportOrgEx(dc, -origin.x, -origin.y, nullptr);
  SendMessageW(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  SetViewportOrgEx(dc, 0, 0, nullptr);
  Selected select(dc, font_.get());
  DrawTextIn(dc, Text(), ClientRect(), colour_,
             wrap_ ? DT_WORDBREAK | DT_CENTER : DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  EndPaint(hwnd_, &ps);
  return 0;
}

LRESULT Label::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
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
