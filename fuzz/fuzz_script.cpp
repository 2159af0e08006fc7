// Any bytes as an xqmtool script over the headless client on an empty folder
// of its own (no data files): refused with a line number, or run to the end.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/Client.h"
#include "shell/ScriptRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static kestrin::Client* client = [] {
    const auto folder = std::filesystem::temp_directory_path() / "kestrin-fuzz-script";
    std::filesystem::create_directories(folder);
    static const auto services = kestrin::MakeSystemUpdateServices();
    auto* context = new kestrin::ClientContext(folder, *services);
    auto* c = new kestrin::Client(*context);
    c->Start();
    return c;
  }();
  const std::string script(reinterpret_cast<const char*>(data), size);
  std::vector<kestrin::ScriptLine> lines;
  std::string error, out;
  if (kestrin::ParseScript(script, client->Directory(), lines, error)) {
    kestrin::RunScript(*client, lines, out);
  }
  return 0;
}
