/*
 * Splits INI text into lines and sorts each into header, key line or neither. IniTextValue walks
 * the lines in order, remembering only whether the last header named the wanted section; the
 * helpers in ini keep no state, so code that rewrites files can apply the same rules.
 */
#include "platform/IniText.h"

#include "platform/IniFile.h"

namespace kestrin {

namespace {

// Compared as unsigned: GBK bytes from 0x80 up would be negative in a signed char and be trimmed
// as blanks.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32) text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) text.remove_suffix(1);
  return text;
}

}  // namespace

namespace ini {

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    // A line end at the very end adds no empty line: "a\r\nb\n" gives a and b. Blank lines in
    // between are kept.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

bool SectionOf(std::string_view line, std::string& name) {
  const std::string_view text = Trimmed(line);
  if (text.size() < 2 || text.front() != '[') return false;
  const size_t close = text.find(']');
  if (close == std::string_view::npos) return false;
  // Text after the bracket is ignored: "[ Main ] x" gives Main.
  name = std::string(Trimmed(text.substr(1, close - 1)));
  return true;
}

bool KeyOf(std::string_view line, std::string& key, std::string& value) {
  // The first equals sign divides, so "a=b=c" is key a with value b=c.
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) return false;
  key = std::string(Trimmed(line.substr(0, equals)));
  value = std::string(Trimmed(line.substr(equals + 1)));
  return true;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[k]) != lower(b[k])) return false;
  }
  return true;
}

}  // namespace ini

std::string IniTextValue(std::string_view text, const std::string& section, const std::string& key,
                         const std::string& fallback) {
  bool inside = false;
  for (const std::string& line : ini::Lines(text)) {
    std::string name, found_key, value;
    if (ini::SectionOf(line, name)) {
      inside = ini::SameName(name, section);
    } else if (inside && ini::KeyOf(line, found_key, value) && ini::SameName(found_key, key)) {
      // The first match wins, and "key=" returns an empty value, not the fallback.
      return value;
    }
  }
  return fallback;
}

}  // namespace kestrin
