// A text on its parent's background; the text is also its window text.
#pragma once

#include <string>

#include "ui/Gdi.h"
#include "ui/Window.h"

namespace kestrin::ui {

class Label : public Window {
 public:
  void Create(HWND parent, const std::wstring& text, COLORREF colour, int font_pixels = 12,
              bool wrap = false);

 protected:
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  LRESULT OnPaint();

  COLORREF colour_ = 0;
  bool wrap_ = false;
  Font font_;
};

}  // namespace kestrin::ui
