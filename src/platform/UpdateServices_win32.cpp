// The data update's services on Windows: Winsock for the date exchange,
// WinInet for HTTP, CNG for the signature, the shell to start the package.
#include <winsock2.h>
#include <ws2tcpip.h>
// winsock2.h before windows.h, windows.h before the rest
#include <windows.h>
// the libraries' own headers
#include <bcrypt.h>
#include <shellapi.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/CallThread_win32.h"
#include "platform/Internet_win32.h"
#include "platform/LateBinding_win32.h"
#include "platform/Sha256.h"
#include "platform/UpdateServices.h"

namespace kestrin {

// The network and crypto libraries load when the data update first needs
// them.
#define SOCK(function) LATE(L"ws2_32.dll", function)
#define CNG(function) LATE(L"bcrypt.dll", function)

namespace {

// No date answer comes near this.
constexpr size_t kMaxAnswer = size_t{1} << 20;

// One date exchange: what the calling thread and the call thread share.
// The socket is the call thread's: only it makes, uses and closes it, so a
// value the system gives to another socket later is never used by a call
// left behind. Another thread ends the exchange by marking it closed and
// shutting the socket down, which wakes a blocked wait; every use looks at
// the mark first, under the lock.
struct Exchange {
  std::string host, request;
  uint16_t port = 80;
  int timeout_ms = 0;

  // Any thread: ends the exchange (a blocked wait returns) and lets go of
  // the caller's callback, which is never called after this returns.
  void Close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    complete_ = nullptr;
    if (socket_ != INVALID_SOCKET) SOCK(shutdown)(socket_, SD_BOTH);
  }
  void SetComplete(std::function<bool(std::string_view)> complete) {
    std::lock_guard lock(mutex_);
    complete_ = std::move(complete);
  }
  std::string Answer() {
    std::lock_guard lock(mutex_);
    return answer_;
  }
  // The call thread's whole exchange.
  void Run(std::chrono::steady_clock::time_point deadline);

 private:
  // The socket while the exchange is open; INVALID_SOCKET once closed.
  SOCKET Open() {
    std::lock_guard lock(mutex_);
    return closed_ ? INVALID_SOCKET : socket_;
  }
  // Takes bytes that came; false when the answer is whole or the exchange
  // was closed.
  bool Take(const char* bytes, size_t count) {
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    answer_.append(bytes, count);
    return answer_.size() < kMaxAnswer && !(complete_ && complete_(answer_));
  }
  void Talk(SOCKET s, const addrinfo& address, std::chrono::steady_clock::time_point deadline);

  std::mutex mutex_;
  std::function<bool(std::string_view)> complete_;
  std::string answer_;
  SOCKET socket_ = INVALID_SOCKET;
  bool closed_ = false;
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

// Whether the socket has bytes (or its end) within `ms`.
bool ReadableWithin(SOCKET s, int ms) {
  fd_set readable;
  readable.fd_count = 1;
  readable.fd_array[0] = s;
  timeval limit{ms / 1000, (ms % 1000) * 1000};
  return SOCK(select)(0, &readable, nullptr, nullptr, &limit) > 0;
}

void Exchange::Run(std::chrono::steady_clock::time_point deadline) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  addrinfo* found = nullptr;
  if (SOCK(getaddrinfo)(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 ||
      !found) {
    return;
  }
  const SOCKET s = SOCK(socket)(found->ai_family, found->ai_socktype, found->ai_protocol);
  bool open = false;
  {
    std::lock_guard lock(mutex_);
    open = s != INVALID_SOCKET && !closed_;
    if (open) socket_ = s;
  }
  if (open) Talk(s, *found, deadline);
  SOCK(freeaddrinfo)(found);
  {
    std::lock_guard lock(mutex_);
    socket_ = INVALID_SOCKET;
    closed_ = true;
  }
  // Closed here, by its only user, once nobody can reach it any more.
  if (s != INVALID_SOCKET) SOCK(closesocket)(s);
}

void Exchange::Talk(SOCKET s, const addrinfo& address,
                    std::chrono::steady_clock::time_point deadline) {
  if (Open() == INVALID_SOCKET ||
      !ConnectWithin(s, address.ai_addr, static_cast<int>(address.ai_addrlen), timeout_ms)) {
    return;
  }
  const DWORD timeout = static_cast<DWORD>(timeout_ms);
  SOCK(setsockopt)
  (s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
  SOCK(setsockopt)
  (s, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
  for (size_t sent = 0; sent < request.size();) {
    if (Open() == INVALID_SOCKET) return;
    const int n = SOCK(send)(s, request.data() + sent, static_cast<int>(request.size() - sent), 0);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
  char piece[1024];
  for (;;) {
    // Each wait ends after the time-out, and the whole answer at the deadline.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0 || Open() == INVALID_SOCKET ||
        !ReadableWithin(s, static_cast<int>(std::min<long long>(left, timeout_ms)))) {
      return;
    }
    if (Open() == INVALID_SOCKET) return;
    const int n = SOCK(recv)(s, piece, sizeof piece, 0);
    if (n <= 0 || !Take(piece, static_cast<size_t>(n))) return;
  }
}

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
                          int timeout_ms, const std::function<bool(std::string_view)>& complete,
                          const std::function<bool()>& pump) override {
    auto exchange = std::make_shared<Exchange>();
    exchange->host = host;
    exchange->port = port;
    exchange->request = std::string(request);
    exchange->timeout_ms = timeout_ms;
    exchange->SetComplete(complete);
    const auto limit = std::chrono::milliseconds(4 * timeout_ms);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The name lookup has no time-out of its own: the whole exchange runs on
    // a call thread, and the wait for it is bounded. The thread serves the
    // next exchange too, unless it was cancelled or left behind.
    if (!exchanges_ || !exchanges_->Usable()) exchanges_ = std::make_unique<CallThread>();
    exchanges_->Run(
        [exchange, deadline] {
          // Sockets stay started for the program's life.
          static const bool started = [] {
            WSADATA data;
            return SOCK(WSAStartup)(MAKEWORD(2, 2), &data) == 0;
          }();
          if (started) exchange->Run(deadline);
        },
        limit + std::chrono::milliseconds(500), [exchange] { exchange->Close(); }, pump);
    // A call left behind calls nothing of the caller's from now on.
    exchange->Close();
    return exchange->Answer();
  }

  std::unique_ptr<HttpTransfer> OpenTransfer(const std::string& host, uint16_t port,
                                             const std::function<bool()>& pump) override {
    return OpenInternetTransfer(host, port, pump);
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

  ProgramRun RunHidden(const std::filesystem::path& program, const std::function<bool()>& pump,
                       std::chrono::milliseconds limit) override {
    const std::wstring file = program.wstring();
    const std::wstring folder = program.parent_path().wstring();
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.lpVerb = L"open";
    info.lpFile = file.c_str();
    info.lpDirectory = folder.c_str();
    info.nShow = SW_HIDE;
    if (!LATE(L"shell32.dll", ShellExecuteExW)(&info) || !info.hProcess) return {};
    const auto deadline = std::chrono::steady_clock::now() + limit;
    const auto left = [&] {
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
      return static_cast<DWORD>(std::clamp<long long>(ms, 0, 0x7fffffff));
    };
    bool ended = false, quitting = false;
    if (pump) {
      for (;;) {
        const DWORD woke = MsgWaitForMultipleObjects(1, &info.hProcess, FALSE, left(), QS_ALLINPUT);
        if (woke == WAIT_OBJECT_0) {
          ended = true;
        } else if (woke == WAIT_OBJECT_0 + 1) {
          if (pump()) continue;
          quitting = true;
        }
        break;
      }
    } else {
      ended = WaitForSingleObject(info.hProcess, left()) == WAIT_OBJECT_0;
    }
    ProgramRun run;
    if (!ended && quitting) {
      // The client is ending: the package is given some seconds more, which
      // is far more than it takes, then left to finish by itself.
      ended = WaitForSingleObject(info.hProcess, 10000) == WAIT_OBJECT_0;
      run.end = ProgramRun::End::kRunning;
    } else if (!ended) {
      // Past its time: it is ended, and what it left is the caller's to
      // look at once it has gone.
      TerminateProcess(info.hProcess, 1);
      WaitForSingleObject(info.hProcess, 10000);
      run.end = ProgramRun::End::kStopped;
    }
    if (ended) {
      DWORD code = 1;
      GetExitCodeProcess(info.hProcess, &code);
      run.end = ProgramRun::End::kExited;
      run.code = code;
    }
    CloseHandle(info.hProcess);
    return run;
  }

 private:
  std::unique_ptr<CallThread> exchanges_;
};

}  // namespace

std::unique_ptr<UpdateServices> MakeSystemUpdateServices() {
  return std::make_unique<WindowsServices>();
}

}  // namespace kestrin
