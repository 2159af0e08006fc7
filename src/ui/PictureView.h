// A picture drawn by its owner's painter, scaled to the control's size.
#pragma once

#include <functional>

#include "ui/DrawnWindow.h"

namespace kestrin::ui {

class PictureView : public DrawnWindow {
 public:
  using Painter = std::function<void(HDC dc, const RECT& area)>;
  void Create(HWND parent, Painter painter);

 protected:
  void Paint(HDC dc, const RECT& dirty) override;

 private:
  Painter painter_;
};

}  // namespace kestrin::ui
