/*
 * Leaves parsing and rewriting to the Windows profile functions. Names and values go in converted
 * from GBK to wide text, and a value read comes back converted to GBK.
 */
#include <windows.h>

#include "platform/Gbk.h"
#include "platform/IniFile.h"

namespace kestrin {

std::string ReadIniValue(const std::filesystem::path& file, const std::string& section,
                         const std::string& key, const std::string& fallback) {
  const std::wstring wide_fallback = GbkToWide(fallback);
  // The size passed includes the terminating null, so at most 1023 characters of a value come
  // back.
  std::wstring value(1024, L'\0');
  const DWORD got = GetPrivateProfileStringW(
      GbkToWide(section).c_str(), GbkToWide(key).c_str(), wide_fallback.c_str(), value.data(),
      static_cast<DWORD>(value.size()), file.wstring().c_str());
  // The count returned leaves out the null, so this cuts the unused rest.
  value.resize(got);
  return WideToGbk(value);
}

bool WriteIniValue(const std::filesystem::path& file, const std::string& section,
                   const std::string& key, const std::string& value) {
  return WritePrivateProfileStringW(GbkToWide(section).c_str(), GbkToWide(key).c_str(),
                                    GbkToWide(value).c_str(), file.wstring().c_str()) != FALSE;
}

bool EraseIniSection(const std::filesystem::path& file, const std::string& section) {
  // A null key makes the call delete the whole section.
  return WritePrivateProfileStringW(GbkToWide(section).c_str(), nullptr, nullptr,
                                    file.wstring().c_str()) != FALSE;
}

}  // namespace kestrin
