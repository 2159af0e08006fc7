// A two-column list of "key=value" entries: key and value per row, whole
// rows selected, no title row, a vertical scroll bar.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/DrawnWindow.h"
#include "ui/Gdi.h"

namespace kestrin::ui {

class ListView : public DrawnWindow {
 public:
  struct Events {
    std::function<const std::vector<std::string>&()> entries;  // "key=value", GBK
    std::function<void(int row)> select;                       // a row is being selected
    std::function<void()> click;                               // the list was clicked
  };
  struct Options {
    Events events;
    COLORREF text_colour = 0;
    int font_pixels = 15;
    int key_width = 61;  // the key column, in pixels at 96 DPI
  };
  void Create(HWND parent, Options options);
  void Sync() override;

 protected:
  void Paint(HDC screen, const RECT& dirty) override;
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  LRESULT OnVScroll(WPARAM wparam);
  LRESULT OnLButtonDown(int y);
  int RowHeight() const;
  int Count() const { return static_cast<int>(events_.entries().size()); }
  void SelectRow(int row);
  void UpdateScrollBar();

  Events events_;
  COLORREF text_colour_ = 0;
  int font_pixels_ = 15;
  int key_width_ = 61;
  int top_ = 0;
  int selected_ = 0;
  BackBuffer buffer_;
};

}  // namespace kestrin::ui
