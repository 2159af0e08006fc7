// A window the toolkit paints itself: the background is never erased (no
// flicker), and WM_PAINT and WM_PRINTCLIENT both go to Paint.
#pragma once

#include "ui/Window.h"

namespace kestrin::ui {

class DrawnWindow : public Window {
 protected:
  // Paints the window; `dirty` is the part that needs it (client
  // coordinates).
  virtual void Paint(HDC dc, const RECT& dirty) = 0;

  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  LRESULT OnPaint();
};

}  // namespace kestrin::ui
