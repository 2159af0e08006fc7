// The caption buttons of the client's main window: drawn by the toolkit with
// lines of whole pixels at the window's DPI, hit-tested and pressed by it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "ClientDriver.h"
#include "StoredPng.h"

namespace kestrin::test {
namespace {

class TitleBarWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "no display for windows";
    ASSERT_TRUE(client.Start()) << "the main window did not appear";
  }
  ClientDriver client;
};

// The caption's buttons in window coordinates, where Windows puts them: each
// SM_CXSIZE - 2 wide and SM_CYSIZE - 4 high, 2 pixels below the caption's
// top; close 2 pixels from the right, maximise 2 pixels left of it, minimise
// against maximise.
struct CaptionButtons {
  RECT minimise, maximise, close;
};

CaptionButtons ButtonsOf(HWND window) {
  TITLEBARINFO info{};
  info.cbSize = sizeof info;
  EXPECT_TRUE(GetTitleBarInfo(window, &info));
  RECT frame{};
  GetWindowRect(window, &frame);
  const UINT dpi = GetDpiForWindow(window);
  const int cx = GetSystemMetricsForDpi(SM_CXSIZE, dpi),
            cy = GetSystemMetricsForDpi(SM_CYSIZE, dpi);
  const int right = info.rcTitleBar.right - frame.left, top = info.rcTitleBar.top - frame.top;
  auto ending_at = [&](int x) { return RECT{x - cx + 2, top + 2, x, top + cy - 2}; };
  return {ending_at(right - 2 * cx), ending_at(right - cx - 2), ending_at(right - 2)};
}

// A point of a window (window coordinates) on the screen, as a message's lparam.
LPARAM OnScreen(HWND window, POINT at) {
  RECT frame{};
  GetWindowRect(window, &frame);
  return MAKELPARAM(frame.left + at.x, frame.top + at.y);
}

POINT Centre(const RECT& r) {
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Presses a button as the mouse does and lets go at `release` (window
// coordinates); the release is posted when what it starts waits for an answer.
void Press(HWND window, const RECT& button, POINT release, bool post = false) {
  const LPARAM at = OnScreen(window, Centre(button));
  const LRESULT code = SendMessageW(window, WM_NCHITTEST, 0, at);
  SendMessageW(window, WM_NCLBUTTONDOWN, static_cast<WPARAM>(code), at);
  RECT frame{};
  GetWindowRect(window, &frame);
  POINT up = {frame.left + release.x, frame.top + release.y};
  ScreenToClient(window, &up);
  const LPARAM client_at = MAKELPARAM(up.x, up.y);
  if (post) {
    PostMessageW(window, WM_LBUTTONUP, 0, client_at);
  } else {
    SendMessageW(window, WM_LBUTTONUP, 0, client_at);
  }
}

uint32_t Ink() {
  const COLORREF ink = GetSysColor(COLOR_BTNTEXT);
  return (uint32_t{GetRValue(ink)} << 16) | (uint32_t{GetGValue(ink)} << 8) | GetBValue(ink);
}

// The smallest rectangle that holds every pixel of the ink in `area`.
RECT InkBounds(const RgbPicture& picture, const RECT& area) {
  RECT bounds = {area.right, area.bottom, area.left, area.top};
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      if (picture.At(x, y) != Ink()) continue;
      bounds = {std::min<LONG>(bounds.left, x), std::min<LONG>(bounds.top, y),
                std::max<LONG>(bounds.right, x + 1), std::max<LONG>(bounds.bottom, y + 1)};
    }
  }
  return bounds;
}

RgbPicture Shot(ClientDriver& client, const std::string& name) {
  RgbPicture picture;
  EXPECT_TRUE(client.Screenshot(name));
  EXPECT_TRUE(
      ReadStoredPng(std::filesystem::path(KESTRIN_SCREENSHOT_DIR) / (name + ".png"), picture));
  return picture;
}

// The close cross: two strokes of equal thickness, each a pixel further a
// row, from corner to corner of its bounds; symmetric both ways.
void ExpectCross(const RgbPicture& picture, const RECT& bounds) {
  const int w = bounds.right - bounds.left, h = bounds.bottom - bounds.top;
  ASSERT_GE(h, 5) << "no cross in the close button";
  const int thick = w - h + 1;
  ASSERT_GE(thick, 1);
  std::string wrong;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool inked = picture.At(bounds.left + x, bounds.top + y) == Ink();
      const bool stroke = (x >= y && x < y + thick) || (x >= w - y - thick && x < w - y);
      if (inked != stroke) wrong += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
    }
  }
  EXPECT_EQ(wrong, "") << "pixels off the cross of " << w << " x " << h;
}

// The maximise glyph: a window's outline, its inside empty.
void ExpectWindowOutline(const RgbPicture& picture, const RECT& b) {
  ASSERT_GE(b.right - b.left, 5) << "no window in the maximise button";
  EXPECT_EQ(picture.At(b.left, b.top), Ink());
  EXPECT_EQ(picture.At(b.right - 1, b.bottom - 1), Ink());
  EXPECT_NE(picture.At((b.left + b.right) / 2, (b.top + b.bottom) / 2), Ink());
}

TEST_F(TitleBarWindow, TheCaptionButtonsAreDrawnByTheToolkitAtTheWindowsDpi) {
  HWND main = client.main_window();
  ASSERT_EQ(client.Hook("dpi 0\n"), "dpi=96\n") << "the display is not at 96 DPI";
  const CaptionButtons buttons = ButtonsOf(main);
  // The hit test finds the drawn buttons, and nothing between maximise and
  // close.
  EXPECT_EQ(SendMessageW(main, WM_NCHITTEST, 0, OnScreen(main, Centre(buttons.close))), HTCLOSE);
  EXPECT_EQ(SendMessageW(main, WM_NCHITTEST, 0, OnScreen(main, Centre(buttons.maximise))),
            HTMAXBUTTON);
  EXPECT_EQ(SendMessageW(main, WM_NCHITTEST, 0, OnScreen(main, Centre(buttons.minimise))),
            HTMINBUTTON);
  const POINT gap = {buttons.maximise.right, Centre(buttons.close).y};
  EXPECT_EQ(SendMessageW(main, WM_NCHITTEST, 0, OnScreen(main, gap)), HTCAPTION);

  const RgbPicture at96 = Shot(client, "20-title-bar");
  const RECT cross96 = InkBounds(at96, buttons.close);
  ExpectCross(at96, cross96);
  ExpectWindowOutline(at96, InkBounds(at96, buttons.maximise));
  const RECT bar = InkBounds(at96, buttons.minimise);
  EXPECT_GT(bar.right - bar.left, 2 * (bar.bottom - bar.top)) << "no bar in the minimise button";
  EXPECT_GT(bar.top, Centre(buttons.minimise).y);

  // At 150% the glyphs are half as large again, in the same buttons.
  ASSERT_EQ(client.Hook("dpi 144\n"), "dpi=144\n");
  const RgbPicture at144 = Shot(client, "21-title-bar-at-144-dpi");
  const RECT cross144 = InkBounds(at144, buttons.close);
  ExpectCross(at144, cross144);
  EXPECT_NEAR(cross144.right - cross144.left, 1.5 * (cross96.right - cross96.left), 1.0);
  EXPECT_NEAR(cross144.bottom - cross144.top, 1.5 * (cross96.bottom - cross96.top), 1.0);
  ExpectWindowOutline(at144, InkBounds(at144, buttons.maximise));
}

TEST_F(TitleBarWindow, TheButtonsMaximiseRestoreAndClose) {
  HWND main = client.main_window();
  ASSERT_FALSE(IsZoomed(main));
  // A press let go elsewhere does nothing.
  Press(main, ButtonsOf(main).maximise, POINT{5, 5});
  EXPECT_FALSE(IsZoomed(main));
  Press(main, ButtonsOf(main).maximise, Centre(ButtonsOf(main).maximise));
  ASSERT_TRUE(IsZoomed(main));
  // Maximised, the button shows two windows: the back one's corner stands
  // out at the top right, the front one's at the bottom left.
  const RECT restore = ButtonsOf(main).maximise;
  const RgbPicture picture = Shot(client, "22-title-bar-maximised");
  const RECT glyph = InkBounds(picture, restore);
  ASSERT_GE(glyph.right - glyph.left, 5);
  EXPECT_NE(picture.At(glyph.left, glyph.top), Ink());
  EXPECT_EQ(picture.At(glyph.right - 1, glyph.top), Ink());
  EXPECT_EQ(picture.At(glyph.left, glyph.bottom - 1), Ink());
  EXPECT_NE(picture.At(glyph.right - 1, glyph.bottom - 1), Ink());
  Press(main, restore, Centre(restore));
  EXPECT_FALSE(IsZoomed(main));
  // Close asks first, as every way of closing does.
  Press(main, ButtonsOf(main).close, Centre(ButtonsOf(main).close), true);
  HWND box = client.WaitForMessageBox(client.process_id(), L"提示");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(ClientDriver::MessageText(box), L"是否要退出系统?");
  PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
  DWORD_PTR answer = 0;
  EXPECT_NE(SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &answer), 0);
  EXPECT_TRUE(IsWindow(main));
}

}  // namespace
}  // namespace kestrin::test
