// The INI files as the Windows profile functions read and write them:
// section and key names compared without case, blanks around them and
// around values ignored, lines ending in CR LF.
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/FileBytes.h"
#include "platform/IniFile.h"

namespace kestrin {

namespace {

std::string Trimmed(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= 32) ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
  return text.substr(begin, end - begin);
}

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[k]) != lower(b[k])) return false;
  }
  return true;
}

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

bool WriteLines(const std::filesystem::path& file, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return ReplaceWholeFile(file, text);
}

// A section header's name, or nothing when the line is none.
bool SectionOf(const std::string& line, std::string& name) {
  const std::string text = Trimmed(line);
  if (text.size() < 2 || text.front() != '[') return false;
  const size_t close = text.find(']');
  if (close == std::string::npos) return false;
  name = Trimmed(text.substr(1, close - 1));
  return true;
}

bool KeyOf(const std::string& line, std::string& key, std::string& value) {
  const size_t equals = line.find('=');
  if (equals == std::string::npos) return false;
  key = Trimmed(line.substr(0, equals));
  value = Trimmed(line.substr(equals + 1));
  return true;
}

}  // namespace

std::string ReadIniValue(const std::filesystem::path& file, const std::string& section,
                         const std::string& key, const std::string& fallback) {
  bool inside = false;
  for (const std::string& line : ReadLines(file)) {
    std::string name, found_key, value;
    if (SectionOf(line, name)) {
      inside = SameName(name, section);
    } else if (inside && KeyOf(line, found_key, value) && SameName(found_key, key)) {
      return value;
    }
  }
  return fallback;
}

bool WriteIniValue(const std::filesystem::path& file, const std::string& section,
                   const std::string& key, const std::string& value) {
  std::vector<std::string> lines = ReadLines(file);
  bool inside = false;
  size_t section_end = lines.size();
  bool have_section = false;
  for (size_t k = 0; k < lines.size(); ++k) {
    std::string name, found_key, old;
    if (SectionOf(lines[k], name)) {
      if (inside) {
        section_end = k;
        break;
      }
      inside = SameName(name, section);
      if (inside) have_section = true;
    } else if (inside && KeyOf(lines[k], found_key, old) && SameName(found_key, key)) {
      lines[k] = key + "=" + value;
      return WriteLines(file, lines);
    }
  }
  if (!have_section) {
    lines.push_back("[" + section + "]");
    section_end = lines.size();
  }
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(section_end), key + "=" + value);
  return WriteLines(file, lines);
}

bool EraseIniSection(const std::filesystem::path& file, const std::string& section) {
  std::vector<std::string> lines = ReadLines(file);
  std::vector<std::string> kept;
  bool inside = false;
  for (const std::string& line : lines) {
    std::string name;
    if (SectionOf(line, name)) inside = SameName(name, section);
    if (!inside) kept.push_back(line);
  }
  if (kept.size() == lines.size()) return true;
  return WriteLines(file, kept);
}

}  // namespace kestrin
