// The system's combo box: a list of GBK texts to choose from, and where it
// is editable a text of one's own typed into its box. What the user chose
// or typed goes to the owner.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/Gdi.h"
#include "ui/Theme.h"
#include "ui/Window.h"

namespace kestrin::ui {

class ComboBox : public Window {
 public:
  struct Options {
    bool editable = false;  // a text of one's own may be typed
    int font_pixels = 13;
    int list_items = 16;  // rows the open list shows
    const wchar_t* face = theme::kListViewFace;
  };

  void Create(HWND parent, const Options& options);
  // The list's texts; the text shown stays.
  void SetItems(const std::vector<std::string>& items);
  // The text shown (GBK): the box's, or the chosen item's.
  std::string GbkText() const;
  // Shows a text: the item equal to it is chosen; an editable box shows any
  // text. Setting it does not report a change.
  void SetGbkText(const std::string& gbk);
  // Places the box with its closed height; the open list drops below it.
  void Place(int x, int y, int width, int height);

  // The user chose an item or typed: the text now shown.
  std::function<void(const std::string&)> on_change;

 protected:
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  bool OnNotification(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) override;

 private:
  void SetFontForDpi();
  std::string ItemText(int index) const;
  Options options_;
  Font font_;
  std::vector<std::string> items_;
  bool setting_ = false;
};

}  // namespace kestrin::ui
