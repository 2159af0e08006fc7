/*
 * Draws a gradient bar and, from left to right, one framed box per panel; the panels are set once,
 * in Create.
 */
#include "ui/StatusBar.h"

#include "ui/Theme.h"

namespace kestrin::ui {

void StatusBar::Create(HWND parent, Options options) {
  panels_ = std::move(options.panels);
  Window::Create(parent, WS_CHILD | WS_VISIBLE);
}

void StatusBar::Paint(HDC dc, const RECT&) {
  const RECT client = ClientRect();
  FillGradient(dc, client, theme::kButtonTop, theme::kWindow);
  const Font font = FontOf(theme::kFace, 12);
  Selected select(dc, font);
  int x = 0;
  for (const Panel& panel : panels_) {
    // Boxes are inset by one pixel per side: widths of 100 and 150 at 96 DPI give boxes from 1 to
    // 99 and from 101 to 249.
    const RECT box = {x + Scale(1), Scale(2), x + Scale(panel.width) - Scale(1),
                      client.bottom - Scale(1)};
    FrameRectColour(dc, box, theme::kBorder);
    DrawTextIn(dc, panel.text, box, theme::kText, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    x += Scale(panel.width);
  }
}

}  // namespace kestrin::ui
