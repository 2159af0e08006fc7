/*
 * Hands each paint to the owner's painter with the full client area; without a painter nothing is
 * drawn.
 */
#include "ui/PictureView.h"

namespace kestrin::ui {

void PictureView::Create(HWND parent, Options options) {
  painter_ = std::move(options.painter);
  Window::Create(parent, WS_CHILD | WS_VISIBLE);
}

void PictureView::Paint(HDC dc, const RECT&) {
  if (painter_) painter_(dc, ClientRect());
}

}  // namespace kestrin::ui
