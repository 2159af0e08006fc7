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
}  // namespace

void GridView::Create(HWND parent, GridBinding* binding, Look look) {
  binding_ = binding;
  look_ = look;
  Window::Create(parent,
                 WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | WS_CLIPSIBLINGS);
  MakeFonts();
  Sync();
}

void GridView::MakeFonts() {
  font_dpi_ = Dpi();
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

int GridView::VisibleRows() const {
  const RECT client = ClientRect();
  return std::max(1, static_cast<int>(client.bottom - FixedHeight()) / RowHeight());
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
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  info.nMin = 0;
  info.nMax = std::max(0, grid.RowCount() - grid.FixedRows() - 1);
  info.nPage = static_cast<UINT>(VisibleRows());
  info.nPos = top_row_ - grid.FixedRows();
  SetScrollInfo(hwnd_, SB_VERT, &info, TRUE);
  info.nMax = std::max(0, grid.ColCount() - grid.FixedCols() - 1);
  // Columns that fit from the current left column.
  const RECT client = ClientRect();
  int fit = 0;
  for (int c = left_col_, x = FixedWidth(); c < grid.ColCount() && x < client.right; ++c, ++fit) {
    x += ColWidthPx(c);
  }
  info.nPage = static_cast<UINT>(std::max(1, fit));
  info.nPos = left_col_ - grid.FixedCols();
  SetScrollInfo(hwnd_, SB_HORZ, &info, TRUE);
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
  const RECT client = ClientRect();
  return rect->left < client.right && rect->top < client.bottom;
}

void GridView::DrawCell(HDC dc, int col, int row, const RECT& rect) {
  StringGrid& grid = Model();
  const bool fixed = grid.IsFixedCell(col, row);
  const bool selected = !fixed && row == grid.Row() && (col == grid.Col() || grid.row_select);
  CellLook look = CellLook::kOrdinary;
  if (binding_->paint) look = PaintAnalysisCell(grid, *binding_->paint, col, row);
  const std::wstring text = GbkToWide(grid.Cell(col, row));

  COLORREF back, fore;
  if (look_ == Look::kAnalysis) {
    back = selected ? theme::kSelection : theme::kGridBack;
    fore = theme::kGridText;
  } else {
    back = selected ? theme::kSelection : (fixed ? theme::kListFixed : theme::kListBack);
    fore = fixed ? theme::kText : theme::kGridText;
  }
  FillRectColour(dc, rect, back);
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
  if (text.empty()) return;
  Selected select_font(dc, font);
  RECT inner = rect;
  UINT flags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
  if (look == CellLook::kOrdinary) {
    inner.left += Scale(2);
    flags |= DT_LEFT;
  } else {
    flags |= DT_CENTER;
  }
  DrawTextIn(dc, text, inner, fore, flags);
}

void GridView::Paint(HDC dc, const RECT& area) {
  const StringGrid& grid = Model();
  const RECT client = ClientRect();
  FillRectColour(dc, area, look_ == Look::kAnalysis ? theme::kGridBack : theme::kListBack);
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
  for (int r = top_row_; r < grid.RowCount() && y < client.bottom; ++r, y += row_height) {
    paint_row(r, y);
  }
}

void GridView::PaintNow() {
  InvalidateRect(hwnd_, nullptr, FALSE);
  UpdateWindow(hwnd_);
}

bool GridView::HitCell(int x, int y, int* col, int* row) const {
  const StringGrid& grid = Model();
  const int row_height = RowHeight();
  if (y < FixedHeight()) {
    *row = y / row_height;
  } else {
    *row = top_row_ + (y - FixedHeight()) / row_height;
  }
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
  const RECT client = ClientRect();
  RECT area = {0, FixedHeight(), client.right, client.bottom};
  const int dy = (top_row_ - top) * RowHeight();
  top_row_ = top;
  if (std::abs(dy) < area.bottom - area.top) {
    // Move what stays in view; only the strip that comes into view is painted.
    ScrollWindowEx(hwnd_, 0, dy, &area, &area, nullptr, nullptr, SW_INVALIDATE);
  } else {
    InvalidateRect(hwnd_, &area, FALSE);
  }
  SetScrollPos(hwnd_, SB_VERT, top_row_ - grid.FixedRows(), TRUE);
}

void GridView::ScrollCols(int left) {
  const StringGrid& grid = Model();
  left = std::clamp(left, grid.FixedCols(), std::max(grid.FixedCols(), grid.ColCount() - 1));
  if (left == left_col_) return;
  left_col_ = left;
  const RECT client = ClientRect();
  RECT area = {FixedWidth(), 0, client.right, client.bottom};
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
      if (resizing_col_ >= 0) {
        const int width =
            std::max(Scale(4), resize_from_width_ + GET_X_LPARAM(lparam) - resize_from_x_);
        Model().SetColWidth(resizing_col_, MulDiv(width, 96, Dpi()));
        UpdateScrollBars();
        Invalidate();
      }
      return 0;
    case WM_LBUTTONUP:
      if (resizing_col_ >= 0) {
        resizing_col_ = -1;
        ReleaseCapture();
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
      SCROLLINFO info{};
      info.cbSize = sizeof info;
      info.fMask = SIF_ALL;
      GetScrollInfo(hwnd_, SB_VERT, &info);
      const int fixed = Model().FixedRows();
      int top = top_row_;
      switch (LOWORD(wparam)) {
        case SB_LINEUP:
          top -= 1;
          break;
        case SB_LINEDOWN:
          top += 1;
          break;
        case SB_PAGEUP:
          top -= VisibleRows();
          break;
        case SB_PAGEDOWN:
          top += VisibleRows();
          break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
          top = fixed + info.nTrackPos;
          break;
        case SB_TOP:
          top = fixed;
          break;
        case SB_BOTTOM:
          top = Model().RowCount();
          break;
        default:
          break;
      }
      ScrollRows(top);
      return 0;
    }
    case WM_HSCROLL: {
      SCROLLINFO info{};
      info.cbSize = sizeof info;
      info.fMask = SIF_ALL;
      GetScrollInfo(hwnd_, SB_HORZ, &info);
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
          left = Model().FixedCols() + info.nTrackPos;
          break;
        default:
          break;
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
