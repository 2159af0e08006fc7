// xqmtool: the headless front end of the client, for scripted exports and for
// exercising whole pages without a window.
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "DumpCommand.h"
#include "ScriptRunner.h"
#include "data/ProgramFolder.h"
#include "platform/Gbk.h"
#include "shell/Client.h"

namespace {

const char kUsage[] =
    "usage:\n"
    "  xqmtool dump FILE             one data file, restored, as CSV\n"
    "  xqmtool run DIR [SCRIPT]      the client's pages headless on the program\n"
    "                                folder DIR, driven by SCRIPT (standard input\n"
    "                                when omitted)\n";

void Write(const std::string& text, FILE* stream) {
  if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

bool ReadAll(const std::string& path, std::string& text) {
  if (path.empty()) {
    std::ostringstream buffer;
    buffer << std::cin.rdbuf();
    text = buffer.str();
    return true;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

int RunCommand(const std::vector<std::string>& args) {
  using namespace kestrin;
  const std::string folder = args[0];
  const std::string script_path = args.size() > 1 ? args[1] : "";
  std::string script;
  if (!ReadAll(script_path, script)) {
    Write("xqmtool: cannot read " + script_path + "\n", stderr);
    return 1;
  }
  SetProgramFolder(folder);
  Client client;
  std::vector<ScriptLine> lines;
  std::string error;
  if (!ParseScript(script, client.Directory(), lines, error)) {
    Write("xqmtool: " + error + "\n", stderr);
    return 2;
  }
  std::string out;
  try {
    client.Start();
  } catch (const std::exception& e) {
    // The client shows a start-up error and ends.
    Write(out + "! error " + GbkToUtf8(e.what()) + "\n", stdout);
    return 1;
  }
  RunScript(lines, client.Directory(), out);
  Write(out, stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stdin), _O_BINARY);
#endif
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    Write(kUsage, stderr);
    return 2;
  }
  const std::string command = args[0];
  args.erase(args.begin());
  if (command == "dump" && args.size() == 1) {
    std::string out, error;
    const int status = kestrin::DumpDataFile(args[0], out, error);
    Write(out, stdout);
    Write(error, stderr);
    return status;
  }
  if (command == "run" && (args.size() == 1 || args.size() == 2)) return RunCommand(args);
  Write(kUsage, stderr);
  return 2;
}
