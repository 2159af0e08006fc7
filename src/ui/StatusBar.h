// A status bar of framed panels with centred text.
#pragma once

#include <string>
#include <vector>

#include "ui/Gdi.h"
#include "ui/Window.h"

namespace kestrin::ui {

class StatusBar : public Window {
 public:
  struct Panel {
    int width;  // pixels at 96 DPI
    std::wstring text;
  };
  void Create(HWND parent, std::vector<Panel> panels);
  const std::vector<Panel>& Panels() const { return panels_; }

 protected:
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  LRESULT OnPaint();

  std::vector<Panel> panels_;
  Font font_;
};

}  // namespace kestrin::ui
