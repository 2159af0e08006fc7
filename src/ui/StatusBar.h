// A status bar of framed panels with centred text.
#pragma once

#include <string>
#include <vector>

#include "ui/DrawnWindow.h"
#include "ui/Gdi.h"

namespace kestrin::ui {

class StatusBar : public DrawnWindow {
 public:
  struct Panel {
    int width;  // pixels at 96 DPI
    std::wstring text;
  };
  struct Options {
    std::vector<Panel> panels;
  };
  void Create(HWND parent, Options options);
  const std::vector<Panel>& Panels() const { return panels_; }

 protected:
  void Paint(HDC dc, const RECT& dirty) override;

 private:
  std::vector<Panel> panels_;
};

}  // namespace kestrin::ui
