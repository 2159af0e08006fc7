// A toolbar of picture buttons, 64 x 58 each, with optional dividers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/DrawnWindow.h"
#include "ui/ToolButton.h"

namespace kestrin::ui {

class Toolbar : public DrawnWindow {
 public:
  struct Item {
    std::wstring caption;
    ToolButton::Picture picture;
    std::function<void()> on_click;
    bool divider_after = false;
  };
  struct Options {
    std::vector<Item> items;
  };
  void Create(HWND parent, Options options);
  // Presses button `index` (tests).
  void Click(int index);
  RECT ItemRect(int index) const;

 protected:
  void Paint(HDC dc, const RECT& dirty) override;
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  void Layout();

  std::vector<bool> dividers_;
  std::vector<std::unique_ptr<ToolButton>> buttons_;
};

}  // namespace kestrin::ui
