// A bar that fills from left to right (0 to 100).
#pragma once

#include "ui/Window.h"

namespace kestrin::ui {

class ProgressBar : public Window {
 public:
  void Create(HWND parent);
  void SetPercent(int percent);

 protected:
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  LRESULT OnPaint();

  int percent_ = 0;
};

}  // namespace kestrin::ui
