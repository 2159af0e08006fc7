#include "data/SavedScreens.h"

#include <algorithm>
#include <filesystem>

#include "data/KeptCopy.h"
#include "data/LineSplit.h"
#include "data/TextUtil.h"
#include "platform/FileBytes.h"
#include "platform/FileLock.h"
#include "platform/IniText.h"

namespace kestrin {

namespace {

constexpr std::string_view kSection = "[Screens]";

}  // namespace

bool IsGoodScreenName(std::string_view name) {
  if (name.empty() || name != TrimView(name)) return false;
  size_t characters = 0;
  for (size_t k = 0; k < name.size(); ++characters) {
    const unsigned char c = static_cast<unsigned char>(name[k]);
    if (c >= 0x81) {
      if (k + 1 >= name.size()) return false;  // a lead byte without its trail
      k += 2;
      continue;
    }
    if (c < 0x20 || c == 0x7F || c == '=' || c == ';' || c == '[' || c == ']') return false;
    ++k;
  }
  return characters <= 32;
}

bool HasControlCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

const SavedScreen* SavedScreens::Find(std::string_view name) const {
  for (const SavedScreen& screen : screens) {
    if (screen.name == TrimView(name)) return &screen;
  }
  return nullptr;
}

std::string SavedScreens::Notice() const {
  if (unreadable) return "选股方案文件 screens.ini 无法读取，方案的改动不会保存。";
  if (foreign) return "screens.ini 不是选股方案文件，未读到方案。";
  if (skipped > 0) {
    return "screens.ini 中有 " + std::to_string(skipped) + " 行无法识别或重复，已略过。";
  }
  return "";
}

SavedScreens ScreensFromText(std::string_view text) {
  SavedScreens read;
  bool in_section = false, any_section = false, any_text = false;
  SplitLines(text, [&](std::string_view raw) {
    const std::string_view line = TrimView(raw);
    if (line.empty()) return true;
    any_text = true;
    if (line.front() == '[') {
      in_section = ini::SameName(line, kSection);
      any_section = any_section || in_section;
      if (!in_section) ++read.dropped;
      return true;
    }
    if (!in_section || line.front() == ';' || line.front() == '#') {
      ++read.dropped;
      return true;
    }
    const size_t equals = line.find('=');
    const std::string_view name =
        equals == std::string_view::npos ? std::string_view() : TrimView(line.substr(0, equals));
    const std::string_view conditions =
        equals == std::string_view::npos ? std::string_view() : TrimView(line.substr(equals + 1));
    if (!IsGoodScreenName(name) || conditions.empty() || read.Find(name) ||
        read.screens.size() >= kMaxScreens) {
      ++read.skipped;
      ++read.dropped;
      return true;
    }
    read.screens.push_back({std::string(name), std::string(conditions)});
    return true;
  });
  read.foreign = any_text && !any_section;
  return read;
}

std::string ScreensText(const std::vector<SavedScreen>& screens) {
  std::string text = std::string(kSection) + "\r\n";
  for (const SavedScreen& screen : screens) text += screen.name + "=" + screen.text + "\r\n";
  return text;
}

SavedScreens LoadSavedScreens(const ProgramFolder& folder) {
  const auto file = folder.File(kScreensFile);
  // Read under the lock, as the watchlist is.
  const FileLock lock(file);
  std::error_code error;
  if (!std::filesystem::exists(file, error) && !error) return {};
  std::string bytes;
  if (error || !ReadWholeFile(file, bytes)) {
    SavedScreens none;
    none.exists = true;
    none.unreadable = true;
    return none;
  }
  SavedScreens read = ScreensFromText(bytes);
  read.exists = true;
  read.bytes = std::move(bytes);
  return read;
}

ScreensSave SaveScreens(const ProgramFolder& folder, const std::vector<SavedScreen>& screens,
                        const SavedScreens& loaded) {
  return SaveKeepingCopy(folder, kScreensFile, kScreensBackup, ScreensText(screens),
                         {loaded.exists, loaded.unreadable, loaded.Lossless(), &loaded.bytes});
}

}  // namespace kestrin
