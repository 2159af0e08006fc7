// Small owners of GDI objects.
#pragma once

#include <windows.h>

#include <string>

namespace kestrin::ui {

// A font of the toolkit, which owns it (Window::FontOf).
class Font {
 public:
  Font() = default;
  explicit Font(HFONT handle) : handle_(handle) {}
  HFONT get() const { return handle_; }

 private:
  HFONT handle_ = nullptr;
};

class Brush {
 public:
  explicit Brush(COLORREF colour) : handle_(CreateSolidBrush(colour)) {}
  ~Brush() { DeleteObject(handle_); }
  Brush(const Brush&) = delete;
  Brush& operator=(const Brush&) = delete;
  HBRUSH get() const { return handle_; }

 private:
  HBRUSH handle_;
};

// Selects an object into a DC for a scope.
class Selected {
 public:
  Selected(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
  ~Selected() { SelectObject(dc_, old_); }
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// An off-screen bitmap that a window paints into, then copies in one go.
class BackBuffer {
 public:
  BackBuffer() = default;
  ~BackBuffer();
  BackBuffer(const BackBuffer&) = delete;
  BackBuffer& operator=(const BackBuffer&) = delete;
  // A DC of at least width x height, compatible with `screen`; null when
  // the system has no memory for it (then paint straight to the screen).
  HDC Prepare(HDC screen, int width, int height);

 private:
  void Release();

  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  int width_ = 0, height_ = 0;
};

void FillRectColour(HDC dc, const RECT& rect, COLORREF colour);
void FrameRectColour(HDC dc, const RECT& rect, COLORREF colour);
// A vertical gradient from top to bottom colour.
void FillGradient(HDC dc, const RECT& rect, COLORREF top, COLORREF bottom);
// Text in a rectangle (DrawTextW flags).
void DrawTextIn(HDC dc, const std::wstring& text, RECT rect, COLORREF colour, UINT flags);

}  // namespace kestrin::ui
