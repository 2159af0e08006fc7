// What the data update needs from the system: a TCP exchange, HTTP transfers,
// a signature check and starting a program. The client and the Windows
// build of xqmtool use the Win32 implementation; elsewhere every service
// reports that it is not available, and tests put their own in its place.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kestrin {

// One HTTP request and its body, read piece by piece (the download worker's
// transfer). Made by UpdateServices::OpenTransfer; used on one thread.
class HttpTransfer {
 public:
  virtual ~HttpTransfer() = default;
  // The Content-Length of a HEAD request for `path`; 0 when the request
  // fails or the answer has none.
  virtual uint64_t HeadContentLength(const std::string& path) = 0;
  // Sends a GET for `path`, asking for the bytes from `from` on when it is
  // above 0. False when it cannot be sent; else `status` is the answer's.
  virtual bool SendGet(const std::string& path, uint64_t from, int& status) = 0;
  // The next piece of the body: false when the read fails; `got` is 0 at
  // the end of the body.
  virtual bool Read(char* buffer, size_t capacity, size_t& got) = 0;
};

class UpdateServices {
 public:
  virtual ~UpdateServices() = default;

  // Sends `request` over a new TCP connection to host:port and collects the
  // answer until the peer closes, a receive fails or waits `timeout_ms` in
  // vain, or `complete` says the answer so far is whole. Connecting and
  // sending have the same time-out. Empty when nothing could be sent.
  virtual std::string TcpExchange(const std::string& host, uint16_t port, std::string_view request,
                                  int timeout_ms,
                                  const std::function<bool(std::string_view)>& complete) = 0;

  // GET of http://host:port/path, never from a cache, into `body`; `pump`
  // runs between pieces. True only when the whole body arrived: a body
  // shorter than its Content-Length, a failed read or an answer other than
  // 200 is false.
  virtual bool HttpGet(const std::string& host, uint16_t port, const std::string& path,
                       std::string& body, const std::function<void()>& pump) = 0;

  // A transfer to host:port for the download worker; null when no session
  // can be opened.
  virtual std::unique_ptr<HttpTransfer> OpenTransfer(const std::string& host, uint16_t port) = 0;

  // Whether `signature` (r and s, 32 bytes each, big-endian) is an ECDSA
  // P-256 signature of the SHA-256 of `data` by the public key X and Y (32
  // bytes each, big-endian).
  virtual bool VerifySignature(std::string_view data, std::string_view signature,
                               std::string_view public_key) = 0;

  // Starts a program with no arguments and no window of its own, and waits
  // for it to end, running `pump` whenever window messages wait. Its exit
  // code; nullopt when it could not be started.
  virtual std::optional<uint32_t> RunHidden(const std::filesystem::path& program,
                                            const std::function<void()>& pump) = 0;
};

// The system's services.
UpdateServices& SystemUpdateServices();

}  // namespace kestrin
