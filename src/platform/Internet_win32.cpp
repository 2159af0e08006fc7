// HTTP through WinInet. Each request gets the time-outs itself (set on the
// session alone, some WinInet versions never apply them), and the blocking
// calls run on a call thread that is waited for at most a little longer
// than those time-outs after the last byte came. A body is read only as far
// as it has arrived (asking first how much has), so that "nothing for the
// time-out" is what ends a read, not a slow line; one trip to the call
// thread takes what comes within a short slice of time, up to a megabyte,
// since each trip costs far more than a read.
#include <windows.h>
// after windows.h
#include <wininet.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/CallThread_win32.h"
#include "platform/Internet_win32.h"
#include "platform/LateBinding_win32.h"

namespace kestrin {

#define NET(function) LATE(L"wininet.dll", function)

namespace {

using std::chrono::milliseconds;

// Connecting and the answer's head; then each piece of the body. The
// margin lets WinInet's own time-out end the call first where it works.
constexpr milliseconds kSendLimit(2 * kNetworkTimeoutMs + 1000);
constexpr milliseconds kReadLimit(kNetworkTimeoutMs + 1000);
// One trip to the call thread reads at most this much, for at most this
// long (then the caller sees the bytes, its progress and its stop requests).
constexpr DWORD kTripBytes = DWORD{1} << 20;
constexpr milliseconds kTripTime(50);

constexpr DWORD kRequestFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                                INTERNET_FLAG_PRAGMA_NOCACHE | INTERNET_FLAG_NO_COOKIES |
                                INTERNET_FLAG_NO_UI | INTERNET_FLAG_KEEP_CONNECTION;

void SetTimeouts(HINTERNET handle) {
  DWORD timeout = kNetworkTimeoutMs;
  for (DWORD option :
       {DWORD{INTERNET_OPTION_CONNECT_TIMEOUT}, DWORD{INTERNET_OPTION_SEND_TIMEOUT},
        DWORD{INTERNET_OPTION_RECEIVE_TIMEOUT}, DWORD{INTERNET_OPTION_CONTROL_SEND_TIMEOUT},
        DWORD{INTERNET_OPTION_CONTROL_RECEIVE_TIMEOUT}, DWORD{INTERNET_OPTION_DATA_SEND_TIMEOUT},
        DWORD{INTERNET_OPTION_DATA_RECEIVE_TIMEOUT}}) {
    NET(InternetSetOptionA)(handle, option, &timeout, sizeof timeout);
  }
}

// A failure that means "nothing arrived in time".
bool IsTimeout(DWORD error) {
  return error == ERROR_INTERNET_TIMEOUT || error == WSAETIMEDOUT;
}

int StatusOf(HINTERNET request) {
  DWORD status = 0;
  DWORD size = sizeof status;
  if (!NET(HttpQueryInfoA)(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size,
                           nullptr)) {
    return 0;
  }
  return static_cast<int>(status);
}

// The Content-Length header as a number; nullopt when there is none or it is
// not a number.
std::optional<uint64_t> ContentLengthOf(HINTERNET request) {
  char text[32];
  DWORD size = sizeof text;
  if (!NET(HttpQueryInfoA)(request, HTTP_QUERY_CONTENT_LENGTH, text, &size, nullptr))
    return std::nullopt;
  uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text, text + size, value);
  if (ec != std::errc() || end != text + size) return std::nullopt;
  return value;
}

// What the calling thread and the call thread share: the handles, and what
// the last call found. The handles are closed by whichever lets go last.
struct Connection {
  HINTERNET session = nullptr, connection = nullptr;
  // Read and written only on the call thread or after its call returned.
  bool ok = false;
  DWORD error = 0;
  int status = 0;
  std::optional<uint64_t> length;
  // A trip's bytes: the first `got` of `piece`, counted only once they are
  // there, so that what a trip left behind has read can still be taken.
  std::vector<char> piece = std::vector<char>(kTripBytes);
  std::atomic<DWORD> got{0};
  bool ended = false;  // the body's end was reached
  CallThread::Progress progress{0};

  ~Connection() {
    CloseRequest();
    if (connection) NET(InternetCloseHandle)(connection);
    if (session) NET(InternetCloseHandle)(session);
  }
  bool Open(const std::string& host, uint16_t port) {
    session = NET(InternetOpenA)("Orlend", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (!session) return false;
    SetTimeouts(session);
    connection = NET(InternetConnectA)(session, host.c_str(), port, nullptr, nullptr,
                                       INTERNET_SERVICE_HTTP, 0, 0);
    return connection != nullptr;
  }
  // A new request of `verb` for `path`, with the time-outs; false when it
  // cannot be made.
  bool OpenRequest(const char* verb, const std::string& path) {
    CloseRequest();
    HINTERNET made = NET(HttpOpenRequestA)(connection, verb, path.c_str(), nullptr, nullptr,
                                           nullptr, kRequestFlags, 0);
    if (!made) return false;
    SetTimeouts(made);
    std::lock_guard lock(mutex_);
    request_ = made;
    return true;
  }
  // The request's handle for one call on it, taken afresh for each call
  // (never kept in a variable): null once it was closed, so that a call
  // left behind fails there (a null handle is an invalid one) and never
  // uses a value the system may since have given to another request.
  HINTERNET Request() {
    std::lock_guard lock(mutex_);
    return request_;
  }
  // Any thread: closing the handle is how a blocking call on it is ended.
  void CloseRequest() {
    HINTERNET closing;
    {
      std::lock_guard lock(mutex_);
      closing = request_;
      request_ = nullptr;
    }
    if (closing) NET(InternetCloseHandle)(closing);
  }

  // The call thread's calls. Each notes whether it worked and its error.
  void Send() {
    ok = NET(HttpSendRequestA)(Request(), nullptr, 0, nullptr, 0);
    error = ok ? 0 : GetLastError();
    status = ok ? StatusOf(Request()) : 0;
    length = ok ? ContentLengthOf(Request()) : std::nullopt;
  }
  // Reads what arrives for a trip: each time waits for some of the body,
  // then takes what has come without waiting, `read_size` bytes at most per
  // read, until the trip's bytes or time are used up or the body has ended.
  void ReadArrived(DWORD read_size) {
    got = 0;
    DWORD have = 0;
    ok = true;
    const auto until = std::chrono::steady_clock::now() + kTripTime;
    bool more = true;
    while (ok && more) {
      DWORD available = 0;
      ok = NET(InternetQueryDataAvailable)(Request(), &available, 0, 0);
      if (!ok) break;
      CallThread::Note(progress);
      if (available == 0) {
        ended = true;
        break;
      }
      for (;;) {
        INTERNET_BUFFERSA taken{};
        taken.dwStructSize = sizeof taken;
        taken.lpvBuffer = piece.data() + have;
        taken.dwBufferLength = std::min(read_size, kTripBytes - have);
        ok = NET(InternetReadFileExA)(Request(), &taken, IRF_NO_WAIT, 0);
        // Some versions wait for a whole piece all the same, and hand over
        // what came with the failure: it is kept.
        have += std::min(taken.dwBufferLength, kTripBytes - have);
        got = have;
        if (!ok) break;
        CallThread::Note(progress);
        more = have < kTripBytes && std::chrono::steady_clock::now() < until;
        if (taken.dwBufferLength == 0 || !more) break;
      }
    }
    error = ok ? 0 : GetLastError();
    // What came before a failure is kept; the failure shows next time.
    if (!ok && have > 0) ok = true;
  }

 private:
  std::mutex mutex_;
  HINTERNET request_ = nullptr;
};

// One bounded call: `call` on the call thread, with the connection it
// shares; the request is closed when the wait ends early. True when the
// call returned in time and worked.
bool Bounded(CallThread& calls, const std::shared_ptr<Connection>& connection,
             std::function<void(Connection&)> call, milliseconds limit, bool& stalled,
             const std::function<bool()>& pump = {}) {
  const CallThread::Outcome outcome =
      calls.Run([connection, call = std::move(call)] { call(*connection); }, limit,
                [connection] { connection->CloseRequest(); }, pump, &connection->progress);
  stalled =
      outcome == CallThread::Outcome::kTimedOut ||
      (outcome == CallThread::Outcome::kDone && !connection->ok && IsTimeout(connection->error));
  return outcome == CallThread::Outcome::kDone && connection->ok;
}

void Send(Connection& c) {
  c.Send();
}

class InternetTransfer : public HttpTransfer {
 public:
  InternetTransfer(std::shared_ptr<Connection> connection, std::function<bool()> pump)
      : connection_(std::move(connection)), pump_(std::move(pump)) {}

  uint64_t HeadContentLength(const std::string& path) override {
    stalled_ = false;
    if (!connection_->OpenRequest("HEAD", path)) return 0;
    bool stalled = false;
    const bool sent = Bounded(calls_, connection_, Send, kSendLimit, stalled, pump_);
    stalled_ = stalled;
    const uint64_t length = sent ? connection_->length.value_or(0) : 0;
    connection_->CloseRequest();
    return length;
  }

  bool SendGet(const std::string& path, uint64_t from, int& status) override {
    held_.clear();
    taken_ = 0;
    stalled_ = false;
    failed_ = false;
    if (!connection_->OpenRequest("GET", path)) return false;
    if (from > 0) {
      const std::string range = "Range: bytes=" + std::to_string(from) + "-\r\n";
      NET(HttpAddRequestHeadersA)
      (connection_->Request(), range.c_str(), static_cast<DWORD>(-1), HTTP_ADDREQ_FLAG_ADD_IF_NEW);
    }
    bool stalled = false;
    const bool sent = Bounded(calls_, connection_, Send, kSendLimit, stalled, pump_);
    stalled_ = stalled;
    if (!sent) return false;
    status = connection_->status;
    return true;
  }

  // The caller's blocks are small; the system is asked for larger pieces,
  // and a trip to the call thread takes what comes in a short time.
  bool Read(char* buffer, size_t capacity, size_t& got) override {
    got = 0;
    if (taken_ == held_.size()) {
      if (failed_) return false;
      // Nothing runs on the call thread between two trips.
      connection_->got = 0;
      bool stalled = false;
      const bool read = Bounded(
          calls_, connection_, [](Connection& c) { c.ReadArrived(kPiece); }, kReadLimit, stalled,
          pump_);
      stalled_ = stalled;
      // A trip waited for in vain may have read some first: that is taken,
      // once, and the next read fails.
      const DWORD came = connection_->got;
      failed_ = !read;
      if (!read && came == 0) return false;
      held_.assign(connection_->piece.data(), connection_->piece.data() + came);
      taken_ = 0;
      if (held_.empty()) return true;  // the end of the body
    }
    got = std::min(capacity, held_.size() - taken_);
    std::memcpy(buffer, held_.data() + taken_, got);
    taken_ += got;
    return true;
  }

  std::optional<uint64_t> ContentLength() const override { return connection_->length; }

  void Cancel() override { calls_.Cancel(); }
  bool Stalled() const override { return stalled_; }

 private:
  // A read asks for this much at most: a version of WinInet that waits for
  // a whole piece then still notes progress every few seconds on a line of
  // some tens of kilobytes a second.
  static constexpr DWORD kPiece = DWORD{1} << 16;
  std::shared_ptr<Connection> connection_;
  std::function<bool()> pump_;
  CallThread calls_;  // ends before the connection is let go
  std::vector<char> held_;
  size_t taken_ = 0;
  bool stalled_ = false;
  bool failed_ = false;  // a trip failed: the body ends here
};

}  // namespace

std::unique_ptr<HttpTransfer> OpenInternetTransfer(const std::string& host, uint16_t port,
                                                   const std::function<bool()>& pump) {
  auto connection = std::make_shared<Connection>();
  if (!connection->Open(host, port)) return nullptr;
  return std::make_unique<InternetTransfer>(std::move(connection), pump);
}

}  // namespace kestrin
