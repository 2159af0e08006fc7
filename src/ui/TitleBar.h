// The minimise, maximise (restore) and close buttons of a top-level window's
// caption, drawn by the toolkit with rectangles of whole pixels, so that they
// look the same on every system and at every DPI whatever fonts it has. The
// system draws the rest of the frame; the buttons are drawn over its own each
// time it paints the caption, and the toolkit hit-tests and presses them
// itself, so the system's buttons never show.
//
// A window has them when it is top-level with WS_CAPTION and WS_SYSMENU:
// close always (greyed when the system menu has no enabled SC_CLOSE), and
// minimise and maximise both when it has either style (the missing one
// greyed), as Windows shows them.
#pragma once

#include <windows.h>

namespace kestrin::ui {

class TitleBar {
 public:
  // A message before the window's own handling; true (and *result) when it
  // is handled here: the buttons' hit test and their presses.
  bool Before(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);
  // A message after the window's own handling: the buttons drawn again
  // where the system has drawn its caption. Returns the message's result.
  LRESULT After(HWND hwnd, UINT message, LPARAM lparam, LRESULT result);

 private:
  void Paint(HWND hwnd);

  int pressed_ = 0;      // the hit code of the button held down, 0 for none
  bool inside_ = false;  // whether the pointer is on it
};

}  // namespace kestrin::ui
