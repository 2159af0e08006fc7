/*
 * Provides an off-screen surface that is reused from paint to paint, and plain fills, frames,
 * gradients and text on a DC. The drawing functions leave the colours and background mode they set
 * in the DC.
 */
#include "ui/Gdi.h"

#include <algorithm>
#include <utility>

#include "platform/LateBinding_win32.h"

namespace kestrin::ui {

void BackBuffer::Release() {
  selected_.reset();
  bitmap_ = Bitmap();
  dc_ = MemoryDc();
}

HDC BackBuffer::Prepare(HDC screen, int width, int height) {
  if (dc_ && width <= width_ && height <= height_) return dc_.get();
  Release();
  // Each side only grows: after 800 x 300, a request for 400 x 600 makes 800 x 600, so resizing
  // back and forth soon stops making bitmaps.
  width_ = std::max(width, width_);
  height_ = std::max(height, height_);
  MemoryDc dc(screen);
  // Made from the screen's DC, because a new memory DC is monochrome. A side of zero would also
  // give a monochrome bitmap, hence at least 1.
  Bitmap bitmap = Bitmap::Compatible(screen, std::max(width_, 1), std::max(height_, 1));
  if (!dc || !bitmap) {
    // The sizes are forgotten, so that a later, smaller request is not held to the one that
    // failed.
    width_ = height_ = 0;
    return nullptr;
  }
  dc_ = std::move(dc);
  bitmap_ = std::move(bitmap);
  selected_.emplace(dc_.get(), bitmap_);
  return dc_.get();
}

void FillRectColour(HDC dc, const RECT& rect, COLORREF colour) {
  // An opaque text call without any text fills the rectangle with the background colour and needs
  // no brush.
  SetBkColor(dc, colour);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

void FrameRectColour(HDC dc, const RECT& rect, COLORREF colour) {
  // Right and bottom lie just outside a RECT, so the last edges start at bottom - 1 and right - 1.
  RECT edge = {rect.left, rect.top, rect.right, rect.top + 1};
  FillRectColour(dc, edge, colour);
  edge = {rect.left, rect.bottom - 1, rect.right, rect.bottom};
  FillRectColour(dc, edge, colour);
  edge = {rect.left, rect.top, rect.left + 1, rect.bottom};
  FillRectColour(dc, edge, colour);
  edge = {rect.right - 1, rect.top, rect.right, rect.bottom};
  FillRectColour(dc, edge, colour);
}

void FillGradient(HDC dc, const RECT& rect, COLORREF top, COLORREF bottom) {
  TRIVERTEX v[2] = {};
  v[0].x = rect.left;
  v[0].y = rect.top;
  // Gradient channels have 16 bits: 0x80 becomes 0x8000.
  v[0].Red = static_cast<COLOR16>(GetRValue(top) << 8);
  v[0].Green = static_cast<COLOR16>(GetGValue(top) << 8);
  v[0].Blue = static_cast<COLOR16>(GetBValue(top) << 8);
  v[1].x = rect.right;
  v[1].y = rect.bottom;
  v[1].Red = static_cast<COLOR16>(GetRValue(bottom) << 8);
  v[1].Green = static_cast<COLOR16>(GetGValue(bottom) << 8);
  v[1].Blue = static_cast<COLOR16>(GetBValue(bottom) << 8);
  GRADIENT_RECT g = {0, 1};
  // msimg32 is not one of the libraries the system always takes from its
  // own folder: it is loaded from there on first use.
  static const auto& gradient = LATE(L"msimg32.dll", GradientFill);
  if (gradient && gradient(dc, v, 2, &g, 1, GRADIENT_FILL_RECT_V)) return;
  // Without it, the colour half-way.
  const COLORREF middle =
      RGB((GetRValue(top) + GetRValue(bottom)) / 2, (GetGValue(top) + GetGValue(bottom)) / 2,
          (GetBValue(top) + GetBValue(bottom)) / 2);
  const Brush brush(middle);
  FillRect(dc, &rect, brush.get());
}

void DrawTextIn(HDC dc, const std::wstring& text, RECT rect, COLORREF colour, UINT flags) {
  SetTextColor(dc, colour);
  SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, flags | DT_NOPREFIX);
}

}  // namespace kestrin::ui
