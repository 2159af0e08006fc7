#include <windows.h>
// bcrypt.h needs windows.h first
#include <bcrypt.h>

#include <algorithm>

#include "platform/LateBinding_win32.h"
#include "platform/Sha256.h"

#define CNG(function) LATE(L"bcrypt.dll", function)

namespace kestrin {

std::optional<std::array<unsigned char, 32>> SystemSha256(std::string_view bytes) {
  // Taken as plain pointers: a system without them has no digest, and the
  // package's program carries no text to say so.
  const auto open = CNG(BCryptOpenAlgorithmProvider).get();
  const auto create = CNG(BCryptCreateHash).get();
  const auto add = CNG(BCryptHashData).get();
  const auto finish = CNG(BCryptFinishHash).get();
  const auto destroy = CNG(BCryptDestroyHash).get();
  const auto close = CNG(BCryptCloseAlgorithmProvider).get();
  if (!open || !create || !add || !finish || !destroy || !close) return std::nullopt;
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  if (open(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0) != 0) return std::nullopt;
  BCRYPT_HASH_HANDLE hash = nullptr;
  std::array<unsigned char, 32> digest{};
  bool ok = create(algorithm, &hash, nullptr, 0, nullptr, 0, 0) == 0;
  // Fed in pieces: the count is 32-bit.
  constexpr size_t kPiece = size_t{1} << 30;
  for (size_t at = 0; ok && at < bytes.size(); at += kPiece) {
    const size_t piece = std::min(bytes.size() - at, kPiece);
    ok = add(hash, reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data() + at)),
             static_cast<ULONG>(piece), 0) == 0;
  }
  ok = ok && finish(hash, digest.data(), 32, 0) == 0;
  if (hash) destroy(hash);
  close(algorithm, 0);
  if (!ok) return std::nullopt;
  return digest;
}

}  // namespace kestrin
