// What the data update needs from the system: a TCP exchange, HTTP transfers,
// a signature check and starting a program. The client and the Windows
// build of xqmtool use the Win32 implementation; elsewhere every service
// reports that it is not available, and tests put their own in its place.
//
// Every network wait is bounded by the services themselves, whatever the
// system's HTTP library does with its own time-outs: a call that receives
// nothing for the time-out ends as a failure.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kestrin {

// Nothing arrives for this long: the call has failed (a stall).
inline constexpr int kNetworkTimeoutMs = 2000;

// HTTP requests to one server and their bodies, read piece by piece: the one
// way a package comes down, whether a window waits for it or a worker
// thread fetches it. Made by UpdateServices::OpenTransfer; used on one
// thread, except Cancel.
class HttpTransfer {
 public:
  virtual ~HttpTransfer() = default;
  // The Content-Length of a HEAD request for `path`; 0 when the request
  // fails or the answer has none.
  virtual uint64_t HeadContentLength(const std::string& path) = 0;
  // Sends a GET for `path`, asking for the bytes from `from` on when it is
  // above 0. False when it cannot be sent; else `status` is the answer's.
  virtual bool SendGet(const std::string& path, uint64_t from, int& status) = 0;
  // The Content-Length of the last GET's answer; nullopt when it has none
  // or it is not a number.
  virtual std::optional<uint64_t> ContentLength() const = 0;
  // The next piece of the body: false when the read fails; `got` is 0 at
  // the end of the body.
  virtual bool Read(char* buffer, size_t capacity, size_t& got) = 0;
  // Any thread: the call that waits now fails at once, and so does every
  // later one.
  virtual void Cancel() = 0;
  // Whether the last call failed because nothing arrived for the time-out
  // (the server stalled), rather than with an error of the connection.
  virtual bool Stalled() const = 0;
};

// How a started program ended.
struct ProgramRun {
  enum class End {
    kNotStarted,
    kExited,   // by itself, with `code`
    kStopped,  // ended by the caller after the time it was given
    kRunning,  // left running (the caller is ending)
  };
  End end = End::kNotStarted;
  uint32_t code = 0;
};

class UpdateServices {
 public:
  virtual ~UpdateServices() = default;

  // Whether this build can reach a data service at all (a build without an
  // HTTP client cannot, and every request of it fails).
  virtual bool CanUpdate() const { return true; }

  // Sends `request` over a new TCP connection to host:port and collects the
  // answer until the peer closes, a receive fails or waits `timeout_ms` in
  // vain, or `complete` says the answer so far is whole. Connecting and
  // sending have the same time-out, and the whole exchange, the name lookup
  // included, ends after four times it. While it waits, `pump` runs
  // whenever window messages wait; when it returns false the exchange ends
  // with what has come. Empty when nothing could be sent.
  virtual std::string TcpExchange(const std::string& host, uint16_t port, std::string_view request,
                                  int timeout_ms,
                                  const std::function<bool(std::string_view)>& complete,
                                  const std::function<bool()>& pump) = 0;

  // Transfers from http://host:port, never from a cache; null when no
  // session can be opened. While a call of the transfer waits, `pump` (when
  // given) runs whenever window messages wait for the calling thread; when
  // it returns false the transfer is cancelled.
  virtual std::unique_ptr<HttpTransfer> OpenTransfer(const std::string& host, uint16_t port,
                                                     const std::function<bool()>& pump) = 0;

  // Whether `signature` (r and s, 32 bytes each, big-endian) is an ECDSA
  // P-256 signature of the SHA-256 of `data` by the public key X and Y (32
  // bytes each, big-endian).
  virtual bool VerifySignature(std::string_view data, std::string_view signature,
                               std::string_view public_key) = 0;

  // Starts a program with no arguments and no window of its own, and waits
  // for it to end, running `pump` whenever window messages wait. A program
  // still running after `limit` is ended (and its end waited for). When
  // `pump` returns false (the client is ending) it waits a few seconds more
  // without it, then leaves the program running.
  virtual ProgramRun RunHidden(const std::filesystem::path& program,
                               const std::function<bool()>& pump,
                               std::chrono::milliseconds limit) = 0;
};

// The system's services: each program makes one and hands it to its client.
std::unique_ptr<UpdateServices> MakeSystemUpdateServices();

}  // namespace kestrin
