#include "ui/CheckBox.h"

#include "platform/Gbk.h"
#include "ui/Theme.h"

namespace kestrin::ui {

void CheckBox::Create(HWND parent, CheckBoxModel* model, const Look& look,
                      std::function<void()> on_change) {
  model_ = model;
  look_ = look;
  on_change_ = std::move(on_change);
  Window::Create(parent, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  font_ = Font(theme::kFace, Scale(look.font_pixels));
  Sync();
}

void CheckBox::Sync() {
  if (!hwnd_) return;
  SetText(GbkToWide(model_->caption));
  EnableWindow(hwnd_, model_->enabled ? TRUE : FALSE);
  Invalidate();
}

void CheckBox::Click() {
  if (!model_->enabled) return;
  RunHandler([this] {
    model_->checked = !model_->checked;
    if (on_change_) on_change_();
  });
  Invalidate();
}

void CheckBox::PaintFace(HDC dc, const RECT& client, const State& state) {
  FillRectColour(dc, client, look_.back);
  const int size = Scale(13);
  const int top = (client.bottom - size) / 2;
  RECT box = {client.left + Scale(1), top, client.left + Scale(1) + size, top + size};
  FillRectColour(dc, box, model_->enabled ? RGB(255, 255, 255) : RGB(230, 230, 230));
  FrameRectColour(dc, box, state.hot && model_->enabled ? RGB(0, 120, 215) : RGB(112, 112, 112));
  if (model_->checked) {
    // The tick: two strokes.
    const COLORREF ink = model_->enabled ? RGB(0, 0, 0) : RGB(140, 140, 140);
    HPEN pen = CreatePen(PS_SOLID, std::max(1, Scale(2)), ink);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, box.left + size / 5, box.top + size / 2, nullptr);
    LineTo(dc, box.left + size * 2 / 5, box.bottom - size / 4);
    LineTo(dc, box.right - size / 6, box.top + size / 5);
    SelectObject(dc, old);
    DeleteObject(pen);
  }
  RECT text = client;
  text.left = box.right + Scale(5);
  Selected select(dc, font_.get());
  DrawTextIn(dc, GbkToWide(model_->caption), text,
             model_->enabled ? look_.text : RGB(140, 140, 140),
             DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

}  // namespace kestrin::ui
