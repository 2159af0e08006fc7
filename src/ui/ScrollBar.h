// A scroll bar drawn in the skin, inside its owner's client area: cheaper to
// redraw than the system's, and dark like the grids.
#pragma once

#include <windows.h>

namespace kestrin::ui {

class ScrollBar {
 public:
  enum class Part { kNone, kLineBack, kLineForward, kPageBack, kPageForward, kThumb };

  explicit ScrollBar(bool vertical) : vertical_(vertical) {}
  void SetRect(const RECT& rect) { rect_ = rect; }
  const RECT& Rect() const { return rect_; }
  // Items in all, items in view, the first item in view.
  void SetRange(int count, int page, int position);
  int MaxPosition() const;

  void Draw(HDC dc) const;
  Part HitTest(POINT p) const;
  // Thumb dragging: the position for a pointer moved from where the drag began.
  void BeginDrag(POINT p);
  int DragTo(POINT p) const;

 private:
  RECT ThumbRect() const;
  int Length() const;  // the track between the arrows, in pixels
  int ArrowSize() const;
  // The two arrows, filled with one colour.
  void DrawArrows(HDC dc, COLORREF colour) const;

  bool vertical_;
  RECT rect_{};
  int count_ = 0, page_ = 1, position_ = 0;
  int drag_from_ = 0, drag_position_ = 0;
};

}  // namespace kestrin::ui
