// A toolbar of picture buttons: 64 x 58, a 28 x 28 picture above the caption,
// optional dividers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/Gdi.h"
#include "ui/Window.h"

namespace kestrin::ui {

enum class Picture {
  kStrength,
  kTurnover,
  kTrend,
  kGrowth,
  kSectors,
  kMainForce,
  kCapital,
  kUpdate,
  kExit
};

class Toolbar : public Window {
 public:
  struct Item {
    std::wstring caption;
    Picture picture;
    std::function<void()> on_click;
    bool divider_after = false;
  };
  void Create(HWND parent, std::vector<Item> items);
  // Presses button `index` (tests).
  void Click(int index);
  RECT ItemRect(int index) const;

 protected:
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  int HitItem(POINT p) const;
  void DrawPicture(HDC dc, Picture picture, const RECT& box) const;

  std::vector<Item> items_;
  int hot_ = -1, pressed_ = -1;
  Font font_;
};

}  // namespace kestrin::ui
