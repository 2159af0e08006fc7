// A plain area in a colour; with a text (SetText) it is a group box framed
// with that caption.
#pragma once

#include <functional>
#include <string>

#include "ui/DrawnWindow.h"
#include "ui/Gdi.h"

namespace kestrin::ui {

class Panel : public DrawnWindow {
 public:
  struct Options {
    COLORREF colour = 0;
  };
  void Create(HWND parent, Options options);
  // Called to paint over the background (pictures).
  std::function<void(HDC, const RECT&)> on_paint;

 protected:
  void Paint(HDC dc, const RECT& dirty) override;

 private:
  COLORREF colour_ = 0;
};

}  // namespace kestrin::ui
