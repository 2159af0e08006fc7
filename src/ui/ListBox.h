// The system's list box showing a model's lines (a log): one line per row,
// the model's selected row selected and scrolled into view.
#pragma once

#include <string>
#include <vector>

#include "models/ControlModels.h"
#include "ui/Gdi.h"
#include "ui/Window.h"

namespace kestrin::ui {

class ListBox : public Window {
 public:
  struct Options {
    const LogListModel* model = nullptr;  // its lines; must outlive the list box
    int font_pixels = 12;
  };
  void Create(HWND parent, Options options);
  // Shows the model's lines; only what changed is redrawn.
  void Sync() override;

 protected:
  // The list's colours: the toolkit's list colours.
  bool OnNotification(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) override;
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  // The font at the window's DPI, given to the control.
  void SetFontForDpi();
  const LogListModel* model_ = nullptr;
  std::vector<std::string> shown_;
  int font_pixels_ = 12;
  Font font_;
  Brush brush_;  // the background, made on first use
};

}  // namespace kestrin::ui
