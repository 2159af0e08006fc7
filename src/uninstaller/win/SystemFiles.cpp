#include "uninstaller/win/SystemFiles.h"

#include <windows.h>

#include "platform/Gbk.h"
#include "uninstaller/PathParts.h"
#include "uninstaller/win/FileHandle.h"

namespace kestrin::uninstaller {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// What is at `path` itself: a link is opened, not what it points at.
HANDLE OpenItself(const std::wstring& path, DWORD access, DWORD share) {
  return CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING,
                     FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

bool SetAttributes(HANDLE handle, DWORD attributes) {
  FILE_BASIC_INFO basic{};  // times of zero stay as they are
  basic.FileAttributes = attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
  return SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic) != FALSE;
}

}  // namespace

std::vector<FolderEntry> SystemFiles::ListFolder(const std::string& folder) {
  std::vector<FolderEntry> entries;
  std::wstring base = GbkToWide(folder);
  if (base.empty() || base.back() != L'\\') base += L'\\';
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((base + L"*.*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return entries;
  do {
    entries.push_back({WideToGbk(found.cFileName), found.dwFileAttributes});
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return entries;
}

std::optional<uint32_t> SystemFiles::AttributesOf(const std::string& path) {
  const FileHandle item(OpenItself(GbkToWide(path), FILE_READ_ATTRIBUTES, kShareAll));
  if (!item.valid()) return std::nullopt;
  return uninstaller::AttributesOf(item.get());
}

bool SystemFiles::RemoveWithin(const std::string& folder, const std::string& relative,
                               EntryKind kind) {
  const std::wstring base = GbkToWide(folder);
  const std::wstring below = GbkToWide(relative);
  if (base.empty() || below.empty()) return false;
  // The folder as the system finds it, a link on its way followed.
  const FileHandle anchor(CreateFileW(base.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!anchor.valid()) return false;
  const std::optional<std::wstring> anchor_path = FinalPathOf(anchor.get());
  if (!anchor_path) return false;
  std::wstring path = base;
  if (path.back() != L'\\' && path.back() != L'/') path += L'\\';
  path += below;
  // Held without sharing delete: nobody renames or replaces it meanwhile.
  const FileHandle item(OpenItself(path, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE));
  if (!item.valid()) return false;
  const std::optional<DWORD> attributes = uninstaller::AttributesOf(item.get());
  if (!attributes) return false;
  const bool folder_kind = (*attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  if (folder_kind != (kind == EntryKind::kFolder)) return false;
  const std::optional<std::wstring> item_path = FinalPathOf(item.get());
  if (!item_path || !IsFinalPathOf(*item_path, *anchor_path, below)) return false;
  // A read-only file goes too: the flag is cleared first, and back if the
  // file stays after all.
  const bool read_only = (*attributes & FILE_ATTRIBUTE_READONLY) != 0;
  if (read_only && !SetAttributes(item.get(), *attributes & ~DWORD{FILE_ATTRIBUTE_READONLY})) {
    return false;
  }
  FILE_DISPOSITION_INFO dispose{TRUE};
  if (SetFileInformationByHandle(item.get(), FileDispositionInfo, &dispose, sizeof dispose)) {
    return true;
  }
  if (read_only) SetAttributes(item.get(), *attributes);
  return false;
}

std::optional<std::string> SystemFiles::ReadFile(const std::string& path) {
  const FileHandle file(CreateFileW(GbkToWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return std::nullopt;
  std::string bytes;
  char piece[65536];
  DWORD got = 0;
  // A log is a few kilobytes; more than this is not one.
  while (bytes.size() < (size_t{16} << 20) &&
         ::ReadFile(file.get(), piece, sizeof piece, &got, nullptr) && got > 0) {
    bytes.append(piece, got);
  }
  return bytes;
}

}  // namespace kestrin::uninstaller
