// The check a data package passes before it is started: it is whole, signed
// by the data service's key, and carries the expected data date.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/UpdateServices.h"

namespace kestrin {

enum class PackageVerdict {
  kGood,
  kDamaged,       // no seal, footer or manifest that fits
  kBadSignature,  // the signature does not match the bytes or the key
  kNoKey,         // no usable public key in the settings
  kOtherDate,     // signed for another date than the one expected
  kNotNewer,      // signed for a date not after the local data's (a rollback)
};

// Which signed dates a package may carry.
struct PackageDates {
  // The date the service announced: the package's must equal it (trimmed).
  std::optional<std::string> equal_to;
  // The local data's date: the package's must come after it.
  std::optional<std::string> newer_than;
};

// Told when a package is larger than the client takes (GBK).
inline constexpr const char* kPackageTooLarge =
    "数据包的大小超出允许的上限或磁盘的剩余空间,未进行下载!";

// Whether date `a` comes after date `b`. Dates are read as their runs of
// digits, compared as numbers from the first on ("2026-12-16" after
// "2026-12-15"); when either has no digits, any other text counts as later.
bool IsLaterDate(std::string_view a, std::string_view b);

struct PackageCheckResult {
  PackageVerdict verdict = PackageVerdict::kDamaged;
  std::string date;    // the signed data date (kGood, kOtherDate)
  std::string reason;  // what was wrong, for logs and tests
};

// `public_key_hex`: X and Y of the P-256 key as 128 hexadecimal digits.
// `dates`: what the signed date must be.
PackageCheckResult CheckPackage(std::string_view bytes, std::string_view public_key_hex,
                                const PackageDates& dates, UpdateServices& services);

// The 64 key bytes, or nullopt when the text is not 128 hexadecimal digits.
std::optional<std::string> ParsePublicKey(std::string_view hex);

}  // namespace kestrin
