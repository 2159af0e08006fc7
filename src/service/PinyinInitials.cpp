#include "service/PinyinInitials.h"

#include <algorithm>

#include "platform/Gbk.h"
#include "service/PinyinTable.h"

namespace kestrin {

namespace {

// An ASCII letter or digit as it stands in an abbreviation (a full-width
// one as its ASCII form), or 0.
char LetterOrDigit(char32_t c) {
  if (c >= 0xFF01 && c <= 0xFF5E) c -= 0xFF01 - 0x21;  // full-width forms
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<char>(c);
  return 0;
}

// The longest word of the list (longest first) that the text starts with,
// or null.
const pinyin::NameWord* WordAt(std::u32string_view text) {
  for (const pinyin::NameWord& word : pinyin::NameWords()) {
    if (text.starts_with(word.text)) return &word;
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
  const std::u32string text(wide.begin(), wide.end());
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (const pinyin::NameWord* word = WordAt(std::u32string_view(text).substr(i))) {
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
