// A bar that fills from left to right (0 to 100).
#pragma once

#include "ui/DrawnWindow.h"

namespace kestrin::ui {

class ProgressBar : public DrawnWindow {
 public:
  struct Options {};
  void Create(HWND parent, Options options);
  void SetPercent(int percent);

 protected:
  void Paint(HDC dc, const RECT& dirty) override;

 private:
  int percent_ = 0;
};

}  // namespace kestrin::ui
