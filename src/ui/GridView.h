// A string grid that renders a grid model: fixed rows and columns that do
// not scroll, 18-pixel rows, the model's column widths (user-resizable,
// hidden at -1), the current cell, whole-row selection, smooth scrolling
// that paints only what comes into view, and cells painted by the page's
// paint rule. Selection and double clicks go to the page's handlers.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "shell/PageDirectory.h"
#include "ui/Gdi.h"
#include "ui/ScrollBar.h"
#include "ui/Window.h"

namespace kestrin::ui {

class GridView : public Window {
 public:
  enum class Look {
    kAnalysis,  // black, silver "MS Sans Serif" 11 px, no grid lines
    kSkinned,   // the skin's plain grid (picking results)
  };

  // `binding` must outlive the view.
  void Create(HWND parent, GridBinding* binding, Look look);
  void Sync() override;

  // Test hooks: where a cell is on screen (client coordinates), and whether
  // it is visible.
  bool CellRect(int col, int row, RECT* rect) const;
  int TopRow() const { return top_row_; }
  // Paints everything now (for measurements).
  void PaintNow();

 protected:
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  StringGrid& Model() const { return *binding_->grid; }
  // The client area less the scroll bars: where the cells go.
  RECT CellArea() const;
  int BarSize() const { return Scale(14); }
  int RowHeight() const;
  int ColWidthPx(int col) const;
  int FixedWidth() const;
  int FixedHeight() const;
  int VisibleRows() const;  // scrollable rows that fit, at least 1
  void Paint(HDC dc, const RECT& area);
  void DrawCell(HDC dc, int col, int row, const RECT& rect);
  void DrawTexts(HDC dc);
  bool HitCell(int x, int y, int* col, int* row) const;
  int BorderAt(int x, int y) const;  // the column whose right border is at x, in a fixed row
  void SelectCell(int col, int row);
  void EnsureVisible(int row);
  void ScrollRows(int top);
  void ScrollCols(int left);
  void UpdateScrollBars();
  void BarAction(ScrollBar& bar, ScrollBar::Part part);
  void MakeFonts();

  // Widths of characters in a font, measured once.
  struct FontMetrics {
    int height = 0;
    int ascii[128] = {};
    std::unordered_map<wchar_t, int> other;
    int Width(HDC dc, wchar_t c);
  };
  FontMetrics& MetricsOf(HDC dc, HFONT font);

  // A cell's text waiting to be drawn: texts go after the backgrounds,
  // grouped by font and colour, so that the DC changes font a few times a
  // paint, not once a cell.
  struct PendingText {
    HFONT font;
    COLORREF colour;
    RECT rect;
    bool left_aligned;
    std::wstring text;
  };

  GridBinding* binding_ = nullptr;
  Look look_ = Look::kAnalysis;
  int top_row_ = 0;   // first scrollable row shown
  int left_col_ = 0;  // first scrollable column shown
  int synced_row_ = -1, synced_col_ = -1;
  int resizing_col_ = -1, resize_from_x_ = 0, resize_from_width_ = 0;
  int font_dpi_ = 0;
  Font normal_, bold_, underline_;
  BackBuffer buffer_;
  ScrollBar vbar_{true}, hbar_{false};
  ScrollBar* dragging_ = nullptr;   // a thumb being dragged
  ScrollBar* repeating_ = nullptr;  // an arrow or a page held down
  ScrollBar::Part repeat_part_ = ScrollBar::Part::kNone;
  COLORREF area_back_ = 0;
  std::wstring text_;
  std::vector<PendingText> texts_;
  std::unordered_map<HFONT, FontMetrics> metrics_;
};

}  // namespace kestrin::ui
