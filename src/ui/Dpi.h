// Scaling of the layout's pixel sizes (given for 96 dots per inch).
#pragma once

#include <windows.h>

namespace kestrin::ui {

inline int ScaleForDpi(int pixels, int dpi) {
  return MulDiv(pixels, dpi, 96);
}

// The DPI of a window's monitor (96 when unknown).
int DpiOf(HWND hwnd);

// Every window takes this DPI from now on (0: its monitor's again), as when
// the window moves to a monitor of that DPI; the windows are then told as
// the system tells them. For the test hooks: Wine keeps a window's DPI for
// as long as it runs.
void OverrideDpi(int dpi);

}  // namespace kestrin::ui
