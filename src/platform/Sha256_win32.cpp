/*
 * Computes SHA-256 with bcrypt.dll, piece by piece or in one call. The constructor opens the
 * provider and creates a hash, Add feeds it and Finish takes the digest out. The flag ok_ links
 * them: it is true only while the hash can take more, so after a failure Add does nothing and
 * Finish gives nullopt.
 */
#include <windows.h>
// bcrypt.h needs windows.h first
#include <bcrypt.h>

#include <algorithm>

#include "platform/LateBinding_win32.h"
#include "platform/Sha256.h"

#define CNG(function) LATE(L"bcrypt.dll", function)

namespace kestrin {

namespace {

class SystemPieces : public Sha256Pieces {
 public:
  SystemPieces() {
    // Taken as plain pointers: a system without them has no digest, and
    // the package's program carries no text to say so.
    const auto open = CNG(BCryptOpenAlgorithmProvider).get();
    const auto create = CNG(BCryptCreateHash).get();
    add_ = CNG(BCryptHashData).get();
    finish_ = CNG(BCryptFinishHash).get();
    destroy_ = CNG(BCryptDestroyHash).get();
    close_ = CNG(BCryptCloseAlgorithmProvider).get();
    // One missing function leaves both handles null, so the destructor calls nothing through a
    // null pointer.
    if (!open || !create || !add_ || !finish_ || !destroy_ || !close_) return;
    if (open(&algorithm_, BCRYPT_SHA256_ALGORITHM, nullptr, 0) != 0) {
      algorithm_ = nullptr;
      return;
    }
    ok_ = create(algorithm_, &hash_, nullptr, 0, nullptr, 0, 0) == 0;
  }
  // The hash goes first, since it was made from the provider.
  ~SystemPieces() override {
    if (hash_) destroy_(hash_);
    if (algorithm_) close_(algorithm_, 0);
  }
  SystemPieces(const SystemPieces&) = delete;
  SystemPieces& operator=(const SystemPieces&) = delete;

  void Add(std::string_view bytes) override {
    // Fed in pieces: the count is 32-bit.
    constexpr size_t kPiece = size_t{1} << 30;
    // An empty view runs no round; 2.5 GiB goes in as 1, 1 and 0.5 GiB. The first failure ends the
    // loop.
    for (size_t at = 0; ok_ && at < bytes.size(); at += kPiece) {
      const size_t piece = std::min(bytes.size() - at, kPiece);
      ok_ = add_(hash_, reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data() + at)),
                 static_cast<ULONG>(piece), 0) == 0;
    }
  }
  std::optional<std::array<unsigned char, 32>> Finish() override {
    std::array<unsigned char, 32> digest{};
    // The && matters: finish_ may be null when ok_ is false.
    ok_ = ok_ && finish_(hash_, digest.data(), 32, 0) == 0;
    if (!ok_) return std::nullopt;
    ok_ = false;  // a finished hash takes no more
    return digest;
  }

 private:
  decltype(&BCryptHashData) add_ = nullptr;
  decltype(&BCryptFinishHash) finish_ = nullptr;
  decltype(&BCryptDestroyHash) destroy_ = nullptr;
  decltype(&BCryptCloseAlgorithmProvider) close_ = nullptr;
  BCRYPT_ALG_HANDLE algorithm_ = nullptr;
  BCRYPT_HASH_HANDLE hash_ = nullptr;
  bool ok_ = false;
};

}  // namespace

std::unique_ptr<Sha256Pieces> SystemSha256Pieces() {
  return std::make_unique<SystemPieces>();
}

std::optional<std::array<unsigned char, 32>> SystemSha256(std::string_view bytes) {
  SystemPieces pieces;
  pieces.Add(bytes);
  return pieces.Finish();
}

}  // namespace kestrin
