#include "ui/LinkLabel.h"

namespace kestrin::ui {

void LinkLabel::Create(HWND parent, const std::wstring& text, COLORREF back, int font_pixels,
                       std::function<void()> on_click, bool bold) {
  back_ = back;
  on_click_ = std::move(on_click);
  hand_cursor_ = true;
  take_focus_ = false;
  Window::Create(parent, WS_CHILD | WS_VISIBLE, 0, text);
  font_ = Font(L"Tahoma", Scale(font_pixels), bold);
}

void LinkLabel::SetColour(COLORREF colour) {
  colour_ = colour;
  Invalidate();
}

void LinkLabel::Click() {
  if (on_click_) RunHandler(on_click_);
}

void LinkLabel::PaintFace(HDC dc, const RECT& client, const State& state) {
  FillRectColour(dc, client, back_);
  Selected select(dc, font_.get());
  const COLORREF ink = state.hot ? RGB(255, 0, 0) : colour_;
  DrawTextIn(dc, Text(), client, ink, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

}  // namespace kestrin::ui
