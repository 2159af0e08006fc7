#include "WindowActions.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kestrin::test {

std::string U8(const char8_t* text) {
  return reinterpret_cast<const char*>(text);
}

std::vector<std::vector<std::string>> Rows(const std::string& block) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(block);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::istringstream cells(line);
    std::string field;
    while (std::getline(cells, field, ',')) fields.push_back(field);
    rows.push_back(fields);
  }
  return rows;
}

bool CellCentre(ClientDriver& client, const std::string& grid, int col, int row, POINT* at) {
  std::istringstream rect(client.Hook("cellrect " + grid + " " + std::to_string(col) + " " +
                                      std::to_string(row) + "\n"));
  int x = 0, y = 0, w = 0, h = 0;
  if (!(rect >> x >> y >> w >> h)) return false;
  *at = {x + w / 2, y + h / 2};
  return true;
}

void ClickCell(ClientDriver& client, const std::string& grid, int col, int row, bool twice) {
  POINT centre;
  ASSERT_TRUE(CellCentre(client, grid, col, row, &centre)) << "cell not on screen";
  HWND hwnd = client.Control(grid);
  const LPARAM at = MAKELPARAM(centre.x, centre.y);
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(hwnd, WM_LBUTTONUP, 0, at);
  if (twice) {
    SendMessageW(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    SendMessageW(hwnd, WM_LBUTTONUP, 0, at);
  }
}

HWND FindByText(HWND parent, const std::wstring& text) {
  struct Search {
    std::wstring text;
    HWND found = nullptr;
  } search{text};
  EnumChildWindows(
      parent,
      [](HWND child, LPARAM lparam) -> BOOL {
        auto* s = reinterpret_cast<Search*>(lparam);
        wchar_t buffer[256] = L"";
        SendMessageW(child, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(buffer));
        if (s->text != buffer || !IsWindowVisible(child)) return TRUE;
        s->found = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void ClickWindow(HWND hwnd) {
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
}

}  // namespace kestrin::test
