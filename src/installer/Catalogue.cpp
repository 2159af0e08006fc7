#include "installer/Catalogue.h"

namespace kestrin::installer {

const char* const kInstallCaption = "LumaroKestrin 4.0.9.8  安装程序";
const char* const kPayloadType = "morvan";

namespace {
const char* const kFiles[] = {"config.ini",         "xqmxqm.exe",         "xqmdata.txt",
                              "xqmband.bin",        "stocktype.bin",      "xqmstockdata_1.bin",
                              "xqmstockdata_2.bin", "xqmstockdata_3.bin", "xqmstockdata_4.bin",
                              "xqmstockdata_5.bin", "xqmstockdata_6.bin", "xqmstockdata_7.bin",
                              "wininet.dll",        "winipsec.dll",       "winsock.dll",
                              "wsock32.dll",        "UnInstall.exe",      "trevola.exe"};

void EraseAll(std::string& text, std::string_view part) {
  if (part.empty()) return;
  for (size_t at; (at = text.find(part)) != std::string::npos;) text.erase(at, part.size());
}
}  // namespace

std::vector<std::string> InitCatalogue() {
  std::vector<std::string> lines;
  for (size_t row = 0; row < std::size(kFiles); ++row) {
    lines.push_back(ResourceName(row) + " " + kPayloadType + " " + kFiles[row]);
  }
  return lines;
}

std::string ResourceName(size_t row) {
  return (row < 10 ? "SPD_0" : "SPD_") + std::to_string(row);
}

std::string FileNameOf(std::string_view line, std::string_view resource) {
  std::string name(line);
  EraseAll(name, resource);
  EraseAll(name, kPayloadType);
  const size_t begin = name.find_first_not_of(' ');
  if (begin == std::string::npos) return {};
  return name.substr(begin, name.find_last_not_of(' ') - begin + 1);
}

bool IsClientProgram(std::string_view file_name) {
  constexpr std::string_view kClient = "xqmxqm.exe";
  if (file_name.size() != kClient.size()) return false;
  for (size_t k = 0; k < kClient.size(); ++k) {
    char c = file_name[k];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c != kClient[k]) return false;
  }
  return true;
}

bool IsSystemLibraryRow(size_t row) {
  return row >= 12 && row <= 15;
}

std::string InstallDirOf(std::string_view folder_text) {
  return std::string(folder_text) + "\\xqmxqm\\";
}

}  // namespace kestrin::installer
