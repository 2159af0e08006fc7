// INI text as the Windows profile functions read it: [section] lines and
// key=value lines, section and key names compared without case, blanks
// around names and values ignored, lines ending in CR LF or LF. Shared by
// the INI files outside Windows and by settings read from memory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestrin::ini {

// The text's lines, without their line ends.
std::vector<std::string> Lines(std::string_view text);
// A section header's name; false when the line is none.
bool SectionOf(std::string_view line, std::string& name);
// A key=value line's parts; false when the line is none.
bool KeyOf(std::string_view line, std::string& key, std::string& value);
// Whether two names are the same, letter case aside.
bool SameName(std::string_view a, std::string_view b);

}  // namespace kestrin::ini
