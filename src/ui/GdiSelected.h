// An object selected into a DC for a scope: the DC's previous object of that
// kind is selected again when the selection ends. It takes an owner
// (GdiObjects.h) or a stock object, never a bare handle, and no owner made
// for the statement alone: with the owner declared before it, a selection
// always ends before its object is deleted.
#pragma once

#include <windows.h>

#include "ui/GdiObjects.h"

namespace kestrin::ui {

// The system's own objects, which are never deleted.
enum class Stock : int {
  kNullPen = NULL_PEN,
  kNullBrush = NULL_BRUSH,
  kWhiteBrush = WHITE_BRUSH,
  kBlackBrush = BLACK_BRUSH,
};

class Selected {
 public:
  Selected(HDC dc, const Pen& pen);
  Selected(HDC dc, const Brush& brush);
  Selected(HDC dc, const OwnedFont& font);
  Selected(HDC dc, Font font);
  // Into a memory DC.
  Selected(HDC dc, const Bitmap& bitmap);
  Selected(HDC dc, Stock object);
  Selected(HDC, const Pen&&) = delete;
  Selected(HDC, const Brush&&) = delete;
  Selected(HDC, const OwnedFont&&) = delete;
  Selected(HDC, const Bitmap&&) = delete;
  ~Selected();
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;

 private:
  Selected(HDC dc, HGDIOBJ object);

  HDC dc_;
  HGDIOBJ old_;  // null when nothing was selected
};

}  // namespace kestrin::ui
