#include "package/DataPackage.h"

#include "data/FileLayout.h"
#include "data/TextUtil.h"

#include <charconv>
#include <cstring>

namespace kestrin {

namespace {

uint64_t ReadU64(std::string_view bytes) {
  uint64_t value = 0;
  for (size_t k = 0; k < 8; ++k) value |= uint64_t{static_cast<unsigned char>(bytes[k])} << (8 * k);
  return value;
}

bool ParseHex32(std::string_view text, std::array<unsigned char, 32>& out) {
  if (text.size() != 64) return false;
  for (size_t k = 0; k < 32; ++k) {
    unsigned value = 0;
    for (size_t d = 0; d < 2; ++d) {
      const char c = text[2 * k + d];
      unsigned digit;
      if (c >= '0' && c <= '9') {
        digit = static_cast<unsigned>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        digit = static_cast<unsigned>(c - 'a' + 10);
      } else {
        return false;
      }
      value = value * 16 + digit;
    }
    out[k] = static_cast<unsigned char>(value);
  }
  return true;
}

// Splits off the next space-separated word.
std::string_view NextWord(std::string_view& rest) {
  const size_t space = rest.find(' ');
  const std::string_view word = rest.substr(0, space);
  rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
  return word;
}

}  // namespace

std::string HexOf(const unsigned char* bytes, size_t count) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(2 * count);
  for (size_t k = 0; k < count; ++k) {
    text.push_back(kDigits[bytes[k] >> 4]);
    text.push_back(kDigits[bytes[k] & 15]);
  }
  return text;
}

bool IsPackageDataFileName(std::string_view name) {
  if (name == layout::kBandFileName || name == layout::kStockTypeFileName) return true;
  constexpr std::string_view kPrefix = "xqmstockdata_", kSuffix = ".bin";
  if (name.size() <= kPrefix.size() + kSuffix.size() || !name.starts_with(kPrefix) ||
      !name.ends_with(kSuffix)) {
    return false;
  }
  const std::string_view number =
      name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
  if (number.size() > 3) return false;
  for (char c : number) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

bool IsPathSafeDate(std::string_view date) {
  if (date.empty() || date.find_first_not_of('.') == std::string_view::npos) return false;
  for (char c : date) {
    const bool sound = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                       c == '-' || c == '_' || c == '.';
    if (!sound) return false;
  }
  return true;
}

std::optional<PackageLayout> FindPackageLayout(std::string_view bytes, std::string& error) {
  constexpr size_t kTail = kPackageSignatureSize + kPackageSealSize;
  if (bytes.size() < kTail + kPackageFooterSize) {
    error = "the package is too short";
    return std::nullopt;
  }
  const std::string_view seal = bytes.substr(bytes.size() - kPackageSealSize);
  if (seal.substr(0, 8) != kPackageSealMagic) {
    error = "the package has no signature";
    return std::nullopt;
  }
  const uint64_t signed_size = ReadU64(seal.substr(8));
  if (signed_size != bytes.size() - kTail) {
    error = "the signature does not cover the package";
    return std::nullopt;
  }
  PackageLayout layout;
  layout.signed_bytes = bytes.substr(0, signed_size);
  layout.signature = bytes.substr(signed_size, kPackageSignatureSize);
  const std::string_view footer =
      layout.signed_bytes.substr(layout.signed_bytes.size() - kPackageFooterSize);
  if (footer.substr(0, 8) != kPackageFooterMagic) {
    error = "the package has no manifest";
    return std::nullopt;
  }
  const uint64_t offset = ReadU64(footer.substr(8));
  const uint64_t size = ReadU64(footer.substr(16));
  const uint64_t end = signed_size - kPackageFooterSize;
  if (offset > end || size != end - offset) {
    error = "the manifest does not fit the package";
    return std::nullopt;
  }
  layout.manifest = layout.signed_bytes.substr(offset, size);
  return layout;
}

std::optional<PackageManifest> ParsePackageManifest(std::string_view text, uint64_t limit,
                                                    std::string& error) {
  PackageManifest manifest;
  bool have_date = false;
  int number = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    if (end == std::string_view::npos) {
      error = "the manifest does not end with a line break";
      return std::nullopt;
    }
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    ++number;
    if (number == 1) {
      if (line != kPackageFirstLine) {
        error = "the manifest is of another kind";
        return std::nullopt;
      }
      continue;
    }
    const std::string_view key = NextWord(line);
    if (key == "date" && !have_date) {
      if (line.find_first_of("\r\n") != std::string_view::npos) {
        error = "the date holds a line break";
        return std::nullopt;
      }
      manifest.date = std::string(line);
      have_date = true;
    } else if (key == "file") {
      PackageFile file;
      file.name = std::string(NextWord(line));
      const std::string_view offset = NextWord(line), size = NextWord(line), hash = NextWord(line);
      bool sound = IsPackageDataFileName(file.name) && ParseWholeNumber(offset, file.offset) &&
                   ParseWholeNumber(size, file.size) && ParseHex32(hash, file.sha256);
      file.unpacked_size = file.stream_size = file.size;
      if (sound && !line.empty()) {
        // The form of a file not stored as it is.
        const std::string_view form = NextWord(line);
        if (form == "deflate") {
          file.form = PackageFile::Form::kDeflate;
          sound = ParseWholeNumber(NextWord(line), file.unpacked_size);
          file.stream_size = file.unpacked_size;
        } else if (form == "vcdiff") {
          file.form = PackageFile::Form::kVcdiff;
          sound = ParseWholeNumber(NextWord(line), file.stream_size) &&
                  ParseWholeNumber(NextWord(line), file.unpacked_size) &&
                  ParseHex32(NextWord(line), file.base_sha256);
        } else {
          sound = false;
        }
      }
      if (!sound || !line.empty()) {
        error = "manifest line " + std::to_string(number) + " is malformed";
        return std::nullopt;
      }
      if (file.offset > limit || file.size > limit - file.offset) {
        error = "a file of the manifest lies outside the package";
        return std::nullopt;
      }
      for (const PackageFile& other : manifest.files) {
        if (other.name == file.name) {
          error = "a file of the manifest comes twice";
          return std::nullopt;
        }
      }
      manifest.files.push_back(std::move(file));
    } else {
      error = "manifest line " + std::to_string(number) + " is malformed";
      return std::nullopt;
    }
  }
  if (number == 0 || !have_date || manifest.files.empty()) {
    error = "the manifest is incomplete";
    return std::nullopt;
  }
  return manifest;
}

}  // namespace kestrin
