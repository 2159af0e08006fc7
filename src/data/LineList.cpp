#include "data/LineList.h"

#include "data/DataFile.h"
#include "data/FileLayout.h"
#include "data/NumberText.h"
#include "data/TextUtil.h"

namespace kestrin {

LineListEntry SplitLineListEntry(std::string_view line) {
  LineListEntry entry;
  const size_t first = line.find('=');
  if (first == std::string_view::npos) return entry;
  entry.code = line.substr(0, first);
  const size_t second = line.find('=', first + 1);
  if (second == std::string_view::npos) return entry;
  entry.capital = line.substr(first + 1, second - first - 1);
  entry.rest = line.substr(second + 1);
  return entry;
}

CirculatingCapitalList::CirculatingCapitalList(std::string_view bytes) {
  ForEachLineListEntry(bytes, [this](const LineListEntry& entry) {
    capital_.try_emplace(std::string(TrimView(entry.code)), NumberOrZero(entry.capital));
  });
}

std::optional<CirculatingCapitalList> CirculatingCapitalList::Load(ProgramFolder& folder) {
  const auto bytes = ReadProgramFileShared(folder, layout::kLineListFileName);
  if (!bytes) return std::nullopt;
  return CirculatingCapitalList(*bytes);
}

std::optional<double> CirculatingCapitalList::Find(std::string_view code) const {
  const auto it = capital_.find(TrimView(code));
  if (it == capital_.end()) return std::nullopt;
  return it->second;
}

std::optional<double> FindCirculatingCapital(ProgramFolder& folder, std::string_view code) {
  const auto list = CirculatingCapitalList::Load(folder);
  if (!list) return std::nullopt;
  return list->Find(code);
}

}  // namespace kestrin
