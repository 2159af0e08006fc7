#include "shell/win/FileVersion.h"

#include <windows.h>

#include <cwchar>
#include <vector>

namespace kestrin {

std::wstring GetFileVersion(const std::wstring& path) {
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
  if (size == 0) return L"";
  std::vector<unsigned char> buffer(size);  // released on every path
  if (!GetFileVersionInfoW(path.c_str(), 0, size, buffer.data())) return L"";
  // The first translation: language identifier, then code page, in hex.
  wchar_t digits[16] = L"";
  void* value = nullptr;
  UINT length = 0;
  if (VerQueryValueW(buffer.data(), L"\\VarFileInfo\\Translation", &value, &length) &&
      length >= 4) {
    const DWORD translation = *static_cast<const DWORD*>(value);
    swprintf(digits, 16, L"%04X%04X", LOWORD(translation), HIWORD(translation));
  }
  const std::wstring query = std::wstring(L"\\StringFileInfo\\") + digits + L"\\FileVersion";
  if (!VerQueryValueW(buffer.data(), query.c_str(), &value, &length) || length == 0) return L"";
  return std::wstring(static_cast<const wchar_t*>(value));
}

}  // namespace kestrin
