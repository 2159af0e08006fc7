/*
 * Paints a percentage as a gradient over a plain background, with the border drawn last so the
 * fill does not cover it.
 */
#include "ui/ProgressBar.h"

#include <algorithm>

#include "ui/Gdi.h"
#include "ui/Theme.h"

namespace kestrin::ui {

void ProgressBar::Create(HWND parent, Options) {
  // Without WS_VISIBLE the bar stays hidden until it is shown.
  Window::Create(parent, WS_CHILD);
}

void ProgressBar::SetPercent(int percent) {
  percent = std::clamp(percent, 0, 100);
  if (percent == percent_) return;
  percent_ = percent;
  Invalidate();
}

void ProgressBar::Paint(HDC dc, const RECT&) {
  const RECT client = ClientRect();
  FillRectColour(dc, client, theme::kListBack);
  RECT done = client;
  // Multiplied before dividing, then rounded down: 150 pixels at 33 percent fill 49.
  done.right = client.left + (client.right - client.left) * percent_ / 100;
  FillGradient(dc, done, theme::kAccent, theme::kAccentDark);
  FrameRectColour(dc, client, theme::kBorder);
}

}  // namespace kestrin::ui
