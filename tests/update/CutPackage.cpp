// The data package's program as the tests cut it off: the same run, over a
// folder that ends the process at the Nth rename of its commit
// (KESTRIN_END_AT_RENAME=N, exit status 99, as a power cut or an ended
// process would leave it), or holds it there (KESTRIN_HANG_AT_RENAME=N,
// until something ends it; the event KestrinPackageHeld is set then).
#include <windows.h>

#include <cwchar>

#include "package/PackageProgram_win32.h"
#include "package/Win32Folder_win32.h"

using namespace kestrin;

namespace {

int Setting(const wchar_t* name) {
  wchar_t value[32];
  const DWORD length = GetEnvironmentVariableW(name, value, 32);
  return length == 0 || length >= 32 ? 0 : static_cast<int>(std::wcstol(value, nullptr, 10));
}

class CuttingFolder : public Win32Folder {
 public:
  explicit CuttingFolder(const std::wstring& folder)
      : Win32Folder(folder),
        end_at_(Setting(L"KESTRIN_END_AT_RENAME")),
        hang_at_(Setting(L"KESTRIN_HANG_AT_RENAME")) {}
  bool Rename(const std::string& from, const std::string& to, std::string& error) override {
    ++renames_;
    if (renames_ == end_at_) TerminateProcess(GetCurrentProcess(), 99);
    if (renames_ == hang_at_) {
      if (HANDLE held = OpenEventW(EVENT_MODIFY_STATE, FALSE, L"KestrinPackageHeld")) {
        SetEvent(held);
        CloseHandle(held);
      }
      Sleep(INFINITE);
    }
    return Win32Folder::Rename(from, to, error);
  }

 private:
  int end_at_, hang_at_;
  int renames_ = 0;
};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  return RunPackageProgram([](const std::wstring& folder) -> std::unique_ptr<InstallFolder> {
    return std::make_unique<CuttingFolder>(folder);
  });
}
