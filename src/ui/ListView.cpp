/*
 * Draws a scrolling two-column list of "key=value" entries, read afresh from the owner's callback
 * at each paint. The state is the first row shown, top_, and the selected row. Scrolling code may
 * push top_ out of range, as it ends in Sync, which clamps both, updates the scroll bar and
 * repaints. Selecting a row tells the owner first, then scrolls the row into view.
 */
#include "ui/ListView.h"

#include <windowsx.h>

#include <algorithm>

#include "platform/Gbk.h"
#include "ui/Theme.h"

namespace kestrin::ui {

void ListView::Create(HWND parent, Options options) {
  events_ = std::move(options.events);
  text_colour_ = options.text_colour;
  font_pixels_ = options.font_pixels;
  key_width_ = options.key_width;
  // The fields are set before this because Sync, which WM_SIZE also runs, divides by a row height
  // made from font_pixels_.
  Window::Create(parent, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP);
  Sync();
}

int ListView::RowHeight() const {
  return Scale(font_pixels_ + 4);
}

void ListView::UpdateScrollBar() {
  const RECT client = ClientRect();
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  // The range ends at the last row's index, not the count: 20 entries with 6 fitting give a last
  // position of 19 - 6 + 1 = 14, the same limit as in Sync.
  info.nMax = std::max(0, Count() - 1);
  info.nPage = static_cast<UINT>(std::max(1, static_cast<int>(client.bottom) / RowHeight()));
  info.nPos = top_;
  SetScrollInfo(hwnd_, SB_VERT, &info, TRUE);
}

void ListView::Sync() {
  const int visible = std::max(1, static_cast<int>(ClientRect().bottom) / RowHeight());
  top_ = std::clamp(top_, 0, std::max(0, Count() - visible));
  // An empty list leaves 0 here, so selected_ need not name an existing row.
  selected_ = std::clamp(selected_, 0, std::max(0, Count() - 1));
  UpdateScrollBar();
  Invalidate();
}

void ListView::SelectRow(int row) {
  // Also what stops the arrow keys at either end of the list.
  if (row < 0 || row >= Count()) return;
  selected_ = row;
  RunHandler([&] { events_.select(row); });
  const int visible = std::max(1, static_cast<int>(ClientRect().bottom) / RowHeight());
  if (row < top_) top_ = row;
  // Scrolls just far enough to make the row the last whole one: with 6 visible and top_ at 3, row
  // 9 gives top_ 4.
  if (row >= top_ + visible) top_ = row - visible + 1;
  UpdateScrollBar();
  Invalidate();
}

void ListView::Paint(HDC screen, const RECT&) {
  const RECT client = ClientRect();
  HDC buffer = buffer_.Prepare(screen, client.right, client.bottom);
  // Without a back buffer the rows are drawn straight to the screen.
  HDC dc = buffer ? buffer : screen;
  FillRectColour(dc, client, RGB(255, 255, 255));
  const Font font = FontOf(theme::kListViewFace, font_pixels_);
  Selected select(dc, font);
  const auto& entries = events_.entries();
  const int key_width = Scale(key_width_);
  for (int row = top_, y = 0; row < Count() && y < client.bottom; ++row, y += RowHeight()) {
    const std::string& entry = entries[static_cast<size_t>(row)];
    // Only the first '=' splits: "a=b=c" gives key "a" and value "b=c". An entry without one is
    // all key, with an empty value.
    const size_t eq = entry.find('=');
    const std::wstring key = GbkToWide(entry.substr(0, eq));
    const std::wstring value =
        eq == std::string::npos ? std::wstring() : GbkToWide(entry.substr(eq + 1));
    const bool selected = row == selected_;
    const RECT line = {0, y, client.right, y + RowHeight()};
    if (selected) FillRectColour(dc, line, theme::kSelection);
    const COLORREF colour = selected ? RGB(255, 255, 255) : text_colour_;
    DrawTextIn(dc, key, RECT{Scale(2), y, key_width, y + RowHeight()}, colour,
               DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    DrawTextIn(dc, value, RECT{key_width + Scale(2), y, client.right, y + RowHeight()}, colour,
               DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS);
  }
  if (buffer) BitBlt(screen, 0, 0, client.right, client.bottom, buffer, 0, 0, SRCCOPY);
}

LRESULT ListView::OnVScroll(WPARAM wparam) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  GetScrollInfo(hwnd_, SB_VERT, &info);
  switch (LOWORD(wparam)) {
    case SB_LINEUP:
      --top_;
      break;
    case SB_LINEDOWN:
      ++top_;
      break;
    case SB_PAGEUP:
      top_ -= static_cast<int>(info.nPage);
      break;
    case SB_PAGEDOWN:
      top_ += static_cast<int>(info.nPage);
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      // The full 32-bit position; the message itself carries only 16 bits.
      top_ = info.nTrackPos;
      break;
    default:
      break;
  }
  Sync();
  return 0;
}

LRESULT ListView::OnLButtonDown(int y) {
  SetFocus(hwnd_);
  const int row = top_ + y / RowHeight();
  // A click below the last entry takes the focus but keeps the selection.
  if (row < Count()) SelectRow(row);
  return 0;
}

LRESULT ListView::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SIZE:
      Sync();
      return 0;
    case WM_LBUTTONDOWN:
      return OnLButtonDown(GET_Y_LPARAM(lparam));
    case WM_LBUTTONUP:
      RunHandler(events_.click);
      return 0;
    case WM_GETDLGCODE:
      // Keeps a dialog's keyboard handling from using the arrows to move the focus.
      return DLGC_WANTARROWS;
    case WM_KEYDOWN:
      if (wparam == VK_UP) SelectRow(selected_ - 1);
      if (wparam == VK_DOWN) SelectRow(selected_ + 1);
      return 0;
    case WM_MOUSEWHEEL:
      // One wheel notch is three rows; turning away from the user is positive and moves up.
      top_ -= 3 * (GET_WHEEL_DELTA_WPARAM(wparam) / WHEEL_DELTA);
      Sync();
      return 0;
    case WM_VSCROLL:
      return OnVScroll(wparam);
    default:
      return DrawnWindow::OnMessage(message, wparam, lparam);
  }
}

}  // namespace kestrin::ui
