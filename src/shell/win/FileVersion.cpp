#include "shell/win/FileVersion.h"

#include <windows.h>

#include <cwchar>
#include <vector>

#include "platform/LateBinding_win32.h"

namespace kestrin {

namespace {

// version.dll is not one of the libraries the system always takes from its
// own folder: it is loaded from there when first needed.
#define VERSION(function) LATE(L"version.dll", function)

std::wstring ReadFileVersion(const std::wstring& path) {
  DWORD handle = 0;
  const DWORD size = VERSION(GetFileVersionInfoSizeW)(path.c_str(), &handle);
  if (size == 0) return L"";
  std::vector<unsigned char> buffer(size);  // released on every path
  if (!VERSION(GetFileVersionInfoW)(path.c_str(), 0, size, buffer.data())) return L"";
  // The first translation: language identifier, then code page, in hex.
  wchar_t digits[16] = L"";
  void* value = nullptr;
  UINT length = 0;
  if (VERSION(VerQueryValueW)(buffer.data(), L"\\VarFileInfo\\Translation", &value, &length) &&
      length >= 4) {
    const DWORD translation = *static_cast<const DWORD*>(value);
    swprintf(digits, 16, L"%04X%04X", LOWORD(translation), HIWORD(translation));
  }
  const std::wstring query = std::wstring(L"\\StringFileInfo\\") + digits + L"\\FileVersion";
  if (!VERSION(VerQueryValueW)(buffer.data(), query.c_str(), &value, &length) || length == 0) {
    return L"";
  }
  return std::wstring(static_cast<const wchar_t*>(value));
}

}  // namespace

std::wstring GetFileVersion(const std::wstring& path) {
  try {
    return ReadFileVersion(path);
  } catch (const MissingSystemFunction&) {
    return L"";  // the window shows no version
  }
}

}  // namespace kestrin
