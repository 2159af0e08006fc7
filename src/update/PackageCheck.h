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
};

struct PackageCheckResult {
  PackageVerdict verdict = PackageVerdict::kDamaged;
  std::string date;    // the signed data date (kGood, kOtherDate)
  std::string reason;  // what was wrong, for logs and tests
};

// `public_key_hex`: X and Y of the P-256 key as 128 hexadecimal digits.
// `expected_date`: when given, the package's date must equal it (both
// trimmed).
PackageCheckResult CheckPackage(std::string_view bytes, std::string_view public_key_hex,
                                const std::optional<std::string>& expected_date,
                                UpdateServices& services);

// The 64 key bytes, or nullopt when the text is not 128 hexadecimal digits.
std::optional<std::string> ParsePublicKey(std::string_view hex);

}  // namespace kestrin
