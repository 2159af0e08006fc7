// A tab set that renders a TabSet model: a strip of tabs at the top (each a
// small window named by its caption), and the selected tab's content filling
// the rest.
#pragma once

#include <memory>
#include <vector>

#include "models/ControlModels.h"
#include "ui/DrawnWindow.h"
#include "ui/Gdi.h"
#include "ui/Pressable.h"

namespace kestrin::ui {

class TabView;

// One tab of the strip; a click selects it.
class TabButton : public Pressable {
 public:
  void Create(TabView& owner, int index);
  void Click() override;

 protected:
  void PaintFace(HDC dc, const RECT& client, const State& state) override;

 private:
  TabView* owner_ = nullptr;
  int index_ = 0;
};

class TabView : public DrawnWindow {
 public:
  struct Options {
    TabSet* model = nullptr;  // the tabs and the selected one; must outlive the view
  };
  void Create(HWND parent, Options options);
  // The content of the next tab: a child window of this view.
  void AddContent(Window* content) { contents_.push_back(content); }
  void Sync() override;
  void Select(int index);  // as a click on the tab
  int StripHeight() const { return Scale(22); }
  int Selected() const { return model_->TabIndex; }
  // The tabs' font at the window's DPI as it is now.
  Font TabFont() const;

 protected:
  void Paint(HDC dc, const RECT& dirty) override;
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  void Layout();
  RECT TabRect(int index) const;

  TabSet* model_ = nullptr;
  std::vector<std::unique_ptr<TabButton>> tabs_;
  std::vector<Window*> contents_;
  int shown_ = -1;
};

}  // namespace kestrin::ui
