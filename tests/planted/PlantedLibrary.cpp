// A library a stranger could put beside one of our programs under the name of
// a system library. It exports nothing; when loaded, it notes its name in
// the file KESTRIN_PLANTED_MARKER names, so that a test sees it was.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  wchar_t marker[MAX_PATH * 2];
  const DWORD length = GetEnvironmentVariableW(L"KESTRIN_PLANTED_MARKER", marker, MAX_PATH * 2);
  if (length == 0 || length >= MAX_PATH * 2) return TRUE;
  char name[MAX_PATH];
  const DWORD size = GetModuleFileNameA(instance, name, MAX_PATH);
  HANDLE file = CreateFileW(marker, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    DWORD written = 0;
    WriteFile(file, name, size, &written, nullptr);
    WriteFile(file, "\r\n", 2, &written, nullptr);
    CloseHandle(file);
  }
  return TRUE;
}
