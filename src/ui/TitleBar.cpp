#include "ui/TitleBar.h"

#include <windowsx.h>

#include <algorithm>

#include "ui/Dpi.h"
#include "ui/Gdi.h"

namespace kestrin::ui {

namespace {

struct CaptionButton {
  int code;   // HTCLOSE, HTMAXBUTTON or HTMINBUTTON
  RECT rect;  // in window coordinates
  bool enabled;
};

bool HasButtons(HWND hwnd) {
  const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
  return (style & WS_CHILD) == 0 && (style & WS_CAPTION) == WS_CAPTION && (style & WS_SYSMENU) &&
         (GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) == 0;
}

// The caption's buttons from the right, where the system puts its own: each
// SM_CXSIZE - 2 wide and SM_CYSIZE - 4 high, 2 pixels below the caption's
// top; close 2 pixels from its right end, maximise 2 pixels left of close,
// minimise against maximise. The metrics are those of the frame's own DPI.
// Returns how many there are (0: none).
int ButtonsOf(HWND hwnd, CaptionButton (&buttons)[3]) {
  if (!HasButtons(hwnd)) return 0;
  TITLEBARINFO info{};
  info.cbSize = sizeof info;
  RECT window{};
  if (!GetTitleBarInfo(hwnd, &info) || !GetWindowRect(hwnd, &window)) return 0;
  const UINT dpi = GetDpiForWindow(hwnd);
  const int cx = GetSystemMetricsForDpi(SM_CXSIZE, dpi);
  const int cy = GetSystemMetricsForDpi(SM_CYSIZE, dpi);
  const int right = info.rcTitleBar.right - window.left;
  const int top = info.rcTitleBar.top - window.top;
  auto ending_at = [&](int x) { return RECT{x - cx + 2, top + 2, x, top + cy - 2}; };
  const UINT close = GetMenuState(GetSystemMenu(hwnd, FALSE), SC_CLOSE, MF_BYCOMMAND);
  buttons[0] = {HTCLOSE, ending_at(right - 2),
                close != static_cast<UINT>(-1) && (close & (MF_DISABLED | MF_GRAYED)) == 0};
  const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
  if ((style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) == 0) return 1;
  buttons[1] = {HTMAXBUTTON, ending_at(right - cx - 2), (style & WS_MAXIMIZEBOX) != 0};
  buttons[2] = {HTMINBUTTON, ending_at(right - 2 * cx), (style & WS_MINIMIZEBOX) != 0};
  return 3;
}

// The button under a point of the screen (its hit code), or 0.
int ButtonAt(HWND hwnd, POINT screen) {
  CaptionButton buttons[3];
  const int count = ButtonsOf(hwnd, buttons);
  RECT window{};
  GetWindowRect(hwnd, &window);
  const POINT at = {screen.x - window.left, screen.y - window.top};
  for (int k = 0; k < count; ++k) {
    if (PtInRect(&buttons[k].rect, at)) return buttons[k].code;
  }
  return 0;
}

bool IsButtonCode(LRESULT code) {
  return code == HTCLOSE || code == HTMAXBUTTON || code == HTMINBUTTON;
}

enum class Glyph { kClose, kMinimise, kMaximise, kRestore };

// The glyphs share a box of 8 x 7 pixels at 96 DPI, with strokes 2 pixels
// thick and lines 1 pixel thin, all scaled to whole pixels: the close cross
// is two 45-degree strokes corner to corner.
struct GlyphSize {
  explicit GlyphSize(int dpi)
      : width(ScaleForDpi(8, dpi)),
        thick(std::max(1, ScaleForDpi(2, dpi))),
        thin(std::max(1, ScaleForDpi(1, dpi))),
        height(width - thick + 1) {}
  int width, thick, thin, height;
};

void DrawGlyph(HDC dc, Glyph glyph, POINT at, const GlyphSize& size, COLORREF ink) {
  auto fill = [&](int left, int top, int right, int bottom, COLORREF colour) {
    FillRectColour(dc, RECT{at.x + left, at.y + top, at.x + right, at.y + bottom}, colour);
  };
  // A window: its top edge thick, the others thin.
  auto window = [&](int left, int top, int right, int bottom) {
    fill(left, top, right, top + size.thick, ink);
    fill(left, bottom - size.thin, right, bottom, ink);
    fill(left, top, left + size.thin, bottom, ink);
    fill(right - size.thin, top, right, bottom, ink);
  };
  const int w = size.width, h = size.height;
  switch (glyph) {
    case Glyph::kClose:
      for (int row = 0; row < h; ++row) {
        fill(row, row, row + size.thick, row + 1, ink);
        fill(w - row - size.thick, row, w - row, row + 1, ink);
      }
      break;
    case Glyph::kMinimise:
      fill(size.thin, h - size.thick, w - size.thin, h, ink);
      break;
    case Glyph::kMaximise:
      window(0, 0, w, h);
      break;
    case Glyph::kRestore: {
      // Two windows, the front one over the back one.
      const int shift = size.thick;
      window(shift, 0, w, h - shift);
      fill(size.thin, shift + size.thick, w - shift - size.thin, h - size.thin,
           GetSysColor(COLOR_BTNFACE));
      window(0, shift, w - shift, h);
      break;
    }
  }
}

}  // namespace

void TitleBar::Paint(HWND hwnd) {
  CaptionButton buttons[3];
  const int count = ButtonsOf(hwnd, buttons);
  if (count == 0) return;
  HDC dc = GetWindowDC(hwnd);
  if (!dc) return;
  const int dpi = DpiOf(hwnd);
  const GlyphSize size(dpi);
  for (int k = 0; k < count; ++k) {
    const CaptionButton& button = buttons[k];
    const bool down = button.code == pressed_ && inside_;
    RECT face = button.rect;
    DrawEdge(dc, &face, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_SOFT | BF_MIDDLE);
    Glyph glyph = Glyph::kClose;
    if (button.code == HTMAXBUTTON) glyph = IsZoomed(hwnd) ? Glyph::kRestore : Glyph::kMaximise;
    if (button.code == HTMINBUTTON) glyph = IsIconic(hwnd) ? Glyph::kRestore : Glyph::kMinimise;
    // Centred on whole pixels; pressed, a pixel right and down.
    const int shift = down ? 1 : 0;
    const POINT at = {(button.rect.left + button.rect.right - size.width) / 2 + shift,
                      (button.rect.top + button.rect.bottom - size.height) / 2 + shift};
    if (!button.enabled) {
      DrawGlyph(dc, glyph, POINT{at.x + 1, at.y + 1}, size, GetSysColor(COLOR_BTNHIGHLIGHT));
    }
    DrawGlyph(dc, glyph, at, size, GetSysColor(button.enabled ? COLOR_BTNTEXT : COLOR_BTNSHADOW));
  }
  ReleaseDC(hwnd, dc);
}

bool TitleBar::Before(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) {
  switch (message) {
    case WM_NCHITTEST: {
      const int code = ButtonAt(hwnd, POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
      if (code == 0) return false;
      *result = code;
      return true;
    }
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: {
      CaptionButton buttons[3];
      const int count = IsButtonCode(static_cast<LRESULT>(wparam)) ? ButtonsOf(hwnd, buttons) : 0;
      for (int k = 0; k < count; ++k) {
        if (buttons[k].code != static_cast<int>(wparam)) continue;
        // The system's own press (which would draw its own button) never runs.
        *result = 0;
        if (!buttons[k].enabled) return true;
        pressed_ = buttons[k].code;
        inside_ = true;
        SetCapture(hwnd);
        Paint(hwnd);
        return true;
      }
      return false;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: {
      if (pressed_ == 0) return false;
      POINT at = {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
      ClientToScreen(hwnd, &at);
      const bool inside = ButtonAt(hwnd, at) == pressed_;
      *result = 0;
      if (message == WM_MOUSEMOVE) {
        if (inside != inside_) {
          inside_ = inside;
          Paint(hwnd);
        }
        return true;
      }
      const int code = pressed_;
      pressed_ = 0;
      ReleaseCapture();
      Paint(hwnd);
      if (!inside) return true;
      WPARAM command = SC_CLOSE;
      if (code == HTMAXBUTTON) command = IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE;
      if (code == HTMINBUTTON) command = IsIconic(hwnd) ? SC_RESTORE : SC_MINIMIZE;
      SendMessageW(hwnd, WM_SYSCOMMAND, command, MAKELPARAM(at.x, at.y));
      return true;
    }
    case WM_CAPTURECHANGED:
      // Another window took the mouse: the press ends without a click.
      if (pressed_ != 0 && reinterpret_cast<HWND>(lparam) != hwnd) {
        pressed_ = 0;
        Paint(hwnd);
      }
      return false;
    default:
      return false;
  }
}

LRESULT TitleBar::After(HWND hwnd, UINT message, LPARAM, LRESULT result) {
  switch (message) {
    case WM_NCHITTEST:
      // Only the drawn buttons are buttons; the rest of the caption moves
      // the window.
      return IsButtonCode(result) && HasButtons(hwnd) ? HTCAPTION : result;
    case WM_NCPAINT:
    case WM_NCACTIVATE:
    case WM_SETTEXT:
    case WM_SETICON:
      // The system has drawn the caption (its buttons included) again.
      Paint(hwnd);
      return result;
    default:
      return result;
  }
}

}  // namespace kestrin::ui
