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
  struct Look {
    COLORREF back = RGB(255, 255, 255);
    COLORREF text = RGB(0, 0, 0);
    int font_pixels = 12;
  };
  // `model` must outlive the check box.
  void Create(HWND parent, CheckBoxModel* model, const Look& look,
              std::function<void()> on_change = {});
  void Sync() override;
  void Click() override;

 protected:
  void PaintFace(HDC dc, const RECT& client, const State& state) override;

 private:
  CheckBoxModel* model_ = nullptr;
  Look look_;
  std::function<void()> on_change_;
  Font font_;
};

}  // namespace kestrin::ui
