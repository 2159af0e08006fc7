#include <windows.h>
// bcrypt.h needs windows.h first
#include <bcrypt.h>

#include <algorithm>

#include "platform/LateBinding_win32.h"
#include "platform/Sha256.h"

#define CNG(function) LATE(L"bcrypt.dll", function)

namespace kestrin {

namespace {

std::optional<std::array<unsigned char, 32>> Digest(std::string_view bytes) {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  if (CNG(BCryptOpenAlgorithmProvider)(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0) != 0) {
    return std::nullopt;
  }
  BCRYPT_HASH_HANDLE hash = nullptr;
  std::array<unsigned char, 32> digest{};
  bool ok = CNG(BCryptCreateHash)(algorithm, &hash, nullptr, 0, nullptr, 0, 0) == 0;
  // Fed in pieces: the count is 32-bit.
  constexpr size_t kPiece = size_t{1} << 30;
  for (size_t at = 0; ok && at < bytes.size(); at += kPiece) {
    const size_t piece = std::min(bytes.size() - at, kPiece);
    ok = CNG(BCryptHashData)(hash, reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data() + at)),
                             static_cast<ULONG>(piece), 0) == 0;
  }
  ok = ok && CNG(BCryptFinishHash)(hash, digest.data(), 32, 0) == 0;
  if (hash) CNG(BCryptDestroyHash)(hash);
  CNG(BCryptCloseAlgorithmProvider)(algorithm, 0);
  if (!ok) return std::nullopt;
  return digest;
}

}  // namespace

std::optional<std::array<unsigned char, 32>> SystemSha256(std::string_view bytes) {
  try {
    return Digest(bytes);
  } catch (const MissingSystemFunction&) {
    return std::nullopt;  // no digest: nothing is taken for checked
  }
}

}  // namespace kestrin
