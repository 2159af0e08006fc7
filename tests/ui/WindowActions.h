// What the window tests do to the client's windows as a user would: click a
// cell or a control, find a control by its caption, read a printed table.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "ClientDriver.h"

namespace kestrin::test {

std::string U8(const char8_t* text);
// The rows of a printed table block (fields split at commas).
std::vector<std::vector<std::string>> Rows(const std::string& block);
// Where a cell of a grid is, in the grid's client coordinates; false when
// it is not on screen.
bool CellCentre(ClientDriver& client, const std::string& grid, int col, int row, POINT* at);
// Clicks a cell of a grid as the mouse does (a press and a release).
void ClickCell(ClientDriver& client, const std::string& grid, int col, int row, bool twice);
// The visible child window of `parent` whose text is `text` (as screen
// readers and UI automation find controls), or null.
HWND FindByText(HWND parent, const std::wstring& text);
void ClickWindow(HWND hwnd);

}  // namespace kestrin::test
