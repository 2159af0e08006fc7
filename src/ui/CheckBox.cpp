#include "ui/CheckBox.h"

#include "platform/Gbk.h"
#include "ui/Theme.h"

namespace kestrin::ui {

void CheckBox::Create(HWND parent, Options options) {
  options_ = std::move(options);
  Window::Create(parent, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  Sync();
}

void CheckBox::Sync() {
  if (!hwnd_) return;
  SetText(GbkToWide(options_.model->caption));
  EnableWindow(hwnd_, options_.model->enabled ? TRUE : FALSE);
  Invalidate();
}

void CheckBox::Click() {
  if (!options_.model->enabled) return;
  RunHandler([this] {
    options_.model->checked = !options_.model->checked;
    if (options_.on_change) options_.on_change();
  });
  Invalidate();
}

void CheckBox::PaintFace(HDC dc, const RECT& client, const State& state) {
  FillRectColour(dc, client, options_.back);
  const int size = Scale(13);
  const int top = (client.bottom - size) / 2;
  RECT box = {client.left + Scale(1), top, client.left + Scale(1) + size, top + size};
  FillRectColour(dc, box, options_.model->enabled ? RGB(255, 255, 255) : RGB(230, 230, 230));
  FrameRectColour(dc, box,
                  state.hot && options_.model->enabled ? RGB(0, 120, 215) : RGB(112, 112, 112));
  if (options_.model->checked) {
    // The tick: two strokes.
    const COLORREF ink = options_.model->enabled ? RGB(0, 0, 0) : RGB(140, 140, 140);
    const Pen pen(PS_SOLID, std::max(1, Scale(2)), ink);
    const Selected select(dc, pen);
    MoveToEx(dc, box.left + size / 5, box.top + size / 2, nullptr);
    LineTo(dc, box.left + size * 2 / 5, box.bottom - size / 4);
    LineTo(dc, box.right - size / 6, box.top + size / 5);
  }
  RECT text = client;
  text.left = box.right + Scale(5);
  const Font font = FontOf(theme::kFace, options_.font_pixels);
  Selected select(dc, font);
  DrawTextIn(dc, GbkToWide(options_.model->caption), text,
             options_.model->enabled ? options_.text : RGB(140, 140, 140),
             DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

}  // namespace kestrin::ui
