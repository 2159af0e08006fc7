// The INI files as the Windows profile functions read and write them:
// section and key names compared without case, blanks around them and
// around values ignored, lines ending in CR LF.
#include <vector>

#include "platform/FileBytes.h"
#include "platform/IniFile.h"
#include "platform/IniText.h"

namespace kestrin {

namespace {

using ini::KeyOf;
using ini::SameName;
using ini::SectionOf;

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::string text;
  if (!ReadWholeFile(file, text)) return {};
  return ini::Lines(text);
}

// ReadLines took the line ends off, so a rewrite ends every line in CR LF, also those that had a
// bare LF.
bool WriteLines(const std::filesystem::path& file, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return ReplaceWholeFile(file, text);
}

}  // namespace

std::string ReadIniValue(const std::filesystem::path& file, const std::string& section,
                         const std::string& key, const std::string& fallback) {
  std::string text;
  if (!ReadWholeFile(file, text)) return fallback;
  return IniTextValue(text, section, key, fallback);
}

bool WriteIniValue(const std::filesystem::path& file, const std::string& section,
                   const std::string& key, const std::string& value) {
  std::vector<std::string> lines = ReadLines(file);
  bool inside = false;
  // Where a new key goes: the end of the file, unless another header follows the section. With the
  // lines [a], x=1, [b], writing y to a stops at k = 2 and puts y=... before [b].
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
      // The whole line is replaced, taking the caller's spelling of the key. A repeat further down
      // stays, but IniTextValue returns the first match and so the new value.
      lines[k] = key + "=" + value;
      return WriteLines(file, lines);
    }
  }
  if (!have_section) {
    lines.push_back("[" + section + "]");
    // Taken again after the header was added; the old size would put the key above its own
    // section.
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
    // Decided anew at each header, so every section of that name goes, and lines ahead of the
    // first header stay.
    if (SectionOf(line, name)) inside = SameName(name, section);
    if (!inside) kept.push_back(line);
  }
  // Nothing was dropped: a missing section counts as success, and the file is neither rewritten
  // nor created.
  if (kept.size() == lines.size()) return true;
  return WriteLines(file, kept);
}

}  // namespace kestrin
