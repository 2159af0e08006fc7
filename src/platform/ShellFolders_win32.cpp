/*
 * Reads one named registry value, turning the name from GBK to UTF-16 and the text back.
 */
#include <windows.h>

#include "platform/Gbk.h"
#include "platform/ShellFolders.h"

namespace kestrin {

std::string UserShellFolder(const char* value_name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER,
                    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", 0,
                    KEY_READ, &key) != ERROR_SUCCESS) {
    return {};
  }
  wchar_t value[MAX_PATH * 2] = L"";
  // One wchar_t is held back, so that a value stored without its terminator still ends at a zero
  // the array began with.
  DWORD size = sizeof value - sizeof(wchar_t);
  DWORD type = 0;
  const std::wstring name = GbkToWide(value_name);
  const LONG result =
      RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return {};
  return WideToGbk(value);
}

}  // namespace kestrin
