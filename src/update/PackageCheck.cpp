#include "update/PackageCheck.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "data/TextUtil.h"
#include "package/DataPackage.h"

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

namespace {

// The runs of digits of a text, as numbers (a run too long for one counts
// as the largest).
std::vector<uint64_t> DigitRuns(std::string_view text) {
  std::vector<uint64_t> runs;
  for (size_t k = 0; k < text.size();) {
    if (text[k] < '0' || text[k] > '9') {
      ++k;
      continue;
    }
    uint64_t value = 0;
    for (; k < text.size() && text[k] >= '0' && text[k] <= '9'; ++k) {
      value = value > (UINT64_MAX - 9) / 10 ? UINT64_MAX
                                            : value * 10 + static_cast<uint64_t>(text[k] - '0');
    }
    runs.push_back(value);
  }
  return runs;
}

}  // namespace

bool IsLaterDate(std::string_view a, std::string_view b) {
  const std::vector<uint64_t> x = DigitRuns(a), y = DigitRuns(b);
  if (x.empty() || y.empty()) return Trim(a) != Trim(b);
  return std::lexicographical_compare(y.begin(), y.end(), x.begin(), x.end());
}

PackageCheckResult CheckPackage(std::string_view bytes, std::string_view public_key_hex,
                                const PackageDates& dates, UpdateServices& services) {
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
  if (dates.equal_to && Trim(*dates.equal_to) != Trim(manifest->date)) {
    result.verdict = PackageVerdict::kOtherDate;
    result.reason = "the package is for another date";
    return result;
  }
  if (dates.newer_than && !IsLaterDate(manifest->date, *dates.newer_than)) {
    result.verdict = PackageVerdict::kNotNewer;
    result.reason = "the package is not newer than the data it would replace";
    return result;
  }
  result.verdict = PackageVerdict::kGood;
  return result;
}

}  // namespace kestrin
