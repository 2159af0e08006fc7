// The installer's payload catalogue: one line per payload resource, naming
// the file it becomes, and the installer-wide texts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestrin::installer {

// "LumaroKestrin 4.0.9.8  安装程序": the caption of every wizard page.
extern const char* const kInstallCaption;
// The resource type of the payload.
extern const char* const kPayloadType;

// The 18 lines, in row order: "SPD_00 morvan config.ini", ...
std::vector<std::string> InitCatalogue();

// The resource name of a row, from its index: "SPD_0" and one digit, else
// "SPD_" and the number.
std::string ResourceName(size_t row);

// The file a line names: every occurrence of the resource name, then of
// "morvan", removed (case-sensitive), then the blanks at both ends.
std::string FileNameOf(std::string_view line, std::string_view resource);

// Whether the file is the client ("xqmxqm.exe" in any letter case).
bool IsClientProgram(std::string_view file_name);

// The rows of the system's network libraries: left out of the payload, and
// skipped by the copy step when their resource is absent.
bool IsSystemLibraryRow(size_t row);

// The install folder: the folder text + "\xqmxqm\", by plain concatenation.
std::string InstallDirOf(std::string_view folder_text);

}  // namespace kestrin::installer
