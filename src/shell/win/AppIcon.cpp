#include "shell/win/AppIcon.h"

#include "shell/win/TableStyle.h"
#include "ui/Gdi.h"
#include "ui/Theme.h"

namespace kestrin {

namespace {
HICON MakeIcon(int size) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP colour = CreateCompatibleBitmap(screen, size, size);
  HBITMAP mask = CreateBitmap(size, size, 1, 1, nullptr);
  HGDIOBJ old = SelectObject(dc, colour);
  const RECT all = {0, 0, size, size};
  ui::FillGradient(dc, all, RGB(40, 44, 56), RGB(10, 10, 14));
  // Three rising bars and a gold frame.
  const int unit = size / 8;
  ui::FillRectColour(dc, RECT{unit, 5 * unit, 3 * unit, 7 * unit}, colours::kGreen);
  ui::FillRectColour(dc, RECT{3 * unit + 1, 3 * unit, 5 * unit, 7 * unit}, colours::kRed);
  ui::FillRectColour(dc, RECT{5 * unit + 1, unit, 7 * unit, 7 * unit}, colours::kRed);
  ui::FrameRectColour(dc, all, ui::theme::kAccent);
  SelectObject(dc, mask);
  PatBlt(dc, 0, 0, size, size, BLACKNESS);  // all opaque
  SelectObject(dc, old);
  ICONINFO info{TRUE, 0, 0, mask, colour};
  HICON icon = CreateIconIndirect(&info);
  DeleteObject(colour);
  DeleteObject(mask);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return icon;
}
}  // namespace

void SetAppIcon(HWND window) {
  SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(MakeIcon(32)));
  SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(MakeIcon(16)));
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
