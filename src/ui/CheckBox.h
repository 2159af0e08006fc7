// A check box that renders a check-box model: a box and its caption (also
// its window text). A click flips the model's tick and reports it.
#pragma once

#include <functional>

#include "models/ControlModels.h"
#include "ui/Gdi.h"
#include "ui/Pressable.h"

namespace kestrin::ui {

class CheckBox : public Pressable {
 public:
  struct Options {
    CheckBoxModel* model = nullptr;  // what it shows; must outlive the check box
    COLORREF back = RGB(255, 255, 255);
    COLORREF text = RGB(0, 0, 0);
    int font_pixels = 12;
    std::function<void()> on_change;
  };
  void Create(HWND parent, Options options);
  void Sync() override;
  void Click() override;

 protected:
  void PaintFace(HDC dc, const RECT& client, const State& state) override;

 private:
  Options options_;
};

}  // namespace kestrin::ui
