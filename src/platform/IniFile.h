// Settings and state in INI files of the program folder ("config.ini",
// "download.ini"): [section] lines and key=value lines.
#pragma once

#include <filesystem>
#include <string>

namespace kestrin {

// The value of `key` in `section`, or `fallback` when the file, the section
// or the key is missing. Text is GBK as stored.
std::string ReadIniValue(const std::filesystem::path& file, const std::string& section,
                         const std::string& key, const std::string& fallback = "");
// Writes the value, creating the file or the section when missing.
bool WriteIniValue(const std::filesystem::path& file, const std::string& section,
                   const std::string& key, const std::string& value);
// Erases a section with all its keys.
bool EraseIniSection(const std::filesystem::path& file, const std::string& section);

}  // namespace kestrin
