/*
 * Shows a StringGrid as a scrollable table and turns mouse, keyboard and scroll messages into
 * selection, scrolling and column resizing. Refresh takes over the table's size, current cell and
 * change count, puts the scroll position in range and asks for a repaint. Painting runs from
 * PaintBuffered to PaintCells, where DrawCell fills the cells and collects their texts, and
 * DrawTexts then draws the texts grouped by font and colour. top_row_ and left_col_ are the first
 * scrollable row and column in view, as table indexes that count the fixed ones. The table keeps
 * column widths for 96 DPI; everything measured here is in scaled pixels.
 */
#include "ui/GridView.h"

#include <windowsx.h>

#include <algorithm>
#include <optional>

#include "platform/Gbk.h"
#include "ui/Theme.h"

namespace kestrin::ui {

namespace {
constexpr int kRowHeight = 18;
constexpr int kResizeSlop = 3;
constexpr UINT_PTR kRepeatTimer = 1;
}  // namespace

void GridView::Create(HWND parent, Options options) {
  grid_ = options.grid;
  style_ = std::move(options.style);
  events_ = std::move(options.events);
  Window::Create(parent, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS);
  MakeFonts();
  // Refresh does nothing without a table and a window, so it comes after both are set.
  Refresh();
}

void GridView::MakeFonts() {
  font_dpi_ = Dpi();
  // The metrics are kept by font handle and belong to the fonts of the old DPI, so they go before
  // new fonts are taken.
  metrics_.clear();
  normal_ = FontOf(style_.face, style_.font_pixels);
  bold_ = FontOf(style_.face, style_.font_pixels, true);
  underline_ = FontOf(style_.face, style_.font_pixels, false, true);
}

Font GridView::FontFor(CellStyle::Font font) const {
  switch (font) {
    case CellStyle::Font::kBold:
      return bold_;
    case CellStyle::Font::kUnderline:
      return underline_;
    default:
      return normal_;
  }
}

int GridView::RowHeight() const {
  return Scale(kRowHeight);
}

int GridView::ColWidthPx(int col) const {
  const int width = grid_->ColWidth(col);
  // A column with a negative width takes no space; painting and BorderAt then pass over it.
  return width < 0 ? 0 : Scale(width);
}

int GridView::FixedWidth() const {
  int width = 0;
  for (int c = 0; c < grid_->FixedCols(); ++c) width += ColWidthPx(c);
  return width;
}

int GridView::FixedHeight() const {
  return grid_->FixedRows() * RowHeight();
}

// Both bars have their room at the right and bottom at all times. The max keeps the area from
// turning inside out when the window is smaller than a bar.
RECT GridView::CellArea() const {
  RECT area = ClientRect();
  area.right = std::max(area.left, area.right - BarSize());
  area.bottom = std::max(area.top, area.bottom - BarSize());
  return area;
}

int GridView::VisibleRows() const {
  const RECT area = CellArea();
  // Counts whole rows: 200 pixels with one fixed row and rows of 18 give (200 - 18) / 18 = 10. It
  // is at least 1, so that paging moves even in a very low window.
  return std::max(1, static_cast<int>(area.bottom - FixedHeight()) / RowHeight());
}

void GridView::Sync() {
  if (!grid_ || !hwnd_) return;
  // A table that has not changed since the view last showed it costs no
  // paint: after a handler only the grids it changed are drawn again.
  if (font_dpi_ == Dpi() && grid_->Changes() == synced_changes_) return;
  Refresh();
}

void GridView::Refresh() {
  if (!grid_ || !hwnd_) return;
  if (font_dpi_ != Dpi()) MakeFonts();
  const StringGrid& grid = *grid_;
  synced_changes_ = grid.Changes();
  const int scrollable = grid.RowCount() - grid.FixedRows();
  // The last rows stop at the bottom of the view. With 101 rows, 1 of them fixed, and 10 visible,
  // the highest top row is 1 + 100 - 10 = 91, which shows rows 91 to 100.
  top_row_ = std::clamp(top_row_, grid.FixedRows(),
                        std::max(grid.FixedRows(), grid.FixedRows() + scrollable - VisibleRows()));
  // Columns differ in width, so the limit is simply the last column, which may stand alone in
  // view.
  left_col_ =
      std::clamp(left_col_, grid.FixedCols(), std::max(grid.FixedCols(), grid.ColCount() - 1));
  // The view follows the current cell only when it has moved; otherwise each change of a text
  // would undo the user's scrolling.
  if (grid.Row() != synced_row_ || grid.Col() != synced_col_) {
    synced_row_ = grid.Row();
    synced_col_ = grid.Col();
    EnsureVisible(synced_row_);
  }
  UpdateScrollBars();
  Invalidate();
}

void GridView::UpdateScrollBars() {
  const StringGrid& grid = *grid_;
  const RECT client = ClientRect();
  const RECT area = CellArea();
  vbar_.SetRect({area.right, 0, client.right, area.bottom});
  hbar_.SetRect({0, area.bottom, area.right, client.bottom});
  // A bar counts scrollable rows from 0, so the fixed rows are taken off here and added again when
  // a drag returns a position.
  vbar_.SetRange(grid.RowCount() - grid.FixedRows(), VisibleRows(), top_row_ - grid.FixedRows());
  // Columns that fit from the current left column.
  int fit = 0;
  // A column counts when its left edge is in view. With 50 pixels of fixed columns, an area of 200
  // and columns of 80, the second one ends at 210 and still counts, giving 2.
  for (int c = left_col_, x = FixedWidth(); c < grid.ColCount() && x < area.right; ++c, ++fit) {
    x += ColWidthPx(c);
  }
  hbar_.SetRange(grid.ColCount() - grid.FixedCols(), std::max(1, fit),
                 left_col_ - grid.FixedCols());
  const RECT corner = {area.right, area.bottom, client.right, client.bottom};
  InvalidateRect(hwnd_, &vbar_.Rect(), FALSE);
  InvalidateRect(hwnd_, &hbar_.Rect(), FALSE);
  InvalidateRect(hwnd_, &corner, FALSE);
}

void GridView::BarAction(ScrollBar& bar, ScrollBar::Part part) {
  const bool vertical = &bar == &vbar_;
  // Sideways a page is one column, the same as a line.
  const int page = vertical ? VisibleRows() : 1;
  int step = 0;
  if (part == ScrollBar::Part::kLineBack) step = -1;
  if (part == ScrollBar::Part::kLineForward) step = 1;
  if (part == ScrollBar::Part::kPageBack) step = -page;
  if (part == ScrollBar::Part::kPageForward) step = page;
  // The thumb and empty parts leave the step at 0; dragging is handled in OnMouseMove.
  if (step == 0) return;
  if (vertical) {
    ScrollRows(top_row_ + step);
  } else {
    ScrollCols(left_col_ + step);
  }
}

// Gives a cell's place in client coordinates, and false when it is scrolled out or starts beyond
// the cell area. A cell that is partly in view counts, and its rectangle is not cut.
bool GridView::CellRect(int col, int row, RECT* rect) const {
  const StringGrid& grid = *grid_;
  if (!grid.Contains(col, row)) return false;
  int x = 0;
  if (col < grid.FixedCols()) {
    for (int c = 0; c < col; ++c) x += ColWidthPx(c);
  } else {
    if (col < left_col_) return false;
    x = FixedWidth();
    for (int c = left_col_; c < col; ++c) x += ColWidthPx(c);
  }
  int y;
  if (row < grid.FixedRows()) {
    y = row * RowHeight();
  } else {
    if (row < top_row_) return false;
    y = FixedHeight() + (row - top_row_) * RowHeight();
  }
  *rect = {x, y, x + ColWidthPx(col), y + RowHeight()};
  const RECT area = CellArea();
  return rect->left < area.right && rect->top < area.bottom;
}

void GridView::DrawCell(HDC dc, int col, int row, const RECT& rect) {
  const StringGrid& grid = *grid_;
  const bool fixed = grid.IsFixedCell(col, row);
  // With row_select the whole current row is marked, except for its fixed cells.
  const bool selected = !fixed && row == grid.Row() && (col == grid.Col() || grid.row_select);
  CellStyle look{.text = fixed ? style_.fixed_text : style_.text};
  // Runs before the text is read below, so a cell that the handler rewrites is drawn with its new
  // text in this same paint.
  if (events_.style_cell) events_.style_cell(col, row, look);

  // The area was filled with the grid's background; only other cells fill.
  const COLORREF back = selected ? style_.selection : (fixed ? style_.fixed_back : style_.back);
  if (back != style_.back) FillRectColour(dc, rect, back);
  if (style_.cell_lines) {
    // The lines take the last pixel row and column inside the cell, so neighbours do not draw a
    // double line.
    FillRectColour(dc, RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, style_.line);
    FillRectColour(dc, RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, style_.line);
  }
  const std::string_view cell = grid.Cell(col, row);
  if (cell.empty()) return;
  GbkToWideInto(cell, wide_);
  // The text waits for DrawTexts, which changes fonts and colours far less often than drawing cell
  // by cell would.
  texts_.push_back({FontFor(look.font), look.text, rect, look.centred, wide_});
}

// The width of one character, measured once and then remembered. The font of these metrics must be
// selected into dc, or a wrong width is stored for good.
int GridView::FontMetrics::Width(HDC dc, wchar_t c) {
  if (c < 128) return ascii[c];
  const auto it = other.find(c);
  if (it != other.end()) return it->second;
  SIZE size{};
  GetTextExtentPoint32W(dc, &c, 1, &size);
  other.emplace(c, static_cast<int>(size.cx));
  return static_cast<int>(size.cx);
}

// Measures the characters beyond ASCII that are not known yet in one call, each of them once.
void GridView::FontMetrics::Learn(HDC dc, const std::wstring& texts) {
  std::wstring unknown;
  for (wchar_t c : texts) {
    if (c >= 128 && !other.contains(c) && unknown.find(c) == std::wstring::npos) unknown += c;
  }
  // A single character costs one call in Width as well, so it is left to that.
  if (unknown.size() < 2) return;
  // The extents after each character, without kerning: their steps are the
  // characters' widths.
  std::vector<int> ends(unknown.size());
  SIZE size{};
  if (!GetTextExtentExPointW(dc, unknown.c_str(), static_cast<int>(unknown.size()), 0, nullptr,
                             ends.data(), &size)) {
    // Nothing is stored on failure; Width then measures the characters one by one.
    return;
  }
  for (size_t k = 0; k < unknown.size(); ++k) {
    // Ends of 12, 24 and 30 give the widths 12, 12 and 6.
    other.emplace(unknown[k], ends[k] - (k == 0 ? 0 : ends[k - 1]));
  }
}

GridView::FontMetrics& GridView::MetricsOf(HDC dc, HFONT font) {
  FontMetrics& metrics = metrics_[font];
  // A height of 0 marks a font seen for the first time.
  if (metrics.height == 0) {
    // The font is selected into dc by the caller.
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    metrics.height = tm.tmHeight;
    GetCharWidth32W(dc, 0, 127, metrics.ascii);
  }
  return metrics;
}

void GridView::DrawTexts(HDC dc) {
  // Sorted by font, then colour, so each font is selected once. The stable sort keeps the order of
  // the cells within a group.
  std::stable_sort(texts_.begin(), texts_.end(), [](const PendingText& a, const PendingText& b) {
    return a.font.get() != b.font.get() ? a.font.get() < b.font.get() : a.colour < b.colour;
  });
  HFONT font = nullptr;
  // No text has this colour, so the first one sets its own.
  COLORREF colour = CLR_INVALID;
  std::optional<Selected> selected;  // the font of the texts being drawn
  for (auto t = texts_.begin(); t != texts_.end(); ++t) {
    if (t->font.get() != font) {
      selected.reset();
      selected.emplace(dc, t->font);
      font = t->font.get();
      // The new characters of this font's centred texts, measured at once.
      std::wstring chars;
      // The sort put all texts of a font side by side, so the run ends at the first other font.
      for (auto u = t; u != texts_.end() && u->font.get() == font; ++u) {
        if (u->centred) chars += u->text;
      }
      MetricsOf(dc, font).Learn(dc, chars);
    }
    if (t->colour != colour) {
      SetTextColor(dc, t->colour);
      colour = t->colour;
    }
    // Placed from cached character widths: no measuring call per cell.
    FontMetrics& metrics = MetricsOf(dc, font);
    int width = 0;
    if (t->centred) {
      for (wchar_t c : t->text) width += metrics.Width(dc, c);
    }
    const RECT& r = t->rect;
    // A text 40 wide in a cell from 100 to 180 starts at 100 + (80 - 40) / 2 = 120. One wider than
    // its cell starts left of it and is clipped on both sides.
    const int x = t->centred ? r.left + (r.right - r.left - width) / 2 : r.left + Scale(2);
    const int y = r.top + (r.bottom - r.top - metrics.height) / 2;
    ExtTextOutW(dc, x, y, ETO_CLIPPED, &r, t->text.c_str(), static_cast<UINT>(t->text.size()),
                nullptr);
  }
  texts_.clear();
}

void GridView::PaintCells(HDC dc, const RECT& dirty) {
  const StringGrid& grid = *grid_;
  const RECT cells = CellArea();
  RECT area;
  // When the cells need no paint, the empty area makes paint_row skip every row, and just the bars
  // and corner are drawn.
  if (!IntersectRect(&area, &dirty, &cells)) area = {0, 0, 0, 0};
  FillRectColour(dc, area, style_.back);
  // Saves the clip region and background mode that are changed next.
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, cells.left, cells.top, cells.right, cells.bottom);
  SetBkMode(dc, TRANSPARENT);
  texts_.clear();
  const int row_height = RowHeight();
  // Rows on screen: the fixed ones, then the scrollable ones from top_row_.
  auto paint_row = [&](int row, int y) {
    if (y + row_height <= area.top || y >= area.bottom) return;
    int x = 0;
    auto paint_col = [&](int col) {
      const int width = ColWidthPx(col);
      // A column outside the dirty area is not drawn, but its width still moves x on for the
      // columns after it.
      if (width > 0 && x + width > area.left && x < area.right) {
        DrawCell(dc, col, row, RECT{x, y, x + width, y + row_height});
      }
      x += width;
    };
    for (int c = 0; c < grid.FixedCols(); ++c) paint_col(c);
    // x goes on from the end of the fixed columns, so scrolled-out columns leave no gap.
    for (int c = left_col_; c < grid.ColCount() && x < area.right; ++c) paint_col(c);
  };
  for (int r = 0; r < grid.FixedRows(); ++r) paint_row(r, r * row_height);
  int y = FixedHeight();
  for (int r = top_row_; r < grid.RowCount() && y < cells.bottom; ++r, y += row_height) {
    paint_row(r, y);
  }
  // Before RestoreDC, because the texts rely on the transparent background and the clip to the
  // cell area.
  DrawTexts(dc);
  RestoreDC(dc, saved);
  // The bars lie outside the cell clip, so they can be drawn only after it is lifted.
  vbar_.Draw(dc);
  hbar_.Draw(dc);
  const RECT whole = ClientRect();
  FillRectColour(dc, RECT{cells.right, cells.bottom, whole.right, whole.bottom}, theme::kListBack);
}

void GridView::PaintNow() {
  InvalidateRect(hwnd_, nullptr, FALSE);
  // Sends WM_PAINT at once instead of waiting for the message queue to run empty.
  UpdateWindow(hwnd_);
}

// Finds the cell under a client point, fixed cells included. The results mean something only when
// it returns true: they are written on the way, even for a point beyond the last row.
bool GridView::HitCell(int x, int y, int* col, int* row) const {
  const StringGrid& grid = *grid_;
  const RECT area = CellArea();
  if (x >= area.right || y >= area.bottom) return false;
  const int row_height = RowHeight();
  *row = y < FixedHeight() ? y / row_height : top_row_ + (y - FixedHeight()) / row_height;
  int left = 0;
  *col = -1;
  for (int c = 0; c < grid.FixedCols(); ++c) {
    const int w = ColWidthPx(c);
    if (x >= left && x < left + w) *col = c;
    left += w;
  }
  for (int c = left_col_; c < grid.ColCount() && *col < 0; ++c) {
    const int w = ColWidthPx(c);
    if (x >= left && x < left + w) *col = c;
    left += w;
  }
  return *col >= 0 && *row >= 0 && *row < grid.RowCount();
}

// Finds the column whose right edge is within 3 pixels of x, for the resize cursor and drag.
// Borders exist only in the fixed rows at the top; a table without such rows has none. For an edge
// at 100, x = 103 still hits and 104 does not.
int GridView::BorderAt(int x, int y) const {
  const StringGrid& grid = *grid_;
  if (y >= FixedHeight() || grid.FixedRows() == 0) return -1;
  int right = 0;
  for (int c = 0; c < grid.FixedCols(); ++c) {
    right += ColWidthPx(c);
    // A hidden column ends where the one before it does and must not be taken in its place.
    if (std::abs(x - right) <= kResizeSlop && ColWidthPx(c) > 0) return c;
  }
  for (int c = left_col_; c < grid.ColCount(); ++c) {
    right += ColWidthPx(c);
    if (std::abs(x - right) <= kResizeSlop && ColWidthPx(c) > 0) return c;
  }
  return -1;
}

void GridView::SelectCell(int col, int row) {
  StringGrid& grid = *grid_;
  if (!grid.Contains(col, row) || grid.IsFixedCell(col, row)) return;
  RunHandler([&] {
    // The handler gets the new cell while the table still holds the old one as current.
    if (events_.select) events_.select(col, row);
    grid.SetCol(col);
    grid.SetRow(row);
  });
}

// Scrolls no further than needed: a row above the view becomes the top row, one below it the last
// whole row. Row 20 with 10 visible gives top row 11. Fixed rows are in place already.
void GridView::EnsureVisible(int row) {
  if (row < grid_->FixedRows()) return;
  if (row < top_row_) {
    ScrollRows(row);
  } else if (row >= top_row_ + VisibleRows()) {
    ScrollRows(row - VisibleRows() + 1);
  }
}

void GridView::ScrollRows(int top) {
  const StringGrid& grid = *grid_;
  const int last_top = std::max(grid.FixedRows(), grid.RowCount() - VisibleRows());
  top = std::clamp(top, grid.FixedRows(), last_top);
  if (top == top_row_) return;
  const RECT cells = CellArea();
  // The fixed rows stay where they are, so they are left out of the move.
  RECT area = {0, FixedHeight(), cells.right, cells.bottom};
  // Going from top row 5 to 7 with rows of 18 gives -36: the picture moves up.
  const int dy = (top_row_ - top) * RowHeight();
  // Set before the repaint, which reads it to fill the uncovered strip.
  top_row_ = top;
  if (std::abs(dy) < area.bottom - area.top) {
    // Move what stays in view; only the strip that comes into view is painted.
    ScrollWindowEx(hwnd_, 0, dy, &area, &area, nullptr, nullptr, SW_INVALIDATE);
  } else {
    InvalidateRect(hwnd_, &area, FALSE);
  }
  vbar_.SetRange(grid.RowCount() - grid.FixedRows(), VisibleRows(), top_row_ - grid.FixedRows());
  InvalidateRect(hwnd_, &vbar_.Rect(), FALSE);
}

void GridView::ScrollCols(int left) {
  const StringGrid& grid = *grid_;
  left = std::clamp(left, grid.FixedCols(), std::max(grid.FixedCols(), grid.ColCount() - 1));
  if (left == left_col_) return;
  left_col_ = left;
  const RECT cells = CellArea();
  // Starts at y = 0, because the header cells move sideways with their columns.
  RECT area = {FixedWidth(), 0, cells.right, cells.bottom};
  InvalidateRect(hwnd_, &area, FALSE);
  // The number of columns that fit depends on the left one, so the bar's page size is worked out
  // again.
  UpdateScrollBars();
}

// Ends whichever of the three mouse actions is running; calling it with none running changes
// nothing.
void GridView::EndMouseAction() {
  resizing_col_ = -1;
  dragging_ = nullptr;
  repeating_ = nullptr;
  KillTimer(hwnd_, kRepeatTimer);
}

void GridView::Paint(HDC screen, const RECT& dirty) {
  // Painting may rewrite cells (a value cell that is not a number is shown
  // as 0.00 for good); what it changes is on screen already.
  const bool was_synced = grid_ && grid_->Changes() == synced_changes_;
  PaintBuffered(screen, dirty);
  // If the table already had changes the view had not taken over, the old count stays, so that the
  // next Sync still refreshes.
  if (was_synced) synced_changes_ = grid_->Changes();
}

void GridView::PaintBuffered(HDC screen, const RECT& dirty) {
  const RECT client = ClientRect();
  // The buffer covers the whole client area, so cells have the same coordinates in it as on the
  // screen, and just the dirty part is copied.
  if (HDC dc = buffer_.Prepare(screen, client.right, client.bottom)) {
    PaintCells(dc, dirty);
    BitBlt(screen, dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top, dc,
           dirty.left, dirty.top, SRCCOPY);
  } else {
    PaintCells(screen, dirty);  // no memory for the buffer: straight to the screen
  }
}

LRESULT GridView::OnSetCursor(WPARAM wparam, LPARAM lparam) {
  POINT p;
  GetCursorPos(&p);
  ScreenToClient(hwnd_, &p);
  // During a resize the arrows stay, even when the pointer has left the border.
  if (LOWORD(lparam) == HTCLIENT && (resizing_col_ >= 0 || BorderAt(p.x, p.y) >= 0)) {
    SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
    return TRUE;
  }
  return Default(WM_SETCURSOR, wparam, lparam);
}

// Tries the bars first, then the column borders, then the cells; the first that is hit takes the
// press.
LRESULT GridView::OnLButtonDown(int x, int y) {
  SetFocus(hwnd_);
  for (ScrollBar* bar : {&vbar_, &hbar_}) {
    const ScrollBar::Part part = bar->HitTest({x, y});
    if (part == ScrollBar::Part::kNone) continue;
    // With the capture, moves and the release arrive even when the pointer leaves the window.
    SetCapture(hwnd_);
    if (part == ScrollBar::Part::kThumb) {
      dragging_ = bar;
      bar->BeginDrag({x, y});
    } else {
      repeating_ = bar;
      repeat_part_ = part;
      BarAction(*bar, part);
      // The first step is made at once; the repeats begin after 300 ms, and OnRepeatTimer then
      // shortens the interval to 50.
      SetTimer(hwnd_, kRepeatTimer, 300, nullptr);
    }
    return 0;
  }
  const int border = BorderAt(x, y);
  if (border >= 0) {
    resizing_col_ = border;
    // Each move works out the width from this start, so rounding does not add up over the drag.
    resize_from_x_ = x;
    resize_from_width_ = ColWidthPx(border);
    SetCapture(hwnd_);
    return 0;
  }
  int col, row;
  if (HitCell(x, y, &col, &row)) SelectCell(col, row);
  return 0;
}

LRESULT GridView::OnDoubleClick(int x, int y) {
  // On a scroll bar or a column border the second press is a press like
  // the first: it scrolls, or begins a resize.
  for (const ScrollBar* bar : {&vbar_, &hbar_}) {
    if (bar->HitTest({x, y}) != ScrollBar::Part::kNone) return OnLButtonDown(x, y);
  }
  if (BorderAt(x, y) >= 0) return OnLButtonDown(x, y);
  // Only a double click on a cell is one.
  int col, row;
  // The first press of the pair has already gone through OnLButtonDown, which selects a cell that
  // is not fixed. Fixed cells run this handler too.
  if (HitCell(x, y, &col, &row) && events_.dbl_click) RunHandler(events_.dbl_click);
  return 0;
}

LRESULT GridView::OnMouseMove(int x, int y) {
  if (dragging_) {
    const int position = dragging_->DragTo({x, y});
    if (dragging_ == &vbar_) {
      // DragTo counts from the first scrollable row, the table from the first fixed one.
      ScrollRows(grid_->FixedRows() + position);
    } else {
      ScrollCols(grid_->FixedCols() + position);
    }
  } else if (resizing_col_ >= 0) {
    // A column 80 wide, pressed at x = 200 and dragged to 230, becomes 110. The lower limit keeps
    // it wide enough to be caught again.
    const int width = std::max(Scale(4), resize_from_width_ + x - resize_from_x_);
    // Stored for 96 DPI: 110 pixels at 144 DPI become 73.
    grid_->SetColWidth(resizing_col_, MulDiv(width, 96, Dpi()));
    UpdateScrollBars();
    Invalidate();
  }
  return 0;
}

LRESULT GridView::OnLButtonUp() {
  if (resizing_col_ >= 0 || dragging_ || repeating_) {
    // Cleared first: ReleaseCapture sends WM_CAPTURECHANGED, which then finds no action left to
    // end.
    EndMouseAction();
    ReleaseCapture();
  }
  return 0;
}

LRESULT GridView::OnCaptureChanged() {
  // Another window took the mouse: a drag, a resize or a held arrow ends.
  EndMouseAction();
  return 0;
}

LRESULT GridView::OnRepeatTimer() {
  if (!repeating_) return 0;
  // The same timer id replaces the first, longer interval.
  SetTimer(hwnd_, kRepeatTimer, 50, nullptr);
  POINT p;
  GetCursorPos(&p);
  ScreenToClient(hwnd_, &p);
  // While the pointer is off the pressed part the scrolling rests, but the timer runs on, so it
  // resumes when the pointer comes back.
  if (repeating_->HitTest(p) == repeat_part_) BarAction(*repeating_, repeat_part_);
  return 0;
}

LRESULT GridView::OnVScroll(WPARAM wparam) {
  // Scrolling asked for by messages, as a system scroll bar sends them.
  const int fixed = grid_->FixedRows();
  const int page = VisibleRows();
  int top = top_row_;
  switch (LOWORD(wparam)) {
    case SB_LINEUP:
      top -= 1;
      break;
    case SB_LINEDOWN:
      top += 1;
      break;
    case SB_PAGEUP:
      top -= page;
      break;
    case SB_PAGEDOWN:
      top += page;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      top = fixed + HIWORD(wparam);
      break;
    case SB_TOP:
      top = fixed;
      break;
    case SB_BOTTOM:
      // One past the last row; ScrollRows brings it back into range.
      top = grid_->RowCount();
      break;
    default:
      break;
  }
  ScrollRows(top);
  return 0;
}

LRESULT GridView::OnHScroll(WPARAM wparam) {
  int left = left_col_;
  switch (LOWORD(wparam)) {
    case SB_LINELEFT:
    case SB_PAGELEFT:
      left -= 1;
      break;
    case SB_LINERIGHT:
    case SB_PAGERIGHT:
      left += 1;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      left = grid_->FixedCols() + HIWORD(wparam);
      break;
    default:
      break;
  }
  ScrollCols(left);
  return 0;
}

// These are the keys that OnKeyDown handles, and the two lists must stay the same: OnMessage uses
// this one to decide whether the owner is asked first.
bool GridView::IsMoveKey(WPARAM key) {
  switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END:
      return true;
    default:
      return false;
  }
}

// Moves the current cell and returns true for a move key, even at the edge of the table, where
// SelectCell runs again for the same cell. The view scrolls to it at the next Refresh.
bool GridView::OnKeyDown(WPARAM key) {
  const StringGrid& grid = *grid_;
  int col = grid.Col(), row = grid.Row();
  switch (key) {
    case VK_UP:
      --row;
      break;
    case VK_DOWN:
      ++row;
      break;
    case VK_LEFT:
      --col;
      break;
    case VK_RIGHT:
      ++col;
      break;
    case VK_PRIOR:
      row -= VisibleRows();
      break;
    case VK_NEXT:
      row += VisibleRows();
      break;
    case VK_HOME:
      row = grid.FixedRows();
      break;
    case VK_END:
      row = grid.RowCount() - 1;
      break;
    default:
      return false;
  }
  col = std::clamp(col, grid.FixedCols(), grid.ColCount() - 1);
  // A page down of 10 from row 95 of 101 asks for 105 and gets 100.
  row = std::clamp(row, grid.FixedRows(), grid.RowCount() - 1);
  SelectCell(col, row);
  return true;
}

LRESULT GridView::OnContextMenu(LPARAM lparam) {
  if (!events_.context_menu) return 0;
  // Read as signed numbers, since screen coordinates are negative on a monitor left of or above
  // the main one.
  POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  int col = grid_->Col(), row = grid_->Row();
  if (at.x == -1 && at.y == -1) {
    // The menu key: the current cell, the menu at its lower left.
    RECT rect;
    // No menu opens for a current cell that is scrolled out of view.
    if (!CellRect(col, row, &rect)) return 0;
    at = {rect.left, rect.bottom};
    ClientToScreen(hwnd_, &at);
  } else {
    POINT client = at;
    ScreenToClient(hwnd_, &client);
    if (!HitCell(client.x, client.y, &col, &row)) return 0;
  }
  if (!grid_->Contains(col, row) || grid_->IsFixedCell(col, row)) return 0;
  // The handler gets the cell under the pointer, which need not be the current one: a right click
  // here does not select.
  RunHandler([&] { events_.context_menu(col, row, at, hwnd_); });
  return 0;
}

LRESULT GridView::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SIZE:
      Refresh();
      return 0;
    case WM_DPICHANGED_AFTERPARENT:
      MakeFonts();
      Refresh();
      return 0;
    case WM_GETDLGCODE:
      // Keeps dialog keyboard handling from using the arrow keys to change the focus.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETCURSOR:
      return OnSetCursor(wparam, lparam);
    case WM_LBUTTONDOWN:
      return OnLButtonDown(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
    case WM_MOUSEMOVE:
      return OnMouseMove(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
    case WM_LBUTTONUP:
      return OnLButtonUp();
    case WM_CAPTURECHANGED:
      return OnCaptureChanged();
    case WM_TIMER:
      return wparam == kRepeatTimer ? OnRepeatTimer() : 0;
    case WM_LBUTTONDBLCLK:
      return OnDoubleClick(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
    case WM_MOUSEWHEEL:
      // One notch, a delta of 120, moves three rows; a positive delta, the wheel turned forward,
      // goes up.
      ScrollRows(top_row_ - 3 * (GET_WHEEL_DELTA_WPARAM(wparam) / WHEEL_DELTA));
      return 0;
    case WM_VSCROLL:
      return OnVScroll(wparam);
    case WM_HSCROLL:
      return OnHScroll(wparam);
    case WM_KEYDOWN:
      // The grid's own moves go straight to it (one handler a key, also
      // while a key repeats); any other key, or a move with Ctrl, is the
      // owner's first.
      if (events_.key && !(IsMoveKey(wparam) && GetKeyState(VK_CONTROL) >= 0)) {
        bool taken = false;
        RunHandler([&] { taken = events_.key(wparam, hwnd_); });
        if (taken) return 0;
      }
      if (OnKeyDown(wparam)) return 0;
      break;
    case WM_RBUTTONDOWN:
      SetFocus(hwnd_);
      return 0;
    case WM_CONTEXTMENU:
      return OnContextMenu(lparam);
    default:
      break;
  }
  // WM_PAINT and WM_ERASEBKGND take this way to DrawnWindow, which calls Paint; so do keys that
  // nobody took.
  return DrawnWindow::OnMessage(message, wparam, lparam);
}

}  // namespace kestrin::ui
