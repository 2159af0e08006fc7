// `xqmtool run`: a script of user actions over the headless client.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "shell/Client.h"

namespace kestrin {

struct ScriptLine {
  int number = 0;
  std::string verb;    // call, select, set, type, key, click, paint, print, colours, get
  std::string target;  // PAGE.GRID, PAGE.OPERATION, PAGE.GRID.Property or PAGE
  std::string arg;     // the rest: value, text or "COL ROW"
};

// Reads a script (UTF-8). Blank lines and lines starting with "#" are
// skipped. Each line is checked against the client's names; the first line
// that cannot be understood is reported in `error` with its number.
bool ParseScript(const std::string& text, NameDirectory& directory, std::vector<ScriptLine>& lines,
                 std::string& error);

// What takes the output as it is made: called with `out` after each
// script line and each message, it may write it out and empty it.
using ScriptOutput = std::function<void(std::string& out)>;

// Runs the lines, appending the output (UTF-8) to `out`. Message boxes print
// "! message CAPTION: TEXT" (unless `capture_messages` is false: then the
// user interface in use shows them); an error that escapes an operation
// prints "! error TEXT" and the script goes on.
void RunScript(Client& client, const std::vector<ScriptLine>& lines, std::string& out,
               bool capture_messages = true, const ScriptOutput& output = {});

// Appends a table block: "# NAME ROWS COLS", then the rows as CSV.
void AppendTableBlock(std::string& out, const std::string& name, GridBinding& grid);
// Paints every cell once, then appends "# NAME ROWS COLS colours" and one
// letter per cell.
void AppendColourBlock(std::string& out, const std::string& name, GridBinding& grid);

}  // namespace kestrin
