// A string grid that renders a StringGrid: fixed rows and columns that do not
// scroll, 18-pixel rows, the model's column widths (user-resizable, hidden at
// -1), the current cell, whole-row selection, and smooth scrolling that
// paints only what comes into view. The owner gives the grid its look (a
// GridStyle) and each cell's colour, font and alignment (a cell styler called
// as the cell is painted); selection and double clicks go to the owner's
// handlers.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/StringGrid.h"
#include "ui/DrawnWindow.h"
#include "ui/Gdi.h"
#include "ui/ScrollBar.h"
#include "ui/Theme.h"

namespace kestrin::ui {

// The grid's look as a whole.
struct GridStyle {
  const wchar_t* face = theme::kFace;
  int font_pixels = 12;
  COLORREF back = 0;
  COLORREF text = 0;
  COLORREF fixed_back = 0;
  COLORREF fixed_text = 0;
  COLORREF selection = 0;
  bool cell_lines = false;  // a line under and right of every cell
  COLORREF line = 0;
};

// One cell's look. The grid fills it with the style's text colour (the fixed
// cells' for a fixed cell), normal weight and left alignment; the cell
// styler may change any of it.
struct CellStyle {
  enum class Font { kNormal, kBold, kUnderline };
  COLORREF text = 0;
  Font font = Font::kNormal;
  bool centred = false;
};

class GridView : public DrawnWindow {
 public:
  struct Events {
    // The user selects a cell (not a fixed cell); then it becomes current.
    std::function<void(int col, int row)> select;
    // The user double-clicks the grid.
    std::function<void()> dbl_click;
    // Called for each cell as it is painted, before its text is read.
    std::function<void(int col, int row, CellStyle& style)> style_cell;
    // A right click on a cell that is not fixed, or the menu key (then the
    // current cell): the cell, where a menu goes (screen coordinates) and
    // the grid's window (a menu's owner).
    std::function<void(int col, int row, POINT screen, HWND grid)> context_menu;
    // A key pressed in the grid other than the grid's own moves (those with
    // Ctrl included), before the grid handles it: true when the owner took
    // it.
    std::function<bool(WPARAM key, HWND grid)> key;
  };

  struct Options {
    StringGrid* grid = nullptr;  // the table it shows; must outlive the view
    GridStyle style;
    Events events;
  };
  void Create(HWND parent, Options options);
  // Shows the table's changes since the view last showed it; nothing when
  // there are none.
  void Sync() override;

  // Test hooks: where a cell is on screen (client coordinates), and whether
  // it is visible.
  bool CellRect(int col, int row, RECT* rect) const;
  int TopRow() const { return top_row_; }
  // Paints everything now (for measurements).
  void PaintNow();

 protected:
  // Paints through a back buffer: the cells, then the scroll bars.
  void Paint(HDC screen, const RECT& dirty) override;
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  // Messages.
  LRESULT OnSetCursor(WPARAM wparam, LPARAM lparam);
  LRESULT OnLButtonDown(int x, int y);
  LRESULT OnDoubleClick(int x, int y);
  LRESULT OnMouseMove(int x, int y);
  LRESULT OnLButtonUp();
  LRESULT OnCaptureChanged();
  LRESULT OnRepeatTimer();
  LRESULT OnVScroll(WPARAM wparam);
  LRESULT OnHScroll(WPARAM wparam);
  // The keys that move the current cell (OnKeyDown's).
  static bool IsMoveKey(WPARAM key);
  bool OnKeyDown(WPARAM key);
  LRESULT OnContextMenu(LPARAM lparam);

  // Geometry. The cell area is the client area less the scroll bars.
  RECT CellArea() const;
  int BarSize() const { return Scale(14); }
  int RowHeight() const;
  int ColWidthPx(int col) const;
  int FixedWidth() const;
  int FixedHeight() const;
  int VisibleRows() const;  // scrollable rows that fit, at least 1
  bool HitCell(int x, int y, int* col, int* row) const;
  int BorderAt(int x, int y) const;  // the column whose right border is at x, in a fixed row

  // Painting.
  void PaintBuffered(HDC screen, const RECT& dirty);
  void PaintCells(HDC dc, const RECT& dirty);
  void DrawCell(HDC dc, int col, int row, const RECT& rect);
  void DrawTexts(HDC dc);
  void MakeFonts();
  Font FontFor(CellStyle::Font font) const;

  // Actions.
  // Takes the table as it is: the scroll position kept inside it, the
  // current cell in view, everything drawn again.
  void Refresh();
  void SelectCell(int col, int row);
  void EnsureVisible(int row);
  void ScrollRows(int top);
  void ScrollCols(int left);
  void UpdateScrollBars();
  void BarAction(ScrollBar& bar, ScrollBar::Part part);
  void EndMouseAction();

  // Widths of characters in a font, measured once.
  struct FontMetrics {
    int height = 0;
    int ascii[128] = {};
    std::unordered_map<wchar_t, int> other;
    int Width(HDC dc, wchar_t c);
    // Measures, in one call, the characters of the texts not measured yet
    // (the font selected into dc).
    void Learn(HDC dc, const std::wstring& texts);
  };
  FontMetrics& MetricsOf(HDC dc, HFONT font);

  // A cell's text waiting to be drawn: texts go after the backgrounds,
  // grouped by font and colour, so that the DC changes font a few times a
  // paint, not once a cell.
  struct PendingText {
    Font font;
    COLORREF colour;
    RECT rect;
    bool centred;
    std::wstring text;
  };

  StringGrid* grid_ = nullptr;
  GridStyle style_;
  Events events_;
  int top_row_ = 0;   // first scrollable row shown
  int left_col_ = 0;  // first scrollable column shown
  int synced_row_ = -1, synced_col_ = -1;
  uint64_t synced_changes_ = 0;
  int resizing_col_ = -1, resize_from_x_ = 0, resize_from_width_ = 0;
  int font_dpi_ = 0;
  Font normal_, bold_, underline_;
  BackBuffer buffer_;
  ScrollBar vbar_{true}, hbar_{false};
  ScrollBar* dragging_ = nullptr;   // a thumb being dragged
  ScrollBar* repeating_ = nullptr;  // an arrow or a page held down
  ScrollBar::Part repeat_part_ = ScrollBar::Part::kNone;
  std::wstring wide_;  // the text of the cell being drawn
  std::vector<PendingText> texts_;
  std::unordered_map<HFONT, FontMetrics> metrics_;
};

}  // namespace kestrin::ui
