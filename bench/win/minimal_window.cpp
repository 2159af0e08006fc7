// The smallest Win32 program that opens one empty window and paints it: the
// yardstick of the client's start time and memory. Sets the event named in
// KESTRIN_FIRST_PAINT_EVENT after its first paint, then ends (or, with
// KESTRIN_KEEP_RUNNING set, runs until it is ended, so that its memory can
// be read).
#include <windows.h>

namespace {
LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}
}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = Procedure;
  wc.hInstance = instance;
  wc.lpszClassName = L"MinimalWindow";
  RegisterClassW(&wc);
  HWND hwnd = CreateWindowExW(0, L"MinimalWindow", L"minimal", WS_OVERLAPPEDWINDOW, 0, 0,
                              GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr,
                              nullptr, instance, nullptr);
  ShowWindow(hwnd, SW_SHOW);
  UpdateWindow(hwnd);
  wchar_t name[128];
  if (GetEnvironmentVariableW(L"KESTRIN_FIRST_PAINT_EVENT", name, 128) > 0) {
    if (HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, name)) {
      SetEvent(event);
      CloseHandle(event);
    }
  }
  if (GetEnvironmentVariableW(L"KESTRIN_KEEP_RUNNING", name, 128) > 0) {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  }
  return 0;
}
