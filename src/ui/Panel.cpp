/*
 * Fills its area with one colour and, given a caption, draws a frame whose top line breaks around
 * the text; on_paint runs last, over both.
 */
#include "ui/Panel.h"

#include "ui/Theme.h"

namespace kestrin::ui {

void Panel::Create(HWND parent, Options options) {
  colour_ = options.colour;
  Window::Create(parent, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
}

void Panel::Paint(HDC dc, const RECT&) {
  const RECT client = ClientRect();
  FillRectColour(dc, client, colour_);
  const std::wstring& caption = Text();
  if (!caption.empty()) {
    const Font font = FontOf(theme::kFace, 12);
    Selected select(dc, font);
    RECT frame = client;
    frame.top += Scale(7);
    FrameRectColour(dc, frame, theme::kBorder);
    SIZE size;
    // Measures with the font selected above. At 96 DPI, 40 pixels of text give a box from 8 to 54,
    // filled to blot out the frame line behind it.
    GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
    RECT text = {Scale(8), 0, Scale(8) + size.cx + Scale(6), Scale(15)};
    FillRectColour(dc, text, colour_);
    DrawTextIn(dc, caption, text, theme::kAccent, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
  }
  if (on_paint) on_paint(dc, client);
}

}  // namespace kestrin::ui
