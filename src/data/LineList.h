// The circulating-capital line list "xqmstockdata_7.bin": a text file of
// lines, each stored reversed; a restored line is code "=" capital "=" rest.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "data/ProgramFolder.h"

namespace kestrin {

// One line of the list, restored and split at its first two "=": with no "="
// the code and the capital are empty, with one "=" the capital is empty.
struct LineListEntry {
  std::string_view code;     // text before the first "="
  std::string_view capital;  // text between the first and the second "="
  std::string_view rest;     // text after the second "=" (empty without one)
};
LineListEntry SplitLineListEntry(std::string_view restored_line);

// Calls `entry` for each line of the list's bytes, restored, in file order.
template <class Fn>
void ForEachLineListEntry(std::string_view bytes, Fn&& entry);

// The list parsed once: an operation that looks up one code per table row
// reads and restores the file once, not once per row.
class CirculatingCapitalList {
 public:
  // Parses the list's bytes. The first line of a code wins.
  explicit CirculatingCapitalList(std::string_view bytes);

  // Reads the list from the program folder; nothing when there is no file.
  static std::optional<CirculatingCapitalList> Load(ProgramFolder& folder);

  // The capital of the first line whose code, trimmed, equals the code,
  // trimmed (byte for byte, case-sensitive). A capital that is not a number
  // (an empty one included) is 0. Nothing when no line matches.
  std::optional<double> Find(std::string_view code) const;

  size_t size() const { return capital_.size(); }

 private:
  // Looked up by a view of the code, without making a string of it.
  struct CodeHash {
    using is_transparent = void;
    size_t operator()(std::string_view code) const { return std::hash<std::string_view>{}(code); }
  };
  std::unordered_map<std::string, double, CodeHash, std::equal_to<>> capital_;
};

// One lookup in the list as it is on disk now: nothing when the file is
// missing or holds no line of that code.
std::optional<double> FindCirculatingCapital(ProgramFolder& folder, std::string_view code);

}  // namespace kestrin

#include "data/LineSplit.h"

namespace kestrin {
template <class Fn>
void ForEachLineListEntry(std::string_view bytes, Fn&& entry) {
  std::string restored;
  SplitLines(bytes, [&](std::string_view line) {
    restored.assign(line.rbegin(), line.rend());
    entry(SplitLineListEntry(restored));
    return true;
  });
}
}  // namespace kestrin
