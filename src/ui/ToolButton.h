// A toolbar button: a picture above its caption (also its window text) on
// the toolbar's background, framed while the pointer is over it.
#pragma once

#include <functional>
#include <string>

#include "ui/Gdi.h"
#include "ui/Pressable.h"

namespace kestrin::ui {

class ToolButton : public Pressable {
 public:
  // Draws the button's picture into a square box.
  using Picture = std::function<void(HDC, const RECT&)>;

  struct Options {
    std::wstring caption;
    Picture picture;
    std::function<void()> on_click;
  };
  void Create(HWND parent, Options options);
  void Click() override;

 protected:
  void PaintFace(HDC dc, const RECT& client, const State& state) override;

 private:
  Picture picture_;
  std::function<void()> on_click_;
};

}  // namespace kestrin::ui
