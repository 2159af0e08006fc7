// How the client's grids look: the analysis tables (black, silver "MS Sans
// Serif", identity cells light yellow, rises red bold, falls green
// underlined) and the plain result grids of the picking page.
#pragma once

#include <windows.h>

#include "models/NameDirectory.h"
#include "ui/GridView.h"

namespace kestrin {

namespace colours {
inline constexpr COLORREF kTableBack = RGB(0, 0, 0);
inline constexpr COLORREF kTableText = RGB(192, 192, 192);
inline constexpr COLORREF kIdentity = RGB(255, 255, 128);
inline constexpr COLORREF kRed = RGB(255, 0, 0);
inline constexpr COLORREF kGreen = RGB(0, 255, 64);
inline constexpr COLORREF kMoneyGreen = RGB(192, 220, 192);
}  // namespace colours

// The analysis tables' look.
ui::GridStyle AnalysisGridStyle();
// The skin's plain grid (the picking results).
ui::GridStyle PlainGridStyle();

// A published grid's handlers for its window: the page's select and double
// click, and each cell painted by the page's paint rule (which may rewrite a
// value cell that is not a number to "0.00" as it is painted).
ui::GridView::Events GridEventsOf(GridBinding& binding);

}  // namespace kestrin
