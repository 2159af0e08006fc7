#include "service/PinyinInitials.h"

#include <algorithm>
#include <array>

#include "platform/Gbk.h"
#include "service/PinyinTable.h"

namespace kestrin {

namespace {

// The prefixes a name carries on some days only.
constexpr std::array<std::u16string_view, 5> kDayPrefixes = {u"XD", u"XR", u"DR", u"N", u"C"};

// The name without its day's prefix: one of kDayPrefixes followed directly by
// a character that is not ASCII.
std::u16string_view WithoutDayPrefix(std::u16string_view name) {
  for (std::u16string_view prefix : kDayPrefixes) {
    if (name.size() > prefix.size() && name.starts_with(prefix) && name[prefix.size()] > 0x7F) {
      return name.substr(prefix.size());
    }
  }
  return name;
}

// An ASCII letter or digit as it stands in an abbreviation (a full-width
// one as its ASCII form), or 0.
char LetterOrDigit(char32_t c) {
  if (c >= 0xFF01 && c <= 0xFF5E) c -= 0xFF01 - 0x21;  // full-width forms
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<char>(c);
  return 0;
}

size_t LongestWord() {
  static const size_t longest = [] {
    size_t n = 0;
    for (const pinyin::NameWord& word : pinyin::NameWords()) n = std::max(n, word.text.size());
    return n;
  }();
  return longest;
}

// The longest word of the table that the text starts with, or null.
const pinyin::NameWord* WordAt(std::u16string_view text) {
  const auto words = pinyin::NameWords();
  for (size_t length = std::min(LongestWord(), text.size()); length >= 2; --length) {
    const std::u16string_view head = text.substr(0, length);
    const auto found = std::lower_bound(
        words.begin(), words.end(), head,
        [](const pinyin::NameWord& w, std::u16string_view t) { return w.text < t; });
    if (found != words.end() && found->text == head) return &*found;
  }
  return nullptr;
}

}  // namespace

char ReadingInitial(char32_t c) {
  const auto blocks = pinyin::InitialBlocks();
  auto after =
      std::upper_bound(blocks.begin(), blocks.end(), c,
                       [](char32_t v, const pinyin::InitialBlock& b) { return v < b.first; });
  if (after == blocks.begin()) return 0;
  const pinyin::InitialBlock& block = *(after - 1);
  const size_t index = c - block.first;
  if (index >= block.letters.size() || block.letters[index] == ' ') return 0;
  return block.letters[index];
}

std::string Abbreviation(std::string_view gbk_name) {
  // GBK holds characters of the Basic Multilingual Plane only, so each wide
  // unit is one code point whatever the width of wchar_t.
  const std::wstring wide = GbkToWide(gbk_name);
  const std::u16string whole(wide.begin(), wide.end());
  const std::u16string_view text = WithoutDayPrefix(whole);
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (const pinyin::NameWord* word = WordAt(text.substr(i))) {
      out += word->initials;
      i += word->text.size();
      continue;
    }
    const char32_t c = text[i++];
    if (char kept = LetterOrDigit(c)) {
      out.push_back(kept);
    } else if (char initial = ReadingInitial(c)) {
      out.push_back(initial);
    }
  }
  return out;
}

}  // namespace kestrin
