// A text on its parent's background; the text is also its window text.
#pragma once

#include <string>

#include "ui/DrawnWindow.h"
#include "ui/Gdi.h"

namespace kestrin::ui {

class Label : public DrawnWindow {
 public:
  struct Options {
    std::wstring text;
    COLORREF colour = 0;
    int font_pixels = 12;
    bool wrap = false;
  };
  void Create(HWND parent, Options options);
  void SetColour(COLORREF colour);

 protected:
  void Paint(HDC dc, const RECT& dirty) override;

 private:
  COLORREF colour_ = 0;
  bool wrap_ = false;
  int font_pixels_ = 12;
};

}  // namespace kestrin::ui
