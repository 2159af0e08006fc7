// A stand-in for the toolbar vendor's installer, which lies outside this
// system: it shows nothing and exits 0. When the environment names a file
// in KESTRIN_TREVOLA_NOTE (tests do), it writes there how it was started
// ("show N": the show state it was given), so that a test can see it was
// started hidden; it never writes anywhere else.
#include <windows.h>

#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show) {
  wchar_t note[MAX_PATH * 2];
  const DWORD length = GetEnvironmentVariableW(L"KESTRIN_TREVOLA_NOTE", note, MAX_PATH * 2);
  if (length == 0 || length >= MAX_PATH * 2) return 0;
  HANDLE file =
      CreateFileW(note, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    const std::string text = "show " + std::to_string(show) + "\r\n";
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
  }
  return 0;
}
