#include "installer/InstallLog.h"

namespace kestrin::installer {

std::string FormatInstallLog(const std::vector<std::string>& paths) {
  std::string text;
  for (const std::string& path : paths) text += path + "\r\n";
  return text;
}

std::vector<std::string> ReadInstallLog(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t k = 0; k < text.size(); ++k) {
    if (text[k] != '\r' && text[k] != '\n') continue;
    lines.emplace_back(text.substr(start, k - start));
    if (text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n') ++k;
    start = k + 1;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

}  // namespace kestrin::installer
