#include "FakeServices.h"

#include <cstring>
#include <fstream>

#include "package/PackageInstall.h"

namespace kestrin::test {

namespace {

uint64_t Fnv(std::string_view bytes, uint64_t seed) {
  uint64_t hash = 1469598103934665603ull ^ seed;
  for (char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

class FakeTransfer : public HttpTransfer {
 public:
  FakeTransfer(FakeServices& services, std::function<bool()> pump)
      : services_(services), pump_(std::move(pump)) {}

  uint64_t HeadContentLength(const std::string&) override {
    if (services_.file.kind == FakeFile::Kind::kNoLength) return 0;
    return services_.file.content.size();
  }

  bool SendGet(const std::string& path, uint64_t from, int& status) override {
    if (pump_ && !pump_()) {
      Cancel();
      return false;
    }
    if (path.ends_with(".bin")) return SendPageGet(path, status);
    page_ = false;
    {
      std::lock_guard lock(services_.mutex);
      services_.range_starts.push_back(from);
    }
    const FakeFile& file = services_.file;
    body_ = file.content;
    status = 200;
    if (file.kind == FakeFile::Kind::kNotFound) {
      status = 404;
      body_ = "<html>not found</html>";
    } else if (file.kind == FakeFile::Kind::kOversize) {
      body_ += std::string(1000, 'A');
    }
    if (from > 0 && file.kind != FakeFile::Kind::kIgnoreRange &&
        file.kind != FakeFile::Kind::kNotFound) {
      status = 206;
      body_ = body_.substr(std::min<size_t>(from, body_.size()));
      offset_ = from;
    }
    return true;
  }

  std::optional<uint64_t> ContentLength() const override {
    if (!page_ && services_.file.kind == FakeFile::Kind::kNoLength) return std::nullopt;
    return body_.size();
  }

  bool Read(char* buffer, size_t capacity, size_t& got) override {
    got = 0;
    if (page_) {
      got = std::min(capacity, body_.size() - at_);
      std::memcpy(buffer, body_.data() + at_, got);
      at_ += got;
      return true;
    }
    if (services_.before_block) services_.before_block(offset_ + at_);
    const FakeFile& file = services_.file;
    const bool cuts = file.kind == FakeFile::Kind::kTruncate ||
                      file.kind == FakeFile::Kind::kFailRead ||
                      file.kind == FakeFile::Kind::kStall || file.kind == FakeFile::Kind::kHang;
    size_t end = body_.size();
    if (cuts && file.cut >= offset_) end = std::min(end, file.cut - offset_);
    if (at_ >= end) {
      if (file.kind == FakeFile::Kind::kFailRead) return false;
      if (file.kind == FakeFile::Kind::kStall) {
        stalled_ = true;
        return false;
      }
      if (file.kind == FakeFile::Kind::kHang) {
        std::unique_lock lock(mutex_);
        cancelled_changed_.wait(lock, [this] { return cancelled_; });
        return false;
      }
    }
    {
      std::lock_guard lock(mutex_);
      if (cancelled_) return false;
    }
    got = std::min(capacity, end - std::min(at_, end));
    std::memcpy(buffer, body_.data() + at_, got);
    at_ += got;
    return true;
  }

  void Cancel() override {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    cancelled_changed_.notify_all();
  }
  bool Stalled() const override { return stalled_; }

 private:
  // One of the page's packages, whole.
  bool SendPageGet(const std::string& path, int& status) {
    page_ = true;
    services_.gets.push_back(path);
    const auto it = services_.bodies.find(path);
    if (services_.get_fails || it == services_.bodies.end()) return false;
    body_ = it->second;
    at_ = 0;
    status = 200;
    return true;
  }

  FakeServices& services_;
  std::function<bool()> pump_;
  bool page_ = false;
  std::mutex mutex_;
  std::condition_variable cancelled_changed_;
  bool cancelled_ = false;
  bool stalled_ = false;
  std::string body_;
  uint64_t offset_ = 0;
  size_t at_ = 0;
};

}  // namespace

Sha256Digest FakeSha256(std::string_view bytes) {
  Sha256Digest digest{};
  for (size_t k = 0; k < 4; ++k) {
    const uint64_t part = Fnv(bytes, k);
    std::memcpy(digest.data() + 8 * k, &part, 8);
  }
  return digest;
}

std::string FakeKey(char seed) {
  std::string key(64, '\0');
  for (size_t k = 0; k < key.size(); ++k) key[k] = static_cast<char>(seed + 3 * k);
  return key;
}

std::string FakeKeyHex(char seed) {
  const std::string key = FakeKey(seed);
  return HexOf(reinterpret_cast<const unsigned char*>(key.data()), key.size());
}

std::string FakeSign(std::string_view bytes, const std::string& key) {
  std::string signature(64, '\0');
  for (size_t k = 0; k < 8; ++k) {
    const uint64_t part = Fnv(bytes, Fnv(key, k));
    std::memcpy(signature.data() + 8 * k, &part, 8);
  }
  return signature;
}

std::string MakePackage(const std::vector<PackageContent>& files, const std::string& date,
                        char key_seed) {
  const std::string key = FakeKey(key_seed);
  return AssemblePackage("MZ fake program\n", files, date, FakeSha256,
                         [&](std::string_view bytes) { return FakeSign(bytes, key); });
}

std::string FakeServices::TcpExchange(const std::string& host, uint16_t port,
                                      std::string_view request, int,
                                      const std::function<bool(std::string_view)>& complete,
                                      const std::function<bool()>& pump) {
  ++exchanges;
  // The window handles its messages while the answer is awaited.
  if (pump && !pump()) return {};
  last_request = std::string(request);
  last_host = host;
  last_port = port;
  // Delivered in small pieces, as a network would.
  std::string answer;
  for (size_t at = 0; at < date_answer.size(); at += 5) {
    answer += date_answer.substr(at, 5);
    if (complete && complete(answer)) {
      stopped_early = at + 5 < date_answer.size();
      break;
    }
  }
  return answer;
}

std::unique_ptr<HttpTransfer> FakeServices::OpenTransfer(const std::string& host, uint16_t,
                                                         const std::function<bool()>& pump) {
  if (host.empty()) return nullptr;
  return std::make_unique<FakeTransfer>(*this, pump);
}

bool FakeServices::VerifySignature(std::string_view data, std::string_view signature,
                                   std::string_view public_key) {
  return signature == FakeSign(data, std::string(public_key));
}

ProgramRun FakeServices::RunHidden(const std::filesystem::path& program,
                                   const std::function<bool()>& pump,
                                   std::chrono::milliseconds limit) {
  ++runs;
  last_limit = limit;
  if (during_run) during_run();
  if (pump) pump();
  if (run) return run(program);
  std::string bytes;
  if (!ReadWholeFile(program, bytes)) return {};
  std::string error;
  return Exited(
      static_cast<uint32_t>(InstallPackageFiles(bytes, program.parent_path(), FakeSha256, error)));
}

}  // namespace kestrin::test
