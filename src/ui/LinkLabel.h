// A link: its text (also its window text) in link blue, a hand cursor, a
// hint; a click runs its handler, which may mark it visited (purple).
#pragma once

#include <functional>
#include <string>

#include "ui/Gdi.h"
#include "ui/Pressable.h"

namespace kestrin::ui {

class LinkLabel : public Pressable {
 public:
  static constexpr COLORREF kLinkBlue = RGB(0, 0, 255);
  static constexpr COLORREF kVisited = RGB(0x80, 0x00, 0x80);

  struct Options {
    std::wstring text;
    COLORREF back = RGB(255, 255, 255);  // the background it stands on
    int font_pixels = 12;
    bool bold = false;
    std::function<void()> on_click;
  };
  void Create(HWND parent, Options options);
  void SetColour(COLORREF colour);
  COLORREF Colour() const { return colour_; }
  // The hint shown while the pointer rests on it (a tooltip).
  void SetHint(const std::wstring& hint);
  void Click() override;

 protected:
  void PaintFace(HDC dc, const RECT& client, const State& state) override;

 private:
  COLORREF back_ = 0, colour_ = kLinkBlue;
  std::function<void()> on_click_;
  std::wstring hint_;
  HWND tooltip_ = nullptr;
  int font_pixels_ = 12;
  bool bold_ = false;
};

}  // namespace kestrin::ui
