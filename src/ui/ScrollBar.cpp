/*
 * Keeps a scroll position and maps it to pixels and back; it has no window, so the owner passes in
 * the device context and mouse points. SetRange stores the numbers, ThumbRect derives the thumb
 * from them, and Draw, HitTest and DragTo share that rectangle, so what is seen and what is hit
 * agree. A dragged position takes effect once the owner hands it to SetRange.
 */
#include "ui/ScrollBar.h"

#include <algorithm>

#include "ui/Gdi.h"
#include "ui/Theme.h"

namespace kestrin::ui {

void ScrollBar::SetRange(int count, int page, int position) {
  count_ = std::max(0, count);
  page_ = std::max(1, page);
  // Comes last because MaxPosition reads the two values above. When the count shrinks, a position
  // past the new end is pulled back to it.
  position_ = std::clamp(position, 0, MaxPosition());
}

int ScrollBar::MaxPosition() const {
  return std::max(0, count_ - page_);
}

int ScrollBar::ArrowSize() const {
  return vertical_ ? rect_.right - rect_.left : rect_.bottom - rect_.top;
}

int ScrollBar::Length() const {
  const int total = vertical_ ? rect_.bottom - rect_.top : rect_.right - rect_.left;
  return std::max(0, total - 2 * ArrowSize());
}

// Take a vertical bar 16 wide and 232 high with 100 items, 20 in view, at position 40. The track
// is 200, the thumb 200 * 20 / 100 = 40, its travel 160 and its offset 160 * 40 / 80 = 80, so it
// spans 96 to 136 from the top. An empty rectangle means nothing to scroll or no room.
RECT ScrollBar::ThumbRect() const {
  const int length = Length();
  if (count_ <= page_ || length <= 0) return {0, 0, 0, 0};
  // The arrow size is the lower limit, so the thumb can still be grabbed in a very long list.
  const int size =
      std::max(ArrowSize(), static_cast<int>(static_cast<long long>(length) * page_ / count_));
  const int travel = length - size;
  const int offset =
      static_cast<int>(static_cast<long long>(travel) * position_ / std::max(1, MaxPosition()));
  const int start = ArrowSize() + offset;
  if (vertical_)
    return {rect_.left + 2, rect_.top + start, rect_.right - 2, rect_.top + start + size};
  return {rect_.left + start, rect_.top + 2, rect_.left + start + size, rect_.bottom - 2};
}

void ScrollBar::DrawArrows(HDC dc, COLORREF colour) const {
  // The owners first: their selections end before they delete the objects.
  const Brush brush(colour);
  const Pen pen(PS_SOLID, 1, colour);
  const Selected select_brush(dc, brush);
  const Selected select_pen(dc, pen);
  const int a = ArrowSize();
  // The margin around each triangle: 5 pixels in a 16-pixel arrow square.
  const int m = a / 3;
  if (vertical_) {
    const int cx = (rect_.left + rect_.right) / 2;
    POINT up[3] = {{cx, rect_.top + m},
                   {rect_.left + m, rect_.top + a - m},
                   {rect_.right - m, rect_.top + a - m}};
    POINT down[3] = {{cx, rect_.bottom - m},
                     {rect_.left + m, rect_.bottom - a + m},
                     {rect_.right - m, rect_.bottom - a + m}};
    Polygon(dc, up, 3);
    Polygon(dc, down, 3);
  } else {
    const int cy = (rect_.top + rect_.bottom) / 2;
    POINT left[3] = {{rect_.left + m, cy},
                     {rect_.left + a - m, rect_.top + m},
                     {rect_.left + a - m, rect_.bottom - m}};
    POINT right[3] = {{rect_.right - m, cy},
                      {rect_.right - a + m, rect_.top + m},
                      {rect_.right - a + m, rect_.bottom - m}};
    Polygon(dc, left, 3);
    Polygon(dc, right, 3);
  }
}

void ScrollBar::Draw(HDC dc) const {
  if (rect_.right <= rect_.left || rect_.bottom <= rect_.top) return;
  FillRectColour(dc, rect_, theme::kListBack);
  DrawArrows(dc, count_ > page_ ? theme::kTextDim : theme::kPanelLight);
  const RECT thumb = ThumbRect();
  if (thumb.right > thumb.left) {
    FillRectColour(dc, thumb, theme::kPanelLight);
    FrameRectColour(dc, thumb, theme::kBorder);
  }
}

ScrollBar::Part ScrollBar::HitTest(POINT p) const {
  if (!PtInRect(&rect_, p)) return Part::kNone;
  const int along = vertical_ ? p.y - rect_.top : p.x - rect_.left;
  const int total = vertical_ ? rect_.bottom - rect_.top : rect_.right - rect_.left;
  // With the arrows ruled out first, what remains is track before, on or after the thumb.
  if (along < ArrowSize()) return Part::kLineBack;
  if (along >= total - ArrowSize()) return Part::kLineForward;
  const RECT thumb = ThumbRect();
  const int start = vertical_ ? thumb.top - rect_.top : thumb.left - rect_.left;
  const int end = vertical_ ? thumb.bottom - rect_.top : thumb.right - rect_.left;
  if (along < start) return Part::kPageBack;
  if (along >= end) return Part::kPageForward;
  return Part::kThumb;
}

void ScrollBar::BeginDrag(POINT p) {
  drag_from_ = vertical_ ? p.y : p.x;
  drag_position_ = position_;
}

// Works from the position at BeginDrag, not from the last move, so rounding does not add up and
// returning to the start restores it. With a travel of 160 and a MaxPosition of 80, 30 pixels move
// 15 items.
int ScrollBar::DragTo(POINT p) const {
  const RECT thumb = ThumbRect();
  const int size = vertical_ ? thumb.bottom - thumb.top : thumb.right - thumb.left;
  const int travel = std::max(1, Length() - size);
  const int moved = (vertical_ ? p.y : p.x) - drag_from_;
  return std::clamp(
      drag_position_ + static_cast<int>(static_cast<long long>(moved) * MaxPosition() / travel), 0,
      MaxPosition());
}

}  // namespace kestrin::ui
