#include <windows.h>
// shell headers after windows.h
#include <objbase.h>
#include <shlobj.h>

#include <filesystem>
#include <system_error>

#include "installer/win/ShellLinks.h"
#include "platform/Gbk.h"
#include "platform/ShellFolders.h"

namespace kestrin::installer {

std::string ShellFolder(ShortcutPlace place) {
  return UserShellFolder(ShellFolderValueName(place));
}

std::string CreateShortcut(const std::string& target, const std::string& name,
                           const std::string& sub_folder, ShortcutPlace place) {
  IShellLinkW* link = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&link)))) {
    throw std::runtime_error("无法创建快捷方式对象。");
  }
  link->SetPath(GbkToWide(target).c_str());
  std::string path;
  const std::string display = ShortcutDisplayName(name, target);
  link->SetDescription(GbkToWide(display).c_str());
  std::string folder = ShellFolder(place);
  if (!folder.empty()) {
    bool ok = true;
    if (!sub_folder.empty()) {
      folder += "\\" + sub_folder;
      std::error_code ignored;
      const std::filesystem::path wide(GbkToWide(folder));
      if (!std::filesystem::is_directory(wide, ignored)) {
        std::filesystem::create_directories(wide, ignored);
      }
      ok = std::filesystem::is_directory(wide, ignored);
    }
    if (ok) {
      path = folder + "\\" + ShortcutFileName(display);
      IPersistFile* file = nullptr;
      if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        file->Save(GbkToWide(path).c_str(), TRUE);
        file->Release();
      }
    }
  }
  link->Release();
  return path;
}

void WriteFavouritesBookmark(HWND owner, const std::string& home_url) {
  LPITEMIDLIST list = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(owner, CSIDL_FAVORITES, &list)) || !list) return;
  wchar_t folder[MAX_PATH] = L"";
  const BOOL found = SHGetPathFromIDListW(list, folder);
  CoTaskMemFree(list);
  if (!found || !folder[0]) return;
  const std::wstring file = std::wstring(folder) + L"\\LumaroTessivo.URL";
  WritePrivateProfileStringW(L"InternetShortcut", L"URL", GbkToWide(home_url).c_str(),
                             file.c_str());
  WritePrivateProfileStringW(L"InternetShortcut", L"HotKey", L"0", file.c_str());
}

}  // namespace kestrin::installer
