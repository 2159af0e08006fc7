// Any bytes as a data package: its seal, footer and manifest are read, and a
// package found sound is installed into a scratch folder (the signature is
// the client's business; here the files' own digests are checked).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "package/DataPackage.h"
#include "package/PackageInstall.h"

namespace {

// Cheap, not cryptographic: the fuzzer can match it.
kestrin::Sha256Digest Digest(std::string_view bytes) {
  kestrin::Sha256Digest digest{};
  for (size_t k = 0; k < bytes.size(); ++k) digest[k % 32] ^= static_cast<unsigned char>(bytes[k]);
  return digest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestrin;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  // The manifest on its own, as if it filled a package.
  const auto manifest = ParsePackageManifest(bytes, size, error);
  if (manifest) {
    for (const PackageFile& file : manifest->files) {
      if (!IsPackageDataFileName(file.name) || file.offset + file.size > size) __builtin_trap();
    }
  }
  const auto layout = FindPackageLayout(bytes, error);
  if (!layout) return 0;
  if (layout->signed_bytes.size() + kPackageSignatureSize + kPackageSealSize != size) {
    __builtin_trap();
  }
  static const std::filesystem::path folder = [] {
    auto path = std::filesystem::temp_directory_path() / "kestrin-fuzz-package";
    std::filesystem::create_directories(path);
    return path;
  }();
  InstallPackageFiles(bytes, folder, Digest, error);
  return 0;
}
