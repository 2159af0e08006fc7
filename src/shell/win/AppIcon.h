// The client's icon (drawn, not stored) and the signal that measurements of
// the start time wait for.
#pragma once

#include <windows.h>

#include "ui/GdiObjects.h"

namespace kestrin {

// The client's icons, which a window shows only while they live.
struct AppIcons {
  ui::Icon large_icon;
  ui::Icon small_icon;
};
// Gives the window the client's icon; what it returns is kept until the
// window is gone.
[[nodiscard]] AppIcons SetAppIcon(HWND window);
// When KESTRIN_FIRST_PAINT_EVENT names an event, paints the window and all its
// children now, then sets that event.
void SignalFirstPaintWhenAsked(HWND window);

}  // namespace kestrin
