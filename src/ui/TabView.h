// A tab set that renders a TabSet model: a strip of tabs at the top, and the
// selected tab's content filling the rest.
#pragma once

#include <vector>

#include "ui/Gdi.h"
#include "ui/Window.h"
#include "views/Page.h"

namespace kestrin::ui {

class TabView : public Window {
 public:
  void Create(HWND parent, TabSet* model);
  // The content of the next tab: a child window of this view.
  void AddContent(Window* content) { contents_.push_back(content); }
  void Sync() override;
  void Select(int index);  // as a click on the tab
  int StripHeight() const { return Scale(22); }

 protected:
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  void Layout();
  RECT TabRect(int index) const;

  TabSet* model_ = nullptr;
  std::vector<Window*> contents_;
  int shown_ = -1;
  Font font_;
};

}  // namespace kestrin::ui
