/*
 * Selects an object into a DC and puts the previous one back at the end; the public constructors
 * all pass through the private one.
 */
#include "ui/GdiSelected.h"

namespace kestrin::ui {

// A null DC or object selects nothing, and the destructor then has nothing to restore.
Selected::Selected(HDC dc, HGDIOBJ object)
    : dc_(dc), old_(dc && object ? SelectObject(dc, object) : nullptr) {}

Selected::Selected(HDC dc, const Pen& pen) : Selected(dc, pen.get()) {}
Selected::Selected(HDC dc, const Brush& brush) : Selected(dc, brush.get()) {}
Selected::Selected(HDC dc, const OwnedFont& font) : Selected(dc, font.get()) {}
Selected::Selected(HDC dc, Font font) : Selected(dc, font.get()) {}
Selected::Selected(HDC dc, const Bitmap& bitmap) : Selected(dc, bitmap.get()) {}
Selected::Selected(HDC dc, Stock object) : Selected(dc, GetStockObject(static_cast<int>(object))) {}

Selected::~Selected() {
  if (old_) SelectObject(dc_, old_);
}

}  // namespace kestrin::ui
