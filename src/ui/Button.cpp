#include "ui/Button.h"

#include <utility>

#include "platform/Gbk.h"
#include "ui/Theme.h"

namespace kestrin::ui {

void Button::Create(HWND parent, Options options) {
  model_ = options.model;
  on_click_ = std::move(options.on_click);
  hand_cursor_ = options.hand_cursor;
  Window::Create(parent, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  Sync();
}

void Button::Sync() {
  if (!hwnd_) return;
  if (font_dpi_ != Dpi()) {
    font_dpi_ = Dpi();
    font_ = FontOf(theme::kFace, 12);
  }
  SetText(GbkToWide(model_->caption));
  // Its own visibility, whether or not its parent shows.
  const bool shown = (GetWindowLongW(hwnd_, GWL_STYLE) & WS_VISIBLE) != 0;
  if (shown != model_->visible) Show(model_->visible);
  EnableWindow(hwnd_, model_->enabled ? TRUE : FALSE);
  Invalidate();
}

void Button::Click() {
  if (!model_->enabled || !model_->visible || !on_click_) return;
  RunHandler(on_click_);
}

void Button::PaintFace(HDC dc, const RECT& client, const State& state) {
  const bool enabled = model_->enabled;
  COLORREF top = state.hot && enabled ? theme::kButtonHot : theme::kButtonTop;
  COLORREF bottom = theme::kButtonBottom;
  if (state.pressed) std::swap(top, bottom);
  FillGradient(dc, client, top, bottom);
  FrameRectColour(dc, client, state.focused ? theme::kAccent : theme::kBorder);
  Selected select(dc, font_);
  DrawTextIn(dc, GbkToWide(model_->caption), client, enabled ? theme::kText : theme::kTextDim,
             DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

}  // namespace kestrin::ui
