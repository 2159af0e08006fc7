// Scaling of the layout's pixel sizes (given for 96 dots per inch).
#pragma once

#include <windows.h>

namespace kestrin::ui {

inline int ScaleForDpi(int pixels, int dpi) {
  return MulDiv(pixels, dpi, 96);
}

// The DPI of a window's monitor (96 when unknown).
int DpiOf(HWND hwnd);

}  // namespace kestrin::ui
