// Drawing with GDI: the owners of its objects and their selection (through
// GdiObjects.h and GdiSelected.h), a back buffer, and a few fills.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "ui/GdiObjects.h"
#include "ui/GdiSelected.h"

namespace kestrin::ui {

// An off-screen bitmap that a window paints into, then copies in one go.
class BackBuffer {
 public:
  BackBuffer() = default;
  BackBuffer(const BackBuffer&) = delete;
  BackBuffer& operator=(const BackBuffer&) = delete;
  // A DC of at least width x height, compatible with `screen`; null when
  // the system has no memory for it (then paint straight to the screen).
  HDC Prepare(HDC screen, int width, int height);

 private:
  void Release();

  // In this order: the selection of the bitmap into the DC ends first.
  MemoryDc dc_;
  Bitmap bitmap_;
  std::optional<Selected> selected_;
  int width_ = 0, height_ = 0;
};

void FillRectColour(HDC dc, const RECT& rect, COLORREF colour);
void FrameRectColour(HDC dc, const RECT& rect, COLORREF colour);
// A vertical gradient from top to bottom colour.
void FillGradient(HDC dc, const RECT& rect, COLORREF top, COLORREF bottom);
// Text in a rectangle (DrawTextW flags).
void DrawTextIn(HDC dc, const std::wstring& text, RECT rect, COLORREF colour, UINT flags);

}  // namespace kestrin::ui
