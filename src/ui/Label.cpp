/*
 * Draws static text over whatever the parent paints beneath it, and repaints only when the colour
 * really changes.
 */
#include "ui/Label.h"
#include "ui/Theme.h"

namespace kestrin::ui {

void Label::Create(HWND parent, Options options) {
  colour_ = options.colour;
  wrap_ = options.wrap;
  Window::Create(parent, WS_CHILD | WS_VISIBLE, 0, options.text);
  font_pixels_ = options.font_pixels;
}

void Label::SetColour(COLORREF colour) {
  if (colour == colour_) return;
  colour_ = colour;
  Invalidate();
}

void Label::Paint(HDC dc, const RECT&) {
  // Transparent: the parent's background shows through.
  HWND parent = GetParent(hwnd_);
  // The label's corner in the parent's coordinates, negated as the viewport origin, lines the
  // parent's drawing up: for a label at (30, 50), the parent's point (30, 50) lands on (0, 0).
  POINT origin = {0, 0};
  MapWindowPoints(hwnd_, parent, &origin, 1);
  SetViewportOrgEx(dc, -origin.x, -origin.y, nullptr);
  SendMessageW(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  // The text below uses the label's own coordinates.
  SetViewportOrgEx(dc, 0, 0, nullptr);
  // Made at the window's DPI as it is now.
  const Font font = FontOf(theme::kFace, font_pixels_);
  Selected select(dc, font);
  DrawTextIn(dc, Text(), ClientRect(), colour_,
             wrap_ ? DT_WORDBREAK | DT_CENTER : DT_SINGLELINE | DT_VCENTER | DT_LEFT);
}

}  // namespace kestrin::ui
