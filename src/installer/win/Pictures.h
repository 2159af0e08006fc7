// The installer's pictures, drawn: the product banner (400 x 120), the side
// column of the welcome, toolbar and finish pages, the header picture of
// the other pages (120 x 58) and the toolbar offer's picture (300 x 65).
#pragma once

#include <windows.h>

namespace kestrin::installer {

void PaintBanner(HDC dc, const RECT& area);
void PaintSideColumn(HDC dc, const RECT& area);
void PaintHeaderPicture(HDC dc, const RECT& area);
void PaintToolbarPicture(HDC dc, const RECT& area);

}  // namespace kestrin::installer
