// A picture drawn by its owner's painter, scaled to the control's size.
#pragma once

#include <functional>

#include "ui/DrawnWindow.h"

namespace kestrin::ui {

class PictureView : public DrawnWindow {
 public:
  using Painter = std::function<void(HDC dc, const RECT& area)>;
  struct Options {
    Painter painter;
  };
  void Create(HWND parent, Options options);

 protected:
  void Paint(HDC dc, const RECT& dirty) override;

 private:
  Painter painter_;
};

}  // namespace kestrin::ui
