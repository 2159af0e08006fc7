// The program's arguments as UTF-8 texts. Windows hands a program its
// arguments in the system's ANSI code page, which cannot hold every
// character: there they are read again from the wide command line.
#pragma once

#include <string>
#include <vector>

namespace kestrin {

// The arguments after the program's name.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// Splits a wide command line as the C runtime does: spaces and tabs part
// arguments outside quotes; 2n backslashes before a quote are n backslashes
// and the quote opens or closes, 2n+1 are n and a quote; "" inside quotes is
// a quote.
std::vector<std::wstring> SplitCommandLine(std::wstring_view line);

}  // namespace kestrin
