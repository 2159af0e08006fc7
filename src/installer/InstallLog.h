// The install log "InsLog.log": one absolute path per line, every line
// ended by CR LF, in the system's ANSI code page (GBK), no header, no blank
// lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestrin::installer {

std::string FormatInstallLog(const std::vector<std::string>& paths);

// The lines of a log as written or edited by hand: a line ends at CR LF, a
// lone CR or a lone LF; the text after the last break is a line when it is
// not empty.
std::vector<std::string> ReadInstallLog(std::string_view text);

}  // namespace kestrin::installer
