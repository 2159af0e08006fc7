// What every clickable control of the toolkit shares: the hover look, the
// press with the mouse captured until release, Space and Enter, and the
// click that runs on release inside the control. A lost capture (another
// window took the mouse) ends the press without a click.
#pragma once

#include "ui/DrawnWindow.h"

namespace kestrin::ui {

class Pressable : public DrawnWindow {
 public:
  // Acts as a click would (keyboard, tests); nothing when disabled.
  virtual void Click() = 0;

 protected:
  struct State {
    bool hot = false;      // the pointer is over the control
    bool pressed = false;  // held down with the pointer inside
    bool focused = false;
    bool enabled = true;
  };
  // Paints the whole control in its state.
  virtual void PaintFace(HDC dc, const RECT& client, const State& state) = 0;
  void Paint(HDC dc, const RECT& dirty) override;
  // Whether the control takes the focus when pressed.
  bool take_focus_ = true;
  bool hand_cursor_ = false;

  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  LRESULT OnMouseMove();
  LRESULT OnMouseLeave();
  LRESULT OnLButtonDown();
  LRESULT OnLButtonUp(POINT at);
  LRESULT OnCaptureChanged();
  bool OnKeyDown(WPARAM key);

  bool hot_ = false, pressed_ = false;
};

}  // namespace kestrin::ui
