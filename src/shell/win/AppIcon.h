// The client's icon (drawn, not stored) and the signal that measurements of
// the start time wait for.
#pragma once

#include <windows.h>

namespace kestrin {

// Gives the window the client's icon.
void SetAppIcon(HWND window);
// When KESTRIN_FIRST_PAINT_EVENT names an event, paints the window and all its
// children now, then sets that event.
void SignalFirstPaintWhenAsked(HWND window);

}  // namespace kestrin
