// Settings and state in INI files of the program folder ("config.ini",
// "download.ini"): [section] lines and key=value lines.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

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

// The value of `key` in `section` of INI text held in memory (a resource),
// read as the files are; `fallback` when missing.
std::string IniTextValue(std::string_view text, const std::string& section, const std::string& key,
                         const std::string& fallback = "");

}  // namespace kestrin
