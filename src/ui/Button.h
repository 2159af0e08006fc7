// A push button that renders a button model: its caption (also its window
// text), enabled flag and visibility. A click runs the handler.
#pragma once

#include <functional>

#include "models/ControlModels.h"
#include "ui/Gdi.h"
#include "ui/Pressable.h"

namespace kestrin::ui {

class Button : public Pressable {
 public:
  // `model` must outlive the button.
  struct Options {
    ButtonModel* model = nullptr;  // what it shows; never null
    std::function<void()> on_click;
    bool hand_cursor = false;
  };
  void Create(HWND parent, Options options);
  void Sync() override;
  void Click() override;

 protected:
  void PaintFace(HDC dc, const RECT& client, const State& state) override;

 private:
  ButtonModel* model_ = nullptr;
  std::function<void()> on_click_;
  Font font_;
  int font_dpi_ = 0;
};

}  // namespace kestrin::ui
