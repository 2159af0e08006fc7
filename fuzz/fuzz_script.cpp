// Any bytes as an xqmtool script over the headless client (no data files):
// refused with a line number, or run to the end.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/Client.h"
#include "shell/ScriptRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static kestrin::Client* client = [] {
    auto* c = new kestrin::Client();
    c->Start();
    return c;
  }();
  const std::string script(reinterpret_cast<const char*>(data), size);
  std::vector<kestrin::ScriptLine> lines;
  std::string error, out;
  if (kestrin::ParseScript(script, client->Directory(), lines, error)) {
    kestrin::RunScript(lines, client->Directory(), out);
  }
  return 0;
}
