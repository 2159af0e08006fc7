// The data update's services on Windows: Winsock for the date exchange,
// WinInet for HTTP, CNG for the signature, the shell to start the package.
#include <winsock2.h>
#include <ws2tcpip.h>
// winsock2.h before windows.h, windows.h before the rest
#include <windows.h>
// the libraries' own headers
#include <bcrypt.h>
#include <shellapi.h>
#include <wininet.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

#include "platform/LateBinding_win32.h"
#include "platform/Sha256.h"
#include "platform/UpdateServices.h"

namespace kestrin {

// The network, crypto and shell libraries load when the data update first
// needs them.
#define NET(function) LATE(L"wininet.dll", function)
#define SOCK(function) LATE(L"ws2_32.dll", function)
#define CNG(function) LATE(L"bcrypt.dll", function)

namespace {

// No answer, body or signed file of ours comes near these.
constexpr size_t kMaxAnswer = size_t{1} << 20;
constexpr size_t kMaxBody = size_t{1} << 30;
constexpr DWORD kHttpTimeoutMs = 2000;

class Socket {
 public:
  explicit Socket(SOCKET s) : s_(s) {}
  ~Socket() {
    if (s_ != INVALID_SOCKET) SOCK(closesocket)(s_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  SOCKET get() const { return s_; }

 private:
  SOCKET s_;
};

// Connects within the time-out (a host that never answers must not hold the
// window for the system's much longer connect time-out).
bool ConnectWithin(SOCKET s, const sockaddr* address, int length, int timeout_ms) {
  u_long non_blocking = 1;
  SOCK(ioctlsocket)(s, FIONBIO, &non_blocking);
  if (SOCK(connect)(s, address, length) == SOCKET_ERROR) {
    if (SOCK(WSAGetLastError)() != WSAEWOULDBLOCK) return false;
    fd_set writable, failed;
    writable.fd_count = failed.fd_count = 1;
    writable.fd_array[0] = failed.fd_array[0] = s;
    timeval limit{timeout_ms / 1000, (timeout_ms % 1000) * 1000};
    // Writable once connected; a failure shows in SO_ERROR below.
    if (SOCK(select)(0, nullptr, &writable, &failed, &limit) <= 0) return false;
    int error = 0;
    int size = sizeof error;
    if (SOCK(getsockopt)(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size) != 0 ||
        error != 0) {
      return false;
    }
  }
  non_blocking = 0;
  SOCK(ioctlsocket)(s, FIONBIO, &non_blocking);
  return true;
}

class Internet {
 public:
  explicit Internet(HINTERNET handle = nullptr) : handle_(handle) {}
  ~Internet() { Reset(); }
  Internet(const Internet&) = delete;
  Internet& operator=(const Internet&) = delete;
  void Reset(HINTERNET handle = nullptr) {
    if (handle_) NET(InternetCloseHandle)(handle_);
    handle_ = handle;
  }
  HINTERNET get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  HINTERNET handle_;
};

HINTERNET OpenSession() {
  HINTERNET session =
      NET(InternetOpenA)("Orlend", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  if (!session) return nullptr;
  DWORD timeout = kHttpTimeoutMs;
  for (DWORD option :
       {DWORD{INTERNET_OPTION_CONNECT_TIMEOUT}, DWORD{INTERNET_OPTION_SEND_TIMEOUT},
        DWORD{INTERNET_OPTION_RECEIVE_TIMEOUT}, DWORD{INTERNET_OPTION_CONTROL_SEND_TIMEOUT},
        DWORD{INTERNET_OPTION_CONTROL_RECEIVE_TIMEOUT}}) {
    NET(InternetSetOptionA)(session, option, &timeout, sizeof timeout);
  }
  return session;
}

constexpr DWORD kRequestFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                                INTERNET_FLAG_PRAGMA_NOCACHE | INTERNET_FLAG_NO_COOKIES |
                                INTERNET_FLAG_NO_UI | INTERNET_FLAG_KEEP_CONNECTION;

HINTERNET OpenRequest(HINTERNET connection, const char* verb, const std::string& path) {
  return NET(HttpOpenRequestA)(connection, verb, path.c_str(), nullptr, nullptr, nullptr,
                               kRequestFlags, 0);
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

class WinInetTransfer : public HttpTransfer {
 public:
  WinInetTransfer(HINTERNET session, HINTERNET connection)
      : session_(session), connection_(connection) {}
  ~WinInetTransfer() override {
    get_.Reset();
    connection_.Reset();
    session_.Reset();
  }

  uint64_t HeadContentLength(const std::string& path) override {
    Internet head(OpenRequest(connection_.get(), "HEAD", path));
    if (!head || !NET(HttpSendRequestA)(head.get(), nullptr, 0, nullptr, 0)) return 0;
    return ContentLengthOf(head.get()).value_or(0);
  }

  bool SendGet(const std::string& path, uint64_t from, int& status) override {
    held_.clear();
    taken_ = 0;
    get_.Reset(OpenRequest(connection_.get(), "GET", path));
    if (!get_) return false;
    if (from > 0) {
      const std::string range = "Range: bytes=" + std::to_string(from) + "-\r\n";
      NET(HttpAddRequestHeadersA)
      (get_.get(), range.c_str(), static_cast<DWORD>(-1), HTTP_ADDREQ_FLAG_ADD_IF_NEW);
    }
    if (!NET(HttpSendRequestA)(get_.get(), nullptr, 0, nullptr, 0)) return false;
    status = StatusOf(get_.get());
    return true;
  }

  // The caller's blocks are small; the system is asked for a larger piece
  // at a time (each request of the system costs far more than a copy). A
  // piece is small enough that a slow connection still shows progress and
  // pauses within a fraction of a second at a hundred kilobytes a second.
  bool Read(char* buffer, size_t capacity, size_t& got) override {
    got = 0;
    if (taken_ == held_.size()) {
      held_.resize(kPiece);
      DWORD read = 0;
      if (!NET(InternetReadFile)(get_.get(), held_.data(), static_cast<DWORD>(kPiece), &read)) {
        return false;
      }
      held_.resize(read);
      taken_ = 0;
      if (read == 0) return true;  // the end of the body
    }
    got = std::min(capacity, held_.size() - taken_);
    std::memcpy(buffer, held_.data() + taken_, got);
    taken_ += got;
    return true;
  }

 private:
  static constexpr size_t kPiece = size_t{1} << 16;
  Internet session_, connection_, get_;
  std::string held_;
  size_t taken_ = 0;
};

class BcryptAlgorithm {
 public:
  explicit BcryptAlgorithm(const wchar_t* name) {
    if (CNG(BCryptOpenAlgorithmProvider)(&handle_, name, nullptr, 0) != 0) handle_ = nullptr;
  }
  ~BcryptAlgorithm() {
    if (handle_) CNG(BCryptCloseAlgorithmProvider)(handle_, 0);
  }
  BcryptAlgorithm(const BcryptAlgorithm&) = delete;
  BcryptAlgorithm& operator=(const BcryptAlgorithm&) = delete;
  BCRYPT_ALG_HANDLE get() const { return handle_; }

 private:
  BCRYPT_ALG_HANDLE handle_ = nullptr;
};

class WindowsServices : public UpdateServices {
 public:
  std::string TcpExchange(const std::string& host, uint16_t port, std::string_view request,
                          int timeout_ms,
                          const std::function<bool(std::string_view)>& complete) override {
    WSADATA data;
    if (SOCK(WSAStartup)(MAKEWORD(2, 2), &data) != 0) return {};
    std::string answer = Exchange(host, port, request, timeout_ms, complete);
    SOCK(WSACleanup)();
    return answer;
  }

  bool HttpGet(const std::string& host, uint16_t port, const std::string& path, std::string& body,
               const std::function<void()>& pump) override {
    body.clear();
    Internet session(OpenSession());
    if (!session) return false;
    Internet connection(NET(InternetConnectA)(session.get(), host.c_str(), port, nullptr, nullptr,
                                              INTERNET_SERVICE_HTTP, 0, 0));
    if (!connection) return false;
    Internet request(OpenRequest(connection.get(), "GET", path));
    if (!request || !NET(HttpSendRequestA)(request.get(), nullptr, 0, nullptr, 0)) return false;
    if (StatusOf(request.get()) != 200) return false;
    const std::optional<uint64_t> length = ContentLengthOf(request.get());
    if (length && *length > kMaxBody) return false;
    if (length) body.reserve(static_cast<size_t>(*length));
    std::string piece(10241, '\0');  // read as the data-update page always has
    for (;;) {
      DWORD got = 0;
      if (!NET(InternetReadFile)(request.get(), piece.data(), static_cast<DWORD>(piece.size()),
                                 &got)) {
        return false;
      }
      if (got == 0) break;
      if (body.size() + got > kMaxBody) return false;
      body.append(piece.data(), got);
      if (pump) pump();
    }
    // A connection that ends before the announced length is a broken
    // transfer, not a whole body.
    return !length || body.size() == *length;
  }

  std::unique_ptr<HttpTransfer> OpenTransfer(const std::string& host, uint16_t port) override {
    HINTERNET session = OpenSession();
    if (!session) return nullptr;
    HINTERNET connection = NET(InternetConnectA)(session, host.c_str(), port, nullptr, nullptr,
                                                 INTERNET_SERVICE_HTTP, 0, 0);
    if (!connection) {
      NET(InternetCloseHandle)(session);
      return nullptr;
    }
    return std::make_unique<WinInetTransfer>(session, connection);
  }

  bool VerifySignature(std::string_view data, std::string_view signature,
                       std::string_view public_key) override {
    if (signature.size() != 64 || public_key.size() != 64) return false;
    const auto digest = SystemSha256(data);
    if (!digest) return false;
    BcryptAlgorithm algorithm(BCRYPT_ECDSA_P256_ALGORITHM);
    if (!algorithm.get()) return false;
    unsigned char blob[sizeof(BCRYPT_ECCKEY_BLOB) + 64];
    BCRYPT_ECCKEY_BLOB header{BCRYPT_ECDSA_PUBLIC_P256_MAGIC, 32};
    std::memcpy(blob, &header, sizeof header);
    std::memcpy(blob + sizeof header, public_key.data(), 64);
    BCRYPT_KEY_HANDLE key = nullptr;
    if (CNG(BCryptImportKeyPair)(algorithm.get(), nullptr, BCRYPT_ECCPUBLIC_BLOB, &key, blob,
                                 sizeof blob, 0) != 0) {
      return false;
    }
    unsigned char signature_bytes[64];
    std::memcpy(signature_bytes, signature.data(), 64);
    const NTSTATUS status = CNG(BCryptVerifySignature)(
        key, nullptr, const_cast<PUCHAR>(digest->data()), 32, signature_bytes, 64, 0);
    CNG(BCryptDestroyKey)(key);
    return status == 0;
  }

  std::optional<uint32_t> RunHidden(const std::filesystem::path& program,
                                    const std::function<void()>& pump) override {
    const std::wstring file = program.wstring();
    const std::wstring folder = program.parent_path().wstring();
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.lpVerb = L"open";
    info.lpFile = file.c_str();
    info.lpDirectory = folder.c_str();
    info.nShow = SW_HIDE;
    if (!LATE(L"shell32.dll", ShellExecuteExW)(&info) || !info.hProcess) return std::nullopt;
    for (;;) {
      const DWORD woke = MsgWaitForMultipleObjects(1, &info.hProcess, FALSE, INFINITE, QS_ALLINPUT);
      if (woke == WAIT_OBJECT_0) break;
      if (woke == WAIT_FAILED) {
        WaitForSingleObject(info.hProcess, INFINITE);
        break;
      }
      if (pump) {
        pump();
      } else {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
      }
    }
    DWORD code = 1;
    GetExitCodeProcess(info.hProcess, &code);
    CloseHandle(info.hProcess);
    return static_cast<uint32_t>(code);
  }

 private:
  static std::string Exchange(const std::string& host, uint16_t port, std::string_view request,
                              int timeout_ms,
                              const std::function<bool(std::string_view)>& complete) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* found = nullptr;
    if (SOCK(getaddrinfo)(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 ||
        !found) {
      return {};
    }
    Socket s(SOCK(socket)(found->ai_family, found->ai_socktype, found->ai_protocol));
    const bool connected =
        s.get() != INVALID_SOCKET &&
        ConnectWithin(s.get(), found->ai_addr, static_cast<int>(found->ai_addrlen), timeout_ms);
    SOCK(freeaddrinfo)(found);
    if (!connected) return {};
    const DWORD timeout = static_cast<DWORD>(timeout_ms);
    SOCK(setsockopt)
    (s.get(), SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    SOCK(setsockopt)
    (s.get(), SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    for (size_t sent = 0; sent < request.size();) {
      const int n =
          SOCK(send)(s.get(), request.data() + sent, static_cast<int>(request.size() - sent), 0);
      if (n <= 0) return {};
      sent += static_cast<size_t>(n);
    }
    std::string answer;
    char piece[1024];
    while (answer.size() < kMaxAnswer) {
      const int n = SOCK(recv)(s.get(), piece, sizeof piece, 0);
      if (n <= 0) break;
      answer.append(piece, static_cast<size_t>(n));
      if (complete && complete(answer)) break;
    }
    return answer;
  }
};

}  // namespace

UpdateServices& SystemUpdateServices() {
  static WindowsServices services;
  return services;
}

}  // namespace kestrin
