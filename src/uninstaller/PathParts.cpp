/*
 * Splits paths into parts and compares them part by part, so that C:\ab does not count as lying
 * below C:\a. An empty list stands for no usable path, and Below and IsFinalPathOf answer false
 * for it. IsFinalPathOf splits its three paths with PathParts, lets Below match the folder's parts
 * and compares the remaining ones itself.
 */
#include "uninstaller/PathParts.h"

#include "platform/Gbk.h"

namespace kestrin::uninstaller {

std::vector<std::wstring> PathParts(std::wstring_view path) {
  std::vector<std::wstring> parts;
  std::wstring part;
  auto flush = [&]() -> bool {
    if (part.empty() || part == L".") {
      // nothing
    } else if (part == L"..") {
      // The first part is never popped, so a relative "a\..\b" yields no parts either.
      if (parts.size() <= 1) return false;  // above the drive
      parts.pop_back();
    } else {
      parts.push_back(part);
    }
    part.clear();
    return true;
  };
  for (wchar_t c : path) {
    if (c == L'\\' || c == L'/') {
      if (!flush()) return {};
    } else {
      part.push_back(c);
    }
  }
  // The last part may have no separator after it.
  if (!flush()) return {};
  return parts;
}

std::vector<std::wstring> PathParts(const std::string& gbk_path) {
  return PathParts(std::wstring_view(GbkToWide(gbk_path)));
}

namespace {

wchar_t Lower(wchar_t c) {
  return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + 32) : c;
}

}  // namespace

bool SamePart(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k) {
    if (Lower(a[k]) != Lower(b[k])) return false;
  }
  return true;
}

bool Below(const std::vector<std::wstring>& inner, const std::vector<std::wstring>& outer) {
  if (outer.empty() || inner.size() <= outer.size()) return false;
  for (size_t k = 0; k < outer.size(); ++k) {
    if (!SamePart(inner[k], outer[k])) return false;
  }
  return true;
}

bool IsFinalPathOf(std::wstring_view final_path, std::wstring_view folder_final,
                   std::wstring_view relative) {
  const std::vector<std::wstring> found = PathParts(final_path);
  const std::vector<std::wstring> folder = PathParts(folder_final);
  const std::vector<std::wstring> below = PathParts(relative);
  // With "\\?\C:\a" as the folder (parts ?, C: and a) and "b" as the relative path, found must
  // have exactly 3 + 1 parts.
  if (below.empty() || !Below(found, folder) || found.size() != folder.size() + below.size()) {
    return false;
  }
  for (size_t k = 0; k < below.size(); ++k) {
    if (!SamePart(found[folder.size() + k], below[k])) return false;
  }
  return true;
}

}  // namespace kestrin::uninstaller
