#include "update/PackageCheck.h"

#include "data/TextUtil.h"
#include "update/DataPackage.h"

namespace kestrin {

std::optional<std::string> ParsePublicKey(std::string_view hex) {
  while (!hex.empty() && static_cast<unsigned char>(hex.front()) <= 32) hex.remove_prefix(1);
  while (!hex.empty() && static_cast<unsigned char>(hex.back()) <= 32) hex.remove_suffix(1);
  if (hex.size() != 128) return std::nullopt;
  std::string key(64, '\0');
  for (size_t k = 0; k < 128; ++k) {
    const char c = hex[k];
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    key[k / 2] = static_cast<char>(key[k / 2] | (k % 2 == 0 ? digit << 4 : digit));
  }
  return key;
}

PackageCheckResult CheckPackage(std::string_view bytes, std::string_view public_key_hex,
                                const std::optional<std::string>& expected_date,
                                UpdateServices& services) {
  PackageCheckResult result;
  const std::optional<std::string> key = ParsePublicKey(public_key_hex);
  if (!key) {
    result.verdict = PackageVerdict::kNoKey;
    result.reason = "no public key of the data service in the settings";
    return result;
  }
  const std::optional<PackageLayout> layout = FindPackageLayout(bytes, result.reason);
  if (!layout) return result;
  if (!services.VerifySignature(layout->signed_bytes, layout->signature, *key)) {
    result.verdict = PackageVerdict::kBadSignature;
    result.reason = "the signature does not match";
    return result;
  }
  // Signed, so the manifest is the publisher's; still read with care.
  const uint64_t files_end = static_cast<uint64_t>(layout->manifest.data() - bytes.data());
  const std::optional<PackageManifest> manifest =
      ParsePackageManifest(layout->manifest, files_end, result.reason);
  if (!manifest) return result;
  result.date = manifest->date;
  if (expected_date && Trim(*expected_date) != Trim(manifest->date)) {
    result.verdict = PackageVerdict::kOtherDate;
    result.reason = "the package is for another date";
    return result;
  }
  result.verdict = PackageVerdict::kGood;
  return result;
}

}  // namespace kestrin
