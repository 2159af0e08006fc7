#include "data/Watchlist.h"

#include <algorithm>
#include <system_error>

#include "platform/FileBytes.h"
#include "platform/FileLock.h"
#include "platform/IniText.h"

namespace kestrin {

namespace {

constexpr std::string_view kSection = "Watchlist";

bool IsTextLine(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte == '\t' || (byte >= 32 && byte < 127);
  });
}

// Calls take(line) for each line; a break is CR LF, a lone CR or a lone LF.
template <class Take>
void ForEachLine(std::string_view text, Take&& take) {
  size_t start = 0;
  while (start < text.size()) {
    const size_t brk = text.find_first_of("\r\n", start);
    const size_t end = brk == std::string_view::npos ? text.size() : brk;
    take(text.substr(start, end - start));
    if (brk == std::string_view::npos) break;
    start = brk + 1;
    if (text[brk] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
}

// The file's text as lines of bytes: past a UTF-8 byte order mark, or read
// as UTF-16 after a UTF-16 one, each character beyond ASCII made a byte
// that no text line holds.
std::string_view Decoded(std::string_view bytes, std::string& decoded, bool& utf16) {
  utf16 = false;
  if (bytes.starts_with("\xEF\xBB\xBF")) return bytes.substr(3);
  const bool little = bytes.starts_with("\xFF\xFE"), big = bytes.starts_with("\xFE\xFF");
  if (!little && !big) return bytes;
  utf16 = true;
  decoded.clear();
  decoded.reserve(bytes.size() / 2);
  for (size_t k = 2; k + 1 < bytes.size(); k += 2) {
    const auto first = static_cast<uint8_t>(bytes[k]), second = static_cast<uint8_t>(bytes[k + 1]);
    const unsigned unit = little ? (second << 8 | first) : (first << 8 | second);
    decoded.push_back(unit < 0x80 ? static_cast<char>(unit) : '\x7f');
  }
  if (bytes.size() % 2) decoded.push_back('\x7f');  // half a character
  return decoded;
}

}  // namespace

bool IsWellFormedCode(std::string_view code) {
  if (code.empty() || code.size() > 12) return false;
  return std::all_of(code.begin(), code.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
}

Watchlist Watchlist::FromText(std::string_view bytes, ReadReport* report) {
  Watchlist list;
  ReadReport found;
  std::string decoded;
  const std::string_view text = Decoded(bytes, decoded, found.utf16);
  bool in_section = false;
  ForEachLine(text, [&](std::string_view line) {
    const bool blank =
        std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
    if (blank) return;
    found.has_text = true;
    std::string name;
    if (IsTextLine(line) && ini::SectionOf(line, name)) {
      // The list's text has its section once, and no other.
      const bool ours = ini::SameName(name, kSection);
      if (!ours || found.has_section) ++found.dropped;
      in_section = ours;
      found.has_section = found.has_section || ours;
      return;
    }
    ++found.dropped;  // taken back below for a code the list holds
    if (!in_section || line.front() == ';') return;
    std::string key, code;
    if (!IsTextLine(line) || !ini::KeyOf(line, key, code) || key.empty() ||
        list.Add(code) != Change::kDone) {
      ++found.skipped;
    } else {
      --found.dropped;
    }
  });
  if (report) *report = found;
  return list;
}

std::string Watchlist::Text() const {
  std::string text = "[Watchlist]\r\n";
  for (size_t k = 0; k < codes_.size(); ++k) {
    text += std::to_string(k + 1) + "=" + codes_[k] + "\r\n";
  }
  return text;
}

Watchlist::Change Watchlist::Add(std::string_view code) {
  if (!IsWellFormedCode(code)) return Change::kBadCode;
  if (Contains(code)) return Change::kAlready;
  if (codes_.size() >= kMaxStocks) return Change::kFull;
  codes_.emplace_back(code);
  return Change::kDone;
}

Watchlist::Change Watchlist::Remove(std::string_view code) {
  const int index = IndexOf(code);
  if (index < 0) return Change::kAbsent;
  codes_.erase(codes_.begin() + index);
  return Change::kDone;
}

bool Watchlist::Move(size_t index, int step) {
  if (index >= codes_.size() || (step != -1 && step != 1)) return false;
  if ((step < 0 && index == 0) || (step > 0 && index + 1 == codes_.size())) return false;
  std::swap(codes_[index], codes_[step < 0 ? index - 1 : index + 1]);
  return true;
}

bool Watchlist::Contains(std::string_view code) const {
  return IndexOf(code) >= 0;
}

int Watchlist::IndexOf(std::string_view code) const {
  const auto it = std::find(codes_.begin(), codes_.end(), code);
  return it == codes_.end() ? -1 : static_cast<int>(it - codes_.begin());
}

LoadedWatchlist LoadWatchlist(const ProgramFolder& folder) {
  LoadedWatchlist loaded;
  const auto file = folder.File(kWatchlistFile);
  // Read under the lock, so that no save replaces it meanwhile (which
  // Windows refuses while it is open). Without the lock it is read all the
  // same: reading changes nothing.
  const FileLock lock(file);
  std::error_code error;
  loaded.exists = std::filesystem::exists(file, error);
  if (!loaded.exists) return loaded;
  if (!ReadWholeFile(file, loaded.bytes)) {
    loaded.bytes.clear();
    loaded.unreadable = true;
    return loaded;
  }
  loaded.list = Watchlist::FromText(loaded.bytes, &loaded.report);
  return loaded;
}

WatchlistSave SaveWatchlist(const ProgramFolder& folder, const Watchlist& list,
                            const LoadedWatchlist& loaded) {
  return SaveKeepingCopy(folder, kWatchlistFile, kWatchlistBackup, list.Text(),
                         {loaded.exists, loaded.unreadable, loaded.Lossless(), &loaded.bytes});
}

}  // namespace kestrin
