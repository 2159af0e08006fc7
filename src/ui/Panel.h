// A plain area in a colour; with a text (SetText) it is a group box framed
// with that caption.
#pragma once

#include <functional>
#include <string>

#include "ui/Gdi.h"
#include "ui/Window.h"

namespace kestrin::ui {

class Panel : public Window {
 public:
  void Create(HWND parent, COLORREF colour);
  // Called to paint over the background (pictures).
  std::function<void(HDC, const RECT&)> on_paint;

 protected:
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  LRESULT OnPaint();
  void PaintTo(HDC dc);

  COLORREF colour_ = 0;
};

}  // namespace kestrin::ui
