// A thin vertical bar the user drags; reports the new x of its left edge.
#pragma once

#include <functional>

#include "ui/DrawnWindow.h"

namespace kestrin::ui {

class Splitter : public DrawnWindow {
 public:
  struct Options {
    std::function<void(int x)> on_drag;  // x in the parent's client area
  };
  void Create(HWND parent, Options options);

 protected:
  void Paint(HDC dc, const RECT& dirty) override;
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  LRESULT OnMouseMove(int x);
  LRESULT EndDrag();

  std::function<void(int)> on_drag_;
  bool dragging_ = false;
};

}  // namespace kestrin::ui
