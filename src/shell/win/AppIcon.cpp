#include "shell/win/AppIcon.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "shell/win/TableStyle.h"
#include "ui/Theme.h"

namespace kestrin {

namespace {
// The icon's pixels made in memory (no drawing surface: a start should not
// wait for one): a dark gradient, three rising bars and a gold frame.
ui::Icon MakeIcon(int size) {
  std::vector<uint32_t> pixels(static_cast<size_t>(size * size));
  auto argb = [](COLORREF c) {
    return 0xFF000000u | uint32_t{GetRValue(c)} << 16 | uint32_t{GetGValue(c)} << 8 |
           uint32_t{GetBValue(c)};
  };
  auto fill = [&](int left, int top, int right, int bottom, COLORREF c) {
    for (int y = std::max(top, 0); y < std::min(bottom, size); ++y) {
      for (int x = std::max(left, 0); x < std::min(right, size); ++x) {
        pixels[static_cast<size_t>(y * size + x)] = argb(c);
      }
    }
  };
  const COLORREF top = RGB(40, 44, 56), bottom = RGB(10, 10, 14);
  for (int y = 0; y < size; ++y) {
    auto mix = [&](int a, int b) { return static_cast<BYTE>(a + (b - a) * y / size); };
    fill(0, y, size, y + 1,
         RGB(mix(GetRValue(top), GetRValue(bottom)), mix(GetGValue(top), GetGValue(bottom)),
             mix(GetBValue(top), GetBValue(bottom))));
  }
  const int unit = size / 8;
  fill(unit, 5 * unit, 3 * unit, 7 * unit, colours::kGreen);
  fill(3 * unit + 1, 3 * unit, 5 * unit, 7 * unit, colours::kRed);
  fill(5 * unit + 1, unit, 7 * unit, 7 * unit, colours::kRed);
  fill(0, 0, size, 1, ui::theme::kAccent);
  fill(0, size - 1, size, size, ui::theme::kAccent);
  fill(0, 0, 1, size, ui::theme::kAccent);
  fill(size - 1, 0, size, size, ui::theme::kAccent);
  const ui::Bitmap colour = ui::Bitmap::FromBits(size, size, 32, pixels.data());
  // All opaque: a mask of zeros (rows of whole 16-bit words).
  const std::vector<BYTE> opaque(static_cast<size_t>((size + 15) / 16 * 2 * size), 0);
  const ui::Bitmap mask = ui::Bitmap::FromBits(size, size, 1, opaque.data());
  return ui::Icon(colour, mask);
}
}  // namespace

AppIcons SetAppIcon(HWND window) {
  AppIcons icons{MakeIcon(32), MakeIcon(16)};
  SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icons.large_icon.get()));
  SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icons.small_icon.get()));
  return icons;
}

void SignalFirstPaintWhenAsked(HWND window) {
  wchar_t name[128];
  if (GetEnvironmentVariableW(L"KESTRIN_FIRST_PAINT_EVENT", name, 128) == 0) return;
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  if (HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, name)) {
    SetEvent(event);
    CloseHandle(event);
  }
}

}  // namespace kestrin
