// The system's list box showing a model's lines (a log): one line per row,
// the model's selected row selected and scrolled into view.
#pragma once

#include <string>
#include <vector>

#include "ui/Gdi.h"
#include "ui/Window.h"

namespace kestrin::ui {

class ListBox : public Window {
 public:
  // `lines` (GBK) and `selected` must outlive the list box.
  void Create(HWND parent, const std::vector<std::string>* lines, const int* selected,
              int font_pixels = 12);
  // Shows the model's lines; only what changed is redrawn.
  void Sync() override;
  ~ListBox() override;

 protected:
  // The list's colours: the toolkit's list colours.
  bool OnNotification(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) override;

 private:
  const std::vector<std::string>* lines_ = nullptr;
  const int* selected_ = nullptr;
  std::vector<std::string> shown_;
  Font font_;
  HBRUSH brush_ = nullptr;
};

}  // namespace kestrin::ui
