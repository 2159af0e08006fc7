// Stand-ins for the system's update services in native tests: a data
// service held in memory, a signature that is a checksum of the bytes and
// the key, and a "started package" that installs itself as the real one does.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "package/DataPackage.h"
#include "platform/FileBytes.h"
#include "platform/UpdateServices.h"

namespace kestrin::test {

// Not a hash anyone should use: distinct enough for tests.
Sha256Digest FakeSha256(std::string_view bytes);
// The test key: 64 bytes, and its hex form for "config.ini".
std::string FakeKey(char seed = 7);
std::string FakeKeyHex(char seed = 7);
std::string FakeSign(std::string_view bytes, const std::string& key);

// A program that ended by itself with `code`.
inline ProgramRun Exited(uint32_t code) {
  return {ProgramRun::End::kExited, code};
}

// A package in the real format, signed with the fake signature.
std::string MakePackage(const std::vector<PackageContent>& files, const std::string& date,
                        char key_seed = 7);

// How the fake data service answers the worker's transfer.
struct FakeFile {
  enum class Kind {
    kNormal,       // HEAD length, Range honoured
    kNoLength,     // HEAD without Content-Length
    kIgnoreRange,  // 200 with the whole body whatever the Range
    kOversize,     // the body runs 1000 bytes past the announced size
    kTruncate,     // the body ends (cleanly) at `cut`
    kFailRead,     // a read fails at `cut`
    kStall,        // nothing more comes at `cut`: the read fails as a stall
    kHang,         // a read at `cut` waits until the transfer is cancelled
    kNotFound,     // 404
  };
  std::string content;
  Kind kind = Kind::kNormal;
  size_t cut = 0;
};

class FakeServices : public UpdateServices {
 public:
  // The date exchange.
  std::string date_answer;
  std::string last_request;
  std::string last_host;
  uint16_t last_port = 0;
  int exchanges = 0;
  bool stopped_early = false;  // `complete` said the answer was whole

  // The packages of the data-update page (the paths that end in ".bin"):
  // path -> body, answered 200 with its length; a missing path fails.
  std::map<std::string, std::string> bodies;
  std::vector<std::string> gets;  // those paths asked for, in order
  bool get_fails = false;
  // False from a transfer's pump cancels it.

  // The worker's file (every other path) and the Range starts it was asked
  // for.
  FakeFile file;
  std::mutex mutex;
  std::vector<uint64_t> range_starts;
  // Runs before each block is read, on the transfer's thread.
  std::function<void(uint64_t position)> before_block;

  // RunHidden: the started program; by default it installs the package.
  std::function<ProgramRun(const std::filesystem::path&)> run;
  std::chrono::milliseconds last_limit{0};  // the time the last run was given
  int runs = 0;
  std::function<void()> during_run;  // e.g. a click while the package runs

  std::string TcpExchange(const std::string& host, uint16_t port, std::string_view request,
                          int timeout_ms, const std::function<bool(std::string_view)>& complete,
                          const std::function<bool()>& pump) override;
  std::unique_ptr<HttpTransfer> OpenTransfer(const std::string& host, uint16_t port,
                                             const std::function<bool()>& pump) override;
  bool VerifySignature(std::string_view data, std::string_view signature,
                       std::string_view public_key) override;
  ProgramRun RunHidden(const std::filesystem::path& program, const std::function<bool()>& pump,
                       std::chrono::milliseconds limit) override;
};

}  // namespace kestrin::test
