// Any bytes as the saved screens' file, and each screen's text (and the
// bytes themselves) as a screen's text form: what is read is within the
// limits and writes back as it was read; a text that parses has
// conditions that hold their ranges, and its own text form parses to itself.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "analysis/ScreenText.h"
#include "data/SavedScreens.h"

namespace {

const kestrin::FieldList& Fields() {
  static const kestrin::FieldList fields = [] {
    using kestrin::FieldSource;
    kestrin::FieldList list;
    list.fields = {{"5日涨幅%", FieldSource::kValue},   {"换手率%", FieldSource::kValue},
                   {"主力5日", FieldSource::kDayTotal}, {"主力5日占比", FieldSource::kMainRatio},
                   {"涨幅%", FieldSource::kChange},     {"板块", FieldSource::kSector},
                   {"市场", FieldSource::kMarket}};
    return list;
  }();
  return fields;
}

void CheckText(std::string_view text) {
  const kestrin::ParsedScreen parsed = kestrin::ParseScreen(text, Fields());
  if (!parsed.error.empty()) {
    if (!parsed.conditions.empty()) __builtin_trap();
    return;
  }
  if (parsed.conditions.empty()) __builtin_trap();
  for (const kestrin::Condition& c : parsed.conditions) {
    if (!Fields().Find(c.field)) __builtin_trap();
    if (c.op == kestrin::ScreenOp::kBetween && !(c.low <= c.high)) __builtin_trap();
    if ((c.op == kestrin::ScreenOp::kTop || c.op == kestrin::ScreenOp::kBottom) &&
        (c.count < 1 || c.count > kestrin::kMaxRank)) {
      __builtin_trap();
    }
  }
  const std::string canonical = kestrin::ScreenText(parsed.conditions);
  const kestrin::ParsedScreen again = kestrin::ParseScreen(canonical, Fields());
  if (!again.error.empty() || kestrin::ScreenText(again.conditions) != canonical) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const kestrin::SavedScreens read = kestrin::ScreensFromText(bytes);
  if (read.screens.size() > kestrin::kMaxScreens) __builtin_trap();
  std::set<std::string> names;
  for (const kestrin::SavedScreen& screen : read.screens) {
    if (!kestrin::IsGoodScreenName(screen.name) || !names.insert(screen.name).second)
      __builtin_trap();
    if (screen.text.empty()) __builtin_trap();
    CheckText(screen.text);
  }
  // The list's own text reads back whole.
  const kestrin::SavedScreens again = kestrin::ScreensFromText(kestrin::ScreensText(read.screens));
  if (again.screens.size() != read.screens.size() || again.dropped != 0) __builtin_trap();
  for (size_t k = 0; k < read.screens.size(); ++k) {
    if (again.screens[k].name != read.screens[k].name ||
        again.screens[k].text != read.screens[k].text) {
      __builtin_trap();
    }
  }
  CheckText(bytes);
  return 0;
}
