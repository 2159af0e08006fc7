#include "Arguments.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace kestrin {

std::vector<std::wstring> SplitCommandLine(std::wstring_view line) {
  std::vector<std::wstring> args;
  size_t k = 0;
  // The program's name: up to the next space, or within quotes as they are.
  if (k < line.size() && line[k] == L'"') {
    const size_t end = line.find(L'"', k + 1);
    args.emplace_back(line.substr(1, end == std::wstring_view::npos ? end : end - 1));
    k = end == std::wstring_view::npos ? line.size() : end + 1;
  } else {
    while (k < line.size() && line[k] != L' ' && line[k] != L'\t') ++k;
    args.emplace_back(line.substr(0, k));
  }
  for (;;) {
    while (k < line.size() && (line[k] == L' ' || line[k] == L'\t')) ++k;
    if (k >= line.size()) break;
    std::wstring arg;
    bool quoted = false;
    while (k < line.size() && (quoted || (line[k] != L' ' && line[k] != L'\t'))) {
      size_t slashes = 0;
      while (k < line.size() && line[k] == L'\\') {
        ++slashes;
        ++k;
      }
      if (k < line.size() && line[k] == L'"') {
        arg.append(slashes / 2, L'\\');
        if (slashes % 2 == 1) {
          arg.push_back(L'"');
        } else if (quoted && k + 1 < line.size() && line[k + 1] == L'"') {
          arg.push_back(L'"');
          ++k;
        } else {
          quoted = !quoted;
        }
        ++k;
      } else {
        arg.append(slashes, L'\\');
        if (k < line.size() && (quoted || (line[k] != L' ' && line[k] != L'\t')))
          arg.push_back(line[k++]);
      }
    }
    args.push_back(std::move(arg));
  }
  return args;
}

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
#ifdef _WIN32
  (void)argc;
  (void)argv;
  std::vector<std::string> out;
  const std::vector<std::wstring> wide = SplitCommandLine(GetCommandLineW());
  for (size_t k = 1; k < wide.size(); ++k) {
    const int size = WideCharToMultiByte(
        CP_UTF8, 0, wide[k].data(), static_cast<int>(wide[k].size()), nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide[k].data(), static_cast<int>(wide[k].size()), text.data(),
                        size, nullptr, nullptr);
    out.push_back(std::move(text));
  }
  return out;
#else
  return std::vector<std::string>(argv + 1, argv + argc);
#endif
}

}  // namespace kestrin
