// A stand-in for the toolbar vendor's installer, which lies outside this
// system: it shows nothing and exits 0, leaving beside itself a note of how
// it was started ("trevola-started.txt": the show state it was given), so
// that a test can see it was started hidden.
#include <windows.h>

#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show) {
  wchar_t path[MAX_PATH];
  const DWORD size = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (size == 0 || size >= MAX_PATH) return 0;
  std::wstring note(path);
  note = note.substr(0, note.find_last_of(L'\\') + 1) + L"trevola-started.txt";
  HANDLE file = CreateFileW(note.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    const std::string text = "show " + std::to_string(show) + "\r\n";
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
  }
  return 0;
}
