#include "ui/GridView.h"

#include <windowsx.h>

#include <algorithm>

#include "platform/Gbk.h"
#include "ui/Theme.h"

namespace kestrin::ui {

namespace {
constexpr int kRowHeight = 18;
constexpr int kFontPixels = 11;
constexpr int kResizeSlop = 3;
constexpr UINT_PTR kRepeatTimer = 1;
}  // namespace

void GridView::Create(HWND parent, GridBinding* binding, Look look) {
  binding_ = binding;
  look_ = look;
  Window::Create(parent, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS);
  MakeFonts();
  Sync();
}

void GridView::MakeFonts() {
  font_dpi_ = Dpi();
  metrics_.clear();
  const int pixels = Scale(look_ == Look::kAnalysis ? kFontPixels : 12);
  const wchar_t* face = look_ == Look::kAnalysis ? L"MS Sans Serif" : L"Tahoma";
  normal_ = Font(face, pixels);
  bold_ = Font(face, pixels, true);
  underline_ = Font(face, pixels, false, true);
}

int GridView::RowHeight() const {
  return Scale(kRowHeight);
}

int GridView::ColWidthPx(int col) const {
  const int width = Model().ColWidth(col);
  return width < 0 ? 0 : Scale(width);
}

int GridView::FixedWidth() const {
  int width = 0;
  for (int c = 0; c < Model().FixedCols(); ++c) width += ColWidthPx(c);
  return width;
}

int GridView::FixedHeight() const {
  return Model().FixedRows() * RowHeight();
}

RECT GridView::CellArea() const {
  RECT area = ClientRect();
  area.right = std::max(area.left, area.right - BarSize());
  area.bottom = std::max(area.top, area.bottom - BarSize());
  return area;
}

int GridView::VisibleRows() const {
  const RECT area = CellArea();
  return std::max(1, static_cast<int>(area.bottom - FixedHeight()) / RowHeight());
}

void GridView::Sync() {
  if (!binding_ || !hwnd_) return;
  if (font_dpi_ != Dpi()) MakeFonts();
  const StringGrid& grid = Model();
  const int scrollable = grid.RowCount() - grid.FixedRows();
  top_row_ = std::clamp(top_row_, grid.FixedRows(),
                        std::max(grid.FixedRows(), grid.FixedRows() + scrollable - VisibleRows()));
  left_col_ =
      std::clamp(left_col_, grid.FixedCols(), std::max(grid.FixedCols(), grid.ColCount() - 1));
  if (grid.Row() != synced_row_ || grid.Col() != synced_col_) {
    synced_row_ = grid.Row();
    synced_col_ = grid.Col();
    EnsureVisible(synced_row_);
  }
  UpdateScrollBars();
  Invalidate();
}

void GridView::UpdateScrollBars() {
  const StringGrid& grid = Model();
  const RECT client = ClientRect();
  const RECT area = CellArea();
  vbar_.SetRect({area.right, 0, client.right, area.bottom});
  hbar_.SetRect({0, area.bottom, area.right, client.bottom});
  vbar_.SetRange(grid.RowCount() - grid.FixedRows(), VisibleRows(), top_row_ - grid.FixedRows());
  // Columns that fit from the current left column.
  int fit = 0;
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
  const int page = vertical ? VisibleRows() : 1;
  int step = 0;
  if (part == ScrollBar::Part::kLineBack) step = -1;
  if (part == ScrollBar::Part::kLineForward) step = 1;
  if (part == ScrollBar::Part::kPageBack) step = -page;
  if (part == ScrollBar::Part::kPageForward) step = page;
  if (step == 0) return;
  if (vertical) {
    ScrollRows(top_row_ + step);
  } else {
    ScrollCols(left_col_ + step);
  }
}

bool GridView::CellRect(int col, int row, RECT* rect) const {
  const StringGrid& grid = Model();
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
  StringGrid& grid = Model();
  const bool fixed = grid.IsFixedCell(col, row);
  const bool selected = !fixed && row == grid.Row() && (col == grid.Col() || grid.row_select);
  CellLook look = CellLook::kOrdinary;
  if (binding_->paint) look = PaintAnalysisCell(grid, *binding_->paint, col, row);

  COLORREF back, fore;
  if (look_ == Look::kAnalysis) {
    back = selected ? theme::kSelection : theme::kGridBack;
    fore = theme::kGridText;
  } else {
    back = selected ? theme::kSelection : (fixed ? theme::kListFixed : theme::kListBack);
    fore = fixed ? theme::kText : theme::kGridText;
  }
  // The area was filled with the table's background; only other cells fill.
  if (back != area_back_) FillRectColour(dc, rect, back);
  HFONT font = normal_.get();
  switch (look) {
    case CellLook::kIdentity:
      fore = theme::kIdentity;
      break;
    case CellLook::kRed:
      fore = theme::kRed;
      font = bold_.get();
      break;
    case CellLook::kGreen:
      fore = theme::kGreen;
      font = underline_.get();
      break;
    default:
      break;
  }
  if (look_ == Look::kSkinned) {
    RECT line = {rect.left, rect.bottom - 1, rect.right, rect.bottom};
    FillRectColour(dc, line, theme::kListLine);
    line = {rect.right - 1, rect.top, rect.right, rect.bottom};
    FillRectColour(dc, line, theme::kListLine);
  }
  const std::string& cell = grid.Cell(col, row);
  if (cell.empty()) return;
  GbkToWideInto(cell, text_);
  texts_.push_back({font, fore, rect, look == CellLook::kOrdinary, text_});
}

int GridView::FontMetrics::Width(HDC dc, wchar_t c) {
  if (c < 128) return ascii[c];
  const auto it = other.find(c);
  if (it != other.end()) return it->second;
  SIZE size{};
  GetTextExtentPoint32W(dc, &c, 1, &size);
  other.emplace(c, static_cast<int>(size.cx));
  return static_cast<int>(size.cx);
}

GridView::FontMetrics& GridView::MetricsOf(HDC dc, HFONT font) {
  FontMetrics& metrics = metrics_[font];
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
  std::stable_sort(texts_.begin(), texts_.end(), [](const PendingText& a, const PendingText& b) {
    return a.font != b.font ? a.font < b.font : a.colour < b.colour;
  });
  HFONT font = nullptr;
  COLORREF colour = CLR_INVALID;
  for (const PendingText& t : texts_) {
    if (t.font != font) {
      SelectObject(dc, t.font);
      font = t.font;
    }
    if (t.colour != colour) {
      SetTextColor(dc, t.colour);
      colour = t.colour;
    }
    // Placed from cached character widths: no measuring call per cell.
    FontMetrics& metrics = MetricsOf(dc, font);
    int width = 0;
    for (wchar_t c : t.text) width += metrics.Width(dc, c);
    const RECT& r = t.rect;
    const int x = t.left_aligned ? r.left + Scale(2) : r.left + (r.right - r.left - width) / 2;
    const int y = r.top + (r.bottom - r.top - metrics.height) / 2;
    ExtTextOutW(dc, x, y, ETO_CLIPPED, &r, t.text.c_str(), static_cast<UINT>(t.text.size()),
                nullptr);
  }
  texts_.clear();
}

void GridView::Paint(HDC dc, const RECT& dirty) {
  const StringGrid& grid = Model();
  const RECT cells = CellArea();
  RECT area;
  if (!IntersectRect(&area, &dirty, &cells)) area = {0, 0, 0, 0};
  area_back_ = look_ == Look::kAnalysis ? theme::kGridBack : theme::kListBack;
  FillRectColour(dc, area, area_back_);
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, cells.left, cells.top, cells.right, cells.bottom);
  SelectObject(dc, normal_.get());
  SetBkMode(dc, TRANSPARENT);
  texts_.clear();
  const int row_height = RowHeight();
  // Rows on screen: the fixed ones, then the scrollable ones from top_row_.
  auto paint_row = [&](int row, int y) {
    if (y + row_height <= area.top || y >= area.bottom) return;
    int x = 0;
    auto paint_col = [&](int col) {
      const int width = ColWidthPx(col);
      if (width > 0 && x + width > area.left && x < area.right) {
        DrawCell(dc, col, row, RECT{x, y, x + width, y + row_height});
      }
      x += width;
    };
    for (int c = 0; c < grid.FixedCols(); ++c) paint_col(c);
    for (int c = left_col_; c < grid.ColCount() && x < area.right; ++c) paint_col(c);
  };
  for (int r = 0; r < grid.FixedRows(); ++r) paint_row(r, r * row_height);
  int y = FixedHeight();
  for (int r = top_row_; r < grid.RowCount() && y < cells.bottom; ++r, y += row_height) {
    paint_row(r, y);
  }
  DrawTexts(dc);
  RestoreDC(dc, saved);
  vbar_.Draw(dc);
  hbar_.Draw(dc);
  const RECT whole = ClientRect();
  FillRectColour(dc, RECT{cells.right, cells.bottom, whole.right, whole.bottom}, theme::kListBack);
}

void GridView::PaintNow() {
  InvalidateRect(hwnd_, nullptr, FALSE);
  UpdateWindow(hwnd_);
}

bool GridView::HitCell(int x, int y, int* col, int* row) const {
  const StringGrid& grid = Model();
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

int GridView::BorderAt(int x, int y) const {
  const StringGrid& grid = Model();
  if (y >= FixedHeight() || grid.FixedRows() == 0) return -1;
  int right = 0;
  for (int c = 0; c < grid.FixedCols(); ++c) {
    right += ColWidthPx(c);
    if (std::abs(x - right) <= kResizeSlop && ColWidthPx(c) > 0) return c;
  }
  for (int c = left_col_; c < grid.ColCount(); ++c) {
    right += ColWidthPx(c);
    if (std::abs(x - right) <= kResizeSlop && ColWidthPx(c) > 0) return c;
  }
  return -1;
}

void GridView::SelectCell(int col, int row) {
  StringGrid& grid = Model();
  if (!grid.Contains(col, row) || grid.IsFixedCell(col, row)) return;
  RunHandler([&] {
    if (binding_->select) binding_->select(col, row);
    grid.SetCol(col);
    grid.SetRow(row);
  });
}

void GridView::EnsureVisible(int row) {
  const StringGrid& grid = Model();
  if (row < grid.FixedRows()) return;
  if (row < top_row_) {
    ScrollRows(row);
  } else if (row >= top_row_ + VisibleRows()) {
    ScrollRows(row - VisibleRows() + 1);
  }
}

void GridView::ScrollRows(int top) {
  const StringGrid& grid = Model();
  const int last_top = std::max(grid.FixedRows(), grid.RowCount() - VisibleRows());
  top = std::clamp(top, grid.FixedRows(), last_top);
  if (top == top_row_) return;
  const RECT cells = CellArea();
  RECT area = {0, FixedHeight(), cells.right, cells.bottom};
  const int dy = (top_row_ - top) * RowHeight();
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
  const StringGrid& grid = Model();
  left = std::clamp(left, grid.FixedCols(), std::max(grid.FixedCols(), grid.ColCount() - 1));
  if (left == left_col_) return;
  left_col_ = left;
  const RECT cells = CellArea();
  RECT area = {FixedWidth(), 0, cells.right, cells.bottom};
  InvalidateRect(hwnd_, &area, FALSE);
  UpdateScrollBars();
}

LRESULT GridView::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC screen = BeginPaint(hwnd_, &ps);
      const RECT client = ClientRect();
      HDC dc = buffer_.Prepare(screen, client.right, client.bottom);
      Paint(dc, ps.rcPaint);
      BitBlt(screen, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
             ps.rcPaint.bottom - ps.rcPaint.top, dc, ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
      EndPaint(hwnd_, &ps);
      return 0;
    }
    case WM_SIZE:
      Sync();
      return 0;
    case WM_DPICHANGED_AFTERPARENT:
      MakeFonts();
      Sync();
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETCURSOR: {
      POINT p;
      GetCursorPos(&p);
      ScreenToClient(hwnd_, &p);
      if (LOWORD(lparam) == HTCLIENT && (resizing_col_ >= 0 || BorderAt(p.x, p.y) >= 0)) {
        SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
        return TRUE;
      }
      break;
    }
    case WM_LBUTTONDOWN: {
      SetFocus(hwnd_);
      const int x = GET_X_LPARAM(lparam), y = GET_Y_LPARAM(lparam);
      for (ScrollBar* bar : {&vbar_, &hbar_}) {
        const ScrollBar::Part part = bar->HitTest({x, y});
        if (part == ScrollBar::Part::kNone) continue;
        SetCapture(hwnd_);
        if (part == ScrollBar::Part::kThumb) {
          dragging_ = bar;
          bar->BeginDrag({x, y});
        } else {
          repeating_ = bar;
          repeat_part_ = part;
          BarAction(*bar, part);
          SetTimer(hwnd_, kRepeatTimer, 300, nullptr);
        }
        return 0;
      }
      const int border = BorderAt(x, y);
      if (border >= 0) {
        resizing_col_ = border;
        resize_from_x_ = x;
        resize_from_width_ = ColWidthPx(border);
        SetCapture(hwnd_);
        return 0;
      }
      int col, row;
      if (HitCell(x, y, &col, &row)) SelectCell(col, row);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (dragging_) {
        const int position = dragging_->DragTo({GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
        if (dragging_ == &vbar_) {
          ScrollRows(Model().FixedRows() + position);
        } else {
          ScrollCols(Model().FixedCols() + position);
        }
      } else if (resizing_col_ >= 0) {
        const int width =
            std::max(Scale(4), resize_from_width_ + GET_X_LPARAM(lparam) - resize_from_x_);
        Model().SetColWidth(resizing_col_, MulDiv(width, 96, Dpi()));
        UpdateScrollBars();
        Invalidate();
      }
      return 0;
    case WM_LBUTTONUP:
      if (resizing_col_ >= 0 || dragging_ || repeating_) {
        resizing_col_ = -1;
        dragging_ = nullptr;
        repeating_ = nullptr;
        KillTimer(hwnd_, kRepeatTimer);
        ReleaseCapture();
      }
      return 0;
    case WM_TIMER:
      if (repeating_) {
        SetTimer(hwnd_, kRepeatTimer, 50, nullptr);
        POINT p;
        GetCursorPos(&p);
        ScreenToClient(hwnd_, &p);
        if (repeating_->HitTest(p) == repeat_part_) BarAction(*repeating_, repeat_part_);
      }
      return 0;
    case WM_LBUTTONDBLCLK:
      if (binding_->dbl_click) RunHandler(binding_->dbl_click);
      return 0;
    case WM_MOUSEWHEEL: {
      const int steps = GET_WHEEL_DELTA_WPARAM(wparam) / WHEEL_DELTA;
      ScrollRows(top_row_ - 3 * steps);
      return 0;
    }
    case WM_VSCROLL: {
      // Scrolling asked for by messages, as a system scroll bar sends them.
      const int fixed = Model().FixedRows();
      const int page = VisibleRows();
      const int code = LOWORD(wparam);
      int top = top_row_;
      if (code == SB_LINEUP) top -= 1;
      if (code == SB_LINEDOWN) top += 1;
      if (code == SB_PAGEUP) top -= page;
      if (code == SB_PAGEDOWN) top += page;
      if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) top = fixed + HIWORD(wparam);
      if (code == SB_TOP) top = fixed;
      if (code == SB_BOTTOM) top = Model().RowCount();
      ScrollRows(top);
      return 0;
    }
    case WM_HSCROLL: {
      const int code = LOWORD(wparam);
      int left = left_col_;
      if (code == SB_LINELEFT || code == SB_PAGELEFT) left -= 1;
      if (code == SB_LINERIGHT || code == SB_PAGERIGHT) left += 1;
      if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) {
        left = Model().FixedCols() + HIWORD(wparam);
      }
      ScrollCols(left);
      return 0;
    }
    case WM_KEYDOWN: {
      const StringGrid& grid = Model();
      int col = grid.Col(), row = grid.Row();
      switch (wparam) {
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
          return Default(message, wparam, lparam);
      }
      col = std::clamp(col, grid.FixedCols(), grid.ColCount() - 1);
      row = std::clamp(row, grid.FixedRows(), grid.RowCount() - 1);
      SelectCell(col, row);
      return 0;
    }
    default:
      break;
  }
  return Default(message, wparam, lparam);
}

}  // namespace kestrin::ui
